// The fixed-column text reader (kind 2) through the real record pipeline:
// lines of 12-character columns built from the slot layout, read back from
// the log files, with the suite's field widths.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "suite/errors.h"
#include "tests/field_table.h"
#include "tests/kind_samples.h"
#include "tests/reader_test_support.h"

namespace ridu2 {
namespace {

using test::ReaderHarness;
using test::StoredContact;

constexpr int kFixedColumnText = 2;

// One column of 12 characters per slot, in slot order.
constexpr Field kColumnFields[] = {
    {"call", 1, 12},        {"date", 13, 12},  {"time", 25, 12},      {"frequency", 37, 12}, {"sent", 49, 12},
    {"received", 61, 12},   {"name", 73, 12},  {"qth", 85, 12},       {"qsl sent", 97, 12},  {"qsl received", 109, 12},
    {"mode", 121, 12},      {"power", 133, 12}, {"code", 145, 12},    {"flags", 157, 12},
};
// Fourteen columns of 12 make 168 characters; the last one starts at 157.
constexpr FieldTable kColumns{kColumnFields};

std::string line(const test::FieldPairs& values) { return test::textLine(kColumns, values, 168); }

// The import runs in the constructor, so a test only has to look at the outcome. The field widths
// must be loaded before it, because the slots are cut to them while the lines are read.
struct Import {
  ReaderHarness h;
  explicit Import(const std::string& text) {
    LoadFieldWidths(h.suite);
    h.import(kFixedColumnText, text);
  }
  std::vector<StoredContact> stored() const { return h.stored(); }
};

TEST(FixedColumnTextReader, EverySlotFromItsColumn) {
  const std::string full = line({{"call", "DL1ABC"},
                                 {"date", "07/04/95"},
                                 {"time", "23:05"},
                                 {"frequency", "14.025"},
                                 {"sent", "599"},
                                 {"received", "579"},
                                 {"name", "HANS"},
                                 {"qth", "BERLIN"},
                                 {"qsl sent", "Y"},
                                 {"qsl received", "N"},
                                 {"mode", "CW"},
                                 {"power", "100"},
                                 {"code", "7"},
                                 {"flags", "/q14"}});
  // The line is brought to exactly 168 characters first, so that IGNORED starts at the 169th, just
  // past the flags column, and would show up in the flags if the reader went on.
  Import i(fitWidth(full, 168) + "IGNORED\r\n");  // characters after the 168th
  auto stored = i.stored();
  ASSERT_EQ(stored.size(), 1u);
  // The code is stored with three digits, so the 7 in the line comes back as 007.
  expectContact(stored[0], {.call = "DL1ABC",
                            .date = "07/04/95",
                            .time = "23:05",
                            .frequency = "14.025",
                            .reportSent = "599",
                            .reportReceived = "579",
                            .name = "HANS",
                            .qth = "BERLIN",
                            .qslSent = "Y",  // "Yes" and "No" in the record, their first letter in the log
                            .qslReceived = "N",
                            .mode = "CW",
                            .power = "100",
                            .code = "007",
                            .flags = "/q14"});
  EXPECT_EQ(i.h.control.progressStarts, 1);
}

// A tab inside a column comes out as an underscore, and a date of ten characters keeps its first
// eight. Three blanks in front move the date to characters 16 to 23, still inside the second
// column of 13 to 24. Columns a line does not reach are stored empty.
TEST(FixedColumnTextReader, LinesShorterOrOddlyWritten) {
  struct Case {
    const char* what;
    std::string text;
    std::string call, date, time, name;
  };
  const Case cases[] = {
      // The third column holds six characters, cut to the time's width of 5.
      {"a line of 30 characters", "Q1ABC       07/04/95    23:05:", "Q1ABC", "07/04/95", "23:05", ""},
      {"a tab in a column", line({{"call", "Q1ABC"}, {"name", "A\tB"}}), "Q1ABC", "", "", "A_B"},
      {"a date longer than its width", line({{"call", "Q1ABC"}, {"date", "07/04/1995"}}), "Q1ABC", "07/04/19", "",
       ""},
      {"a line beginning with blanks", "   " + line({{"call", "Q1ABC"}, {"date", "07/04/95"}}), "Q1ABC", "07/04/95",
       "", ""},
      {"a line ending in the first column", "Q1ABC", "Q1ABC", "", "", ""},
  };
  for (const Case& c : cases) {
    Import i(c.text + "\r\n");
    auto stored = i.stored();
    // ASSERT leaves the test at once, which matters because stored[0] below must not be read from
    // an empty list.
    ASSERT_EQ(stored.size(), 1u) << c.what;
    EXPECT_EQ(stored[0].call, c.call) << c.what;
    EXPECT_EQ(stored[0].date, c.date) << c.what;
    EXPECT_EQ(stored[0].time, c.time) << c.what;
    EXPECT_EQ(stored[0].name, c.name) << c.what;
  }
}

TEST(FixedColumnTextReader, EachSlotIsCutToItsFieldWidth) {
  // The call Q12 fails the check, so the error report gets the record whole.
  Import i(line({{"call", "Q12"}, {"date", "07/04/1995"}, {"time", "23:05:59"}, {"mode", "RTTY-45"}}) + "\r\n");
  // The rejected record shows the slots as the reader filled them, without a trip through the
  // stored log: the date cut to 8 characters, the time to 5 and the mode to 4.
  ASSERT_EQ(i.h.control.rejected.size(), 1u);
  const TransferRecord& r = i.h.control.rejected[0];
  EXPECT_EQ(r.date(), "07/04/19");
  EXPECT_EQ(r.time(), "23:05");
  EXPECT_EQ(r.mode(), "RTTY");
}

// The QTH column starts at character 85, so the comma is the 90th. What follows it is read as a
// line of its own, where Q2XYZ stands in the first column and so becomes a call.
TEST(FixedColumnTextReader, ACommaSplitsALineIntoTwoContacts) {
  Import i(line({{"call", "Q1ABC"}, {"qth", "PARIS,Q2XYZ"}}) + "\r\n");
  auto stored = i.stored();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].call, "Q1ABC");
  EXPECT_EQ(stored[0].qth, "PARIS");
  EXPECT_EQ(stored[1].call, "Q2XYZ");
}

// A line of three blanks counts as empty too. The check on the rejected list matters as much as
// the count, since a skipped line must not be reported as a contact with a bad call.
TEST(FixedColumnTextReader, EmptyLinesAreSkippedWithoutAReportLine) {
  Import i("\r\n\r\n" + line({{"call", "Q1ABC"}}) + "\r\n   \r\n\r\n" + line({{"call", "Q2ABC"}}) + "\r\n");
  EXPECT_EQ(i.stored().size(), 2u);
  EXPECT_TRUE(i.h.control.rejected.empty());
}

TEST(FixedColumnTextReader, RejectedDeclinedAndStopped) {
  // The bad call comes first, so the stored contact after it shows that a rejected line does not
  // end the import.
  Import plain(test::textFile({line({{"call", "Q12"}}), line({{"call", "Q1ABC"}})}));
  ASSERT_EQ(plain.h.control.rejected.size(), 1u);
  EXPECT_EQ(plain.h.control.rejected[0].call(), "Q12");
  EXPECT_EQ(plain.stored().size(), 1u);
  // Three records with well-formed calls give the helper several points at which Escape can be
  // met.
  const std::string three =
      test::textFile({line({{"call", "Q1ABC"}}), line({{"call", "Q2ABC"}}), line({{"call", "Q3ABC"}})});
  test::expectEscapeCheckedBeforeEachRecord(kFixedColumnText, three);
}

TEST(FixedColumnTextReader, BadInputEndsWithoutACrash) {
  // The damaged files are made from a line that would import well, with a call and a date.
  test::expectEveryRecordAccountedFor(kFixedColumnText,
                                      test::badTextFiles(line({{"call", "Q1ABC"}, {"date", "07/04/95"}})));
}

TEST(FixedColumnTextReader, MissingFileIsARunTimeError) {
  ReaderHarness h;
  // The harness is used directly because Import takes text and not a path. Nothing was written
  // under this name, and the error has to reach the caller.
  EXPECT_THROW(h.importFile(kFixedColumnText, h.dir / "NONE.TXT"), RunTimeError);
}

// A log written in the suite's forms, for the identify test.
const test::KindSample kSample{kFixedColumnText, [](const test::SampleContacts& contacts) {
  std::vector<std::string> lines;
  // The date, time and frequency are written in the forms this reader expects. The QSL letters and
  // the power are the same for every contact, and the code and flags columns are not given a
  // value.
  for (const test::SampleContact& c : contacts)
    lines.push_back(line({{"call", c.call}, {"date", c.mmddyy()}, {"time", c.hh_mm()}, {"frequency", c.mhzText()},
                          {"sent", c.sent}, {"received", c.received}, {"name", c.name}, {"qth", c.qth},
                          {"qsl sent", "Y"}, {"qsl received", "N"}, {"mode", c.mode}, {"power", "100"}}));
  return test::textFile(lines);
}};

}  // namespace
}  // namespace ridu2
