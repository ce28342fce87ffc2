// The Q1XF contest-log reader (kind 31) through the real record pipeline:
// lines of the four layouts built from their columns, the titles and line
// starts that switch between them, sections turned into a QTH, grid locators.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "suite/errors.h"
#include "tests/kind_samples.h"
#include "tests/reader_test_support.h"

namespace ridu2 {
namespace {

using test::ReaderHarness;
using test::StoredContact;

constexpr int kQ1xf = 31;

// The four layouts as the program prints them.
constexpr Field kSweepstakesFields[] = {
    {"band", 5, 3},  {"mode", 8, 3},     {"date", 13, 8},  {"time", 30, 4},     {"sent", 35, 5},
    {"serial", 40, 5}, {"precedence", 47, 1}, {"call", 49, 13}, {"check", 62, 2}, {"section", 65, 6},
    {"new section", 71, 6},
};
constexpr Field kTenMetreFields[] = {
    {"date", 11, 8}, {"band", 21, 3}, {"mode", 24, 3},     {"time", 29, 4},
    {"call", 35, 12}, {"sent", 49, 9}, {"received", 58, 9}, {"new section", 69, 7},
};
// The date is 11 wide because it includes the opening quote in column 1, the character that
// selects this layout.
constexpr Field kQuotedFields[] = {
    {"date", 1, 11}, {"band", 12, 6}, {"mode", 20, 3}, {"time", 24, 5}, {"number", 32, 6}, {"call", 38, 12},
    {"received", 50, 14},
};
// The grid starts in column 66, right behind the received text that ends in column 65, with no
// blank column between them.
constexpr Field kDatedFields[] = {
    {"date", 1, 10}, {"time", 12, 5}, {"kilohertz", 20, 13}, {"mode", 33, 4}, {"call", 41, 13},
    {"received", 54, 12}, {"grid", 66, 4},
};

using test::FieldPairs;
using test::textLine;

std::string sweepstakes(const FieldPairs& values) { return textLine(kSweepstakesFields, values); }
std::string tenMetre(const FieldPairs& values) { return textLine(kTenMetreFields, values); }
std::string quoted(const FieldPairs& values) { return textLine(kQuotedFields, values); }
std::string dated(const FieldPairs& values) { return textLine(kDatedFields, values); }

// The caller owns the harness, so a test can set override texts before the import and look at
// h.control.rejected after it.
std::vector<StoredContact> importQ1xf(ReaderHarness& h, const std::vector<std::string>& all) {
  h.import(kQ1xf, test::textFile(all));
  return h.stored();
}

TEST(Q1xfReader, SweepstakesLines) {
  ReaderHarness h;
  // The capital title selects the Sweepstakes layout for the lines below it. Without it they would
  // be read as ten-metre lines.
  auto stored = importQ1xf(h, {"          ARRL SWEEPSTAKES CONTEST 1995",
                               sweepstakes({{"band", " 20"}, {"mode", "CW"}, {"date", "11/05/95"}, {"time", " 5 7"},
                                            {"sent", "123"}, {"serial", "27"}, {"precedence", "A"},
                                            {"call", "Q1ABC"}, {"check", "72"}, {"section", "CT"},
                                            {"new section", "CT"}}),
                               sweepstakes({{"band", " 40"}, {"mode", "SSB"}, {"date", "11/05/95"}, {"time", "2301"},
                                            {"sent", "599"}, {"serial", "28"}, {"call", "Q2ABC"}, {"check", "85"},
                                            {"section", "EMA"}})});
  ASSERT_EQ(stored.size(), 2u);
  expectContact(stored[0], {.call = "Q1ABC",
                            .date = "11/05/95",
                            .time = "05:07",
                            .frequency = "14",
                            .reportSent = "123",
                            .reportReceived = "27 A 72 CT",
                            .qth = "Connecticut",
                            .mode = "CW",
                            .flags = "New section #CT"});
  // Band and mode together choose the frequency: 40 metres on SSB is stored as 7.2, where the CW
  // contact above got the plain band value 14.
  expectContact(stored[1], {.time = "23:01",
                            .frequency = "7.2",
                            .reportSent = "59",               // the report-form step on SSB
                            .reportReceived = "28   85 EMA",  // no precedence: its blank stays
                            .qth = "Eastern Mass.",
                            .flags = ""});
}

TEST(Q1xfReader, SweepstakesReportsAreCutNotPadded) {
  ReaderHarness h;
  h.suite.text(182) = "4";  // overrides only fill empty slots, so the reader's own text shows
  h.suite.text(145) = "QRP POWER";
  // The call Q12 fails the check: the error report gets the record whole.
  importQ1xf(h, {"ARRL SWEEPSTAKES", sweepstakes({{"date", "11/05/95"}, {"sent", "1234"}, {"serial", "1234"},
                                                   {"precedence", "Q"}, {"call", "Q12"}, {"check", "72"},
                                                   {"section", "STX"}})});
  ASSERT_EQ(h.control.rejected.size(), 1u);
  EXPECT_EQ(h.control.rejected[0].reportSent(), "1234 QRP POW");
  EXPECT_EQ(h.control.rejected[0][kReportReceived], "1234 Q 72 ST");
}

TEST(Q1xfReader, TenMetreLines) {
  ReaderHarness h;
  // No title comes first, so this also shows that the ten-metre layout is the one a file starts
  // with. The time " 905" is read as 09:05.
  auto stored = importQ1xf(h, {tenMetre({{"date", "12/10/95"}, {"band", " 10"}, {"mode", "SSB"}, {"time", " 905"},
                                         {"call", "Q1ABC"}, {"sent", "59 OH"}, {"received", "59 NH"},
                                         {"new section", "NH"}}),
                               tenMetre({{"date", "12/10/95"}, {"band", "160"}, {"mode", "CW"}, {"time", "1432"},
                                         {"call", "Q2ABC"}, {"sent", "599 OH"}, {"received", "599 42"},
                                         {"new section", "ABCDEFG"}})});
  ASSERT_EQ(stored.size(), 2u);
  expectContact(stored[0], {.date = "12/10/95",
                            .time = "09:05",
                            .frequency = "28.5",
                            .reportSent = "59 OH",
                            .reportReceived = "59 NH",
                            .qth = "New Hampshire",
                            .flags = "New section - NH"});
  EXPECT_EQ(stored[1].frequency, "1.8");
  // "42" names no section, so the QTH stays empty while the received report is still kept.
  EXPECT_EQ(stored[1].qth, "");
  // "New section - " takes 14 characters, which leaves room for 6 of the 7 letters.
  EXPECT_EQ(stored[1].flags, "New section - ABCDEF");  // cut to 20
}

TEST(Q1xfReader, QuotedLines) {
  ReaderHarness h;
  auto stored =
      importQ1xf(h, {"\"DATE        BAND    MODE TIME  NR   CALL", 
                     quoted({{"date", "\"01-06-1996"}, {"band", "    20"}, {"mode", "CW"}, {"time", "14:32"},
                             {"number", "   123"}, {"call", "Q1ABC"}, {"received", "599  OH"}}),
                     quoted({{"date", "\"01-06-1996"}, {"band", "    15"}, {"mode", "SSB"}, {"time", "14:33"},
                             {"number", "     0"}, {"call", "Q2ABC"}, {"received", "599   NH"}})});
  ASSERT_EQ(stored.size(), 2u);
  expectContact(stored[0], {.date = "01/06/96",
                            .time = "14:32",
                            .frequency = "14",
                            .reportReceived = "123 599 OH",
                            .qth = "Ohio",
                            .mode = "CW"});
  EXPECT_EQ(stored[1].frequency, "21.3");
  EXPECT_EQ(stored[1].reportReceived, "59 NH");  // the 0 left out; the report-form step on SSB
  EXPECT_EQ(stored[1].qth, "New Hampshire");
}

TEST(Q1xfReader, DatedLinesAndGridLocators) {
  struct Case {
    std::string mode, received, grid;
    std::string reportSent, reportReceived, flags, qth;
  };
  // Two letters and two digits count as a locator in either case and go to the flags. Anything
  // else in the grid columns, such as 14 or FN4, is added to the received report instead. The QTH
  // comes from the last word of that report, so OH gives Ohio only while nothing follows it. An
  // empty received text becomes the default report, 599 on CW and 59 on SSB or USB.
  const Case cases[] = {
      {"CW", "5NN  OH", "fn42", "599", "5NN OH", "/gfn42", "Ohio"},
      {"CW", "5NN OH", "14", "599", "5NN OH 14", "", ""},
      {"CW", "5NN OH", "FN4", "599", "5NN OH FN4", "", ""},
      {"CW", "5NN OH", "", "599", "5NN OH", "", "Ohio"},
      {"CW", "", "", "599", "599", "", ""},
      {"SSB", "", "", "59", "59", "", ""},
      {"USB", "", "IO91", "59", "59", "/gIO91", ""},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    auto stored = importQ1xf(h, {dated({{"date", "01-06-1996"}, {"time", "14:32"}, {"kilohertz", "      14025.7"},
                                        {"mode", c.mode}, {"call", "Q1ABC"}, {"received", c.received},
                                        {"grid", c.grid}})});
    ASSERT_EQ(stored.size(), 1u) << c.received << c.grid;
    EXPECT_EQ(stored[0].date, "01/06/96");
    EXPECT_EQ(stored[0].time, "14:32");
    // The part below one kilohertz is cut, not rounded: 14025.7 gives 14.025 and not 14.026.
    EXPECT_EQ(stored[0].frequency, "14.025");  // whole kilohertz
    EXPECT_EQ(stored[0].mode, c.mode);
    EXPECT_EQ(stored[0].reportSent, c.reportSent) << c.received << c.grid;
    EXPECT_EQ(stored[0].reportReceived, c.reportReceived) << c.received << c.grid;
    EXPECT_EQ(stored[0].flags, c.flags) << c.received << c.grid;
    EXPECT_EQ(stored[0].qth, c.qth) << c.received << c.grid;
  }
}

TEST(Q1xfReader, TheLinesSwitchTheLayout) {
  // Each sample line carries its own call, so the list of stored calls tells which lines were read
  // with their own layout.
  const std::string ss = sweepstakes({{"band", " 20"}, {"mode", "CW"}, {"date", "11/05/95"}, {"call", "Q1SSS"}});
  const std::string ten = tenMetre({{"date", "12/10/95"}, {"band", " 10"}, {"mode", "CW"}, {"call", "Q1TEN"}});
  const std::string quote =
      quoted({{"date", "\"01-06-1996"}, {"band", "20"}, {"mode", "CW"}, {"number", "0"}, {"call", "Q1QUO"}});
  const std::string date = dated({{"date", "01-06-1996"}, {"kilohertz", "7005"}, {"mode", "CW"}, {"call", "Q1DAT"}});
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> calls;
  };
  // A selected layout stays in force until a title, a quote or a leading date changes it. In the
  // quote case the ten-metre line that follows is still read as quoted and gives nothing, then the
  // date line switches by itself. After a date line only the title brings the ten-metre layout
  // back, so of the two ten-metre lines the second alone is stored.
  const Case cases[] = {
      {"no title: the ten-metre layout", {ss, ten}, {"Q1TEN"}},
      {"a title in small letters switches nothing", {"arrl sweepstakes", ss, ten}, {"Q1TEN"}},
      {"Sweepstakes, then the ten-metre contest",
       {"ARRL SWEEPSTAKES", ss, ten, "ARRL TEN METER CONTEST", ten, ss}, {"Q1SSS", "Q1TEN"}},
      {"the 160-metre title", {"ARRL SWEEPSTAKES", "ARRL 160 METER CONTEST", ten}, {"Q1TEN"}},
      {"a quote starts the quoted layout on its own line", {quote, ten, date, quote}, {"Q1QUO", "Q1DAT", "Q1QUO"}},
      {"a date line, then a ten-metre line is read as dated", {date, ten, "ARRL TEN METER CONTEST", ten},
       {"Q1DAT", "Q1TEN"}},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    auto stored = importQ1xf(h, c.lines);
    std::vector<std::string> calls;
    for (const StoredContact& s : stored) calls.push_back(s.call);
    EXPECT_EQ(calls, c.calls) << c.what;
    // A line that does not fit the current layout is passed over silently. It must not turn up as
    // a rejected contact, which is kept for lines whose call fails the check.
    EXPECT_TRUE(h.control.rejected.empty()) << c.what;
  }
}

TEST(Q1xfReader, RejectedDeclinedAndStopped) {
  auto contact = [](const std::string& call) {
    return tenMetre({{"date", "12/10/95"}, {"band", " 10"}, {"mode", "CW"}, {"call", call}});
  };
  ReaderHarness h;
  // The bad call Q12 is rejected without ending the import, so the contact after it is still
  // stored.
  EXPECT_EQ(importQ1xf(h, {contact("Q12"), contact("Q1ABC")}).size(), 1u);
  ASSERT_EQ(h.control.rejected.size(), 1u);
  // Three good contacts leave records to go on with after the first one is declined or stopped at.
  test::expectDeclineAndEscapeToStop(kQ1xf, test::textFile({contact("Q1ABC"), contact("Q2ABC"), contact("Q3ABC")}));
}

TEST(Q1xfReader, BadInputEndsWithoutACrash) {
  // Mode and time are left out, so the damaged files are built on a line that already has empty
  // fields.
  const std::string contact = dated({{"date", "01-06-1996"}, {"kilohertz", "7005"}, {"call", "Q1DAT"}});
  test::expectEveryRecordAccountedFor(kQ1xf, test::badTextFiles(contact));
  ReaderHarness huge;
  // 1e300 is far beyond any integer type, so turning kilohertz into a frequency must cope with it.
  // The contact still has to be stored; the test leaves its frequency open.
  huge.import(kQ1xf, dated({{"date", "01-06-1996"}, {"kilohertz", "1e300"}, {"call", "Q1DAT"}}) + "\r\n");
  EXPECT_EQ(huge.stored().size(), 1u);
}

TEST(Q1xfReader, MissingFileIsARunTimeError) {
  ReaderHarness h;
  // The error has to reach the caller of the import. A missing file must not look like an empty
  // log with no contacts.
  EXPECT_THROW(h.importFile(kQ1xf, h.dir / "NONE.LOG"), RunTimeError);
}

// A contest log in lines that open with the date, for the identify test.
const test::KindSample kSample{kQ1xf, [](const test::SampleContacts& contacts) {
  // Neither the heading nor the empty line selects a layout or gives a contact. The first date
  // line does the switching, so no contest title is needed.
  std::vector<std::string> lines = {"Q1HOME CONTEST LOG", ""};
  for (const test::SampleContact& c : contacts)
    lines.push_back(dated({{"date", c.mmddyyyy('-')},
                           {"time", c.hh_mm()},
                           {"kilohertz", test::rightAligned(c.khzText() + ".0", 13)},
                           {"mode", c.cw() ? "CW" : "PH"},
                           {"call", c.call},
                           {"received", c.received},
                           {"grid", "FN31"}}));
  return test::textFile(lines);
}};

}  // namespace
}  // namespace ridu2
