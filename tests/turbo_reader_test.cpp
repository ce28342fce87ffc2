// The TURBO reader (kind 52) through the real record pipeline: listing lines
// built from the columns of the format among headings and totals.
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

// Builds printed listing lines from named columns, imports them as a text file and checks both
// outcomes of a contact: stored in the log or handed to the control as rejected. A line counts as
// a contact by the two slashes of its date, so titles, column headings and totals pass without
// being stored or rejected. A line that has the slashes but no acceptable call is rejected, and
// the tests use such lines to look at values before they reach the log.
constexpr int kTurbo = 52;

// A contact line as the listing prints it.
constexpr Field kLineFields[] = {
    {"date", 1, 8},       {"time", 10, 4},      {"call", 20, 12},     {"frequency", 33, 7},
    {"mode", 40, 4},      {"power", 44, 5},     {"sent", 49, 8},      {"received", 57, 8},
    {"qsl sent", 65, 3},  {"qsl received", 68, 3}, {"name", 71, 8},
};
// Positions count from 1, so the date fills columns 1 to 8 and its slashes stand in columns 3 and
// 6, which are indexes 2 and 5 of the string.
constexpr FieldTable kLine{kLineFields};

std::string line(const test::FieldPairs& values) { return test::textLine(kLine, values); }

// Gives a line that can be stored when the call is good; the tests pass Q12 where they need a
// rejection.
std::string contact(const std::string& call, const std::string& frequency = "14.0250") {
  return line({{"date", "07/04/95"}, {"time", "1432"}, {"call", call}, {"frequency", frequency}, {"mode", "CW"}});
}

TEST(TurboReader, ContactLineGoesToItsSlots) {
  ReaderHarness h;
  // The call is written with a leading blank and the frequency with a fourth decimal; both are
  // expected to be gone from the stored contact.
  auto stored = h.importedContacts(
      kTurbo, test::textFile({"TURBO LOG   PAGE 1", "DATE     TIME      CALL         FREQ   MODE PWR",
                              line({{"date", "07/04/95"},
                                    {"time", "1432"},
                                    {"call", " DL1ABC"},
                                    {"frequency", "14.0250"},
                                    {"mode", "SSB"},
                                    {"power", "100"},
                                    {"sent", "59"},
                                    {"received", "57"},
                                    {"qsl sent", "Y"},
                                    {"qsl received", "N"},
                                    {"name", "HANS"}}),
                              "TOTAL CONTACTS: 1"}));
  ASSERT_EQ(stored.size(), 1u);
  expectContact(stored[0], {.call = "DL1ABC",
                            .date = "07/04/95",
                            .time = "14:32",
                            .frequency = "14.025",
                            .reportSent = "59",
                            .reportReceived = "57",
                            .name = "HANS",
                            .qth = "",
                            .qslSent = "Y",
                            .qslReceived = "N",
                            .mode = "SSB",
                            .power = "100",
                            .flags = ""});
  EXPECT_TRUE(h.control.rejected.empty());  // headings and totals are skipped
}

TEST(TurboReader, Frequencies) {
  struct Case {
    std::string column, frequency;
  };
  // The column is 7 wide, which the first and last texts fill exactly. Trailing zeros after the
  // point are cut, a whole number gets no point, and a blank column or one without a number
  // becomes 0 while the contact is still stored.
  const Case cases[] = {
      {"14.0250", "14.025"}, {"", "0"}, {"7", "7"}, {"1.83", "1.83"}, {"MHZ", "0"}, {"  3.5  ", "3.5"},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    auto stored = h.importedContacts(kTurbo, test::textFile({contact("Q1ABC", c.column)}));
    ASSERT_EQ(stored.size(), 1u) << c.column;
    EXPECT_EQ(stored[0].frequency, c.frequency) << c.column;
  }
}

TEST(TurboReader, TheTimeStandsAsWritten) {
  ReaderHarness h;
  // The call Q12 makes the contact fail, so the time can be read from the rejected record. Only
  // the colon is put in: " 9 5" becomes " 9: 5", with its blanks not turned into zeros.
  h.import(kTurbo, test::textFile({line({{"date", "07/04/95"}, {"time", " 9 5"}, {"call", "Q12"}})}));
  ASSERT_EQ(h.control.rejected.size(), 1u);
  EXPECT_EQ(h.control.rejected[0].time(), " 9: 5");
}

TEST(TurboReader, OnlyLinesWithBothSlashesAreContacts) {
  std::string oneSlash = contact("Q1AAA");
  // Index 5 is the second slash, so the date reads 07/04-95 and the line is no longer taken for a
  // contact, though the rest of it is valid.
  oneSlash[5] = '-';
  ReaderHarness h;
  // Of these four lines the first two leave no trace. The last is cut after column 25, which keeps
  // the call from column 20 on but loses the frequency at column 33, so that reads as 0.
  auto stored = h.importedContacts(kTurbo, test::textFile({oneSlash, "", "  /  /", contact("Q1BBB").substr(0, 25)}));
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].call, "Q1BBB");  // a short line reads as padded
  EXPECT_EQ(stored[0].frequency, "0");
  EXPECT_EQ(h.control.rejected.size(), 1u);  // "  /  /" has no call
}

// The rejected contact comes first, so the one stored shows that the import goes on after a
// rejection.
TEST(TurboReader, RejectedDeclinedAndStopped) {
  ReaderHarness h;
  h.import(kTurbo, test::textFile({contact("Q12"), contact("Q1ABC")}));
  EXPECT_EQ(h.stored().size(), 1u);
  EXPECT_EQ(h.control.rejected.size(), 1u);
  test::expectDeclineAndEscapeToStop(kTurbo, test::textFile({contact("Q1ABC"), contact("Q2ABC"), contact("Q3ABC")}));
}

TEST(TurboReader, BadInputEndsWithoutACrash) {
  test::expectEveryRecordAccountedFor(kTurbo, test::badTextFiles(contact("Q1ABC")));
}

// The name is looked for in the harness's own directory, and the failure must arrive as the
// suite's own exception type.
TEST(TurboReader, MissingFileIsARunTimeError) {
  ReaderHarness h;
  EXPECT_THROW(h.importFile(kTurbo, h.dir / "NONE.TXT"), RunTimeError);
}

// A printed log listing with its titles, for the identify test.
const test::KindSample kSample{kTurbo, [](const test::SampleContacts& contacts) {
  // Neither title line holds a slash, so they are skipped on import. The frequency is asked for
  // with four decimals to match the listing, as in 14.0250.
  std::vector<std::string> lines = {"TURBO LOG   PAGE 1", "DATE     TIME      CALL         FREQ   MODE PWR"};
  for (const test::SampleContact& c : contacts)
    lines.push_back(line({{"date", c.mmddyy()}, {"time", c.hhmm()}, {"call", c.call}, {"frequency", c.mhzText(4)},
                          {"mode", c.mode}, {"power", "100"}, {"sent", c.sent}, {"received", c.received},
                          {"name", c.name}}));
  return test::textFile(lines);
}};

}  // namespace
}  // namespace ridu2
