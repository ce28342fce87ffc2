// The CT text-log reader (kind 3) through the real record pipeline: lines of
// the three layouts built from their columns, the layout chosen from the
// first line, times, bands and dates turned into the suite's forms.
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

// Builds CT log lines from column tables, imports them through ReaderHarness under kind 3 and
// compares the stored contacts and rejected records with what went into the columns. importCt
// joins the lines into one text file, and reportMode supplies the line that many cases start from.
// The tests make a new harness for each file they import, because the layout is taken from a
// file's first line. The sample at the end prints contacts in the same report-mode columns for the
// identify test.
constexpr int kCtText = 3;

// The three layouts as CT prints them.
constexpr Field kReportModeFields[] = {
    {"date", 1, 8}, {"time", 10, 4}, {"band", 19, 5}, {"call", 24, 15}, {"received", 39, 9},
};
// The mode in columns 24-28 pushes the call and the report five columns right. A call of up to
// eleven characters, in 29-39, leaves columns 40-42 blank, while the report-mode layout has its
// report from 39 on. That difference tells the two layouts apart.
constexpr Field kModeColumnFields[] = {
    {"date", 1, 8}, {"time", 10, 4}, {"band", 19, 5}, {"mode", 24, 5}, {"call", 29, 15}, {"received", 44, 9},
};
// The date starts in column 9 here, so its slashes fall in columns 11 and 14, where the other two
// layouts have them in 3 and 6. This is also the only table with a sent report.
constexpr Field kDayFirstFields[] = {
    {"band", 1, 4}, {"mode", 5, 4},  {"date", 9, 8}, {"time", 18, 4},
    {"call", 29, 15}, {"sent", 44, 8}, {"received", 52, 8},
};

using test::textLine;

// Returns the stored contacts only; records that failed the check stay in h.control.rejected.
std::vector<StoredContact> importCt(ReaderHarness& h, const std::vector<std::string>& all) {
  h.import(kCtText, test::textFile(all));
  return h.stored();
}

// The layout has no mode column, so the received report decides the mode as well: "599" makes the
// contact CW and "59" makes it SSB. The date is fixed at 07/04/95, which the layout test relies
// on.
std::string reportMode(const std::string& call, const std::string& received, const std::string& band = "20",
                       const std::string& time = "1432") {
  return textLine(kReportModeFields,
              {{"date", "07/04/95"}, {"time", time}, {"band", band}, {"call", call}, {"received", received}});
}

TEST(CtTextReader, ReportModeLayout) {
  ReaderHarness h;
  // The second line differs in each way that matters: a two-digit report, another band and a time
  // of three digits, which is filled on the left, 905 becoming 09:05.
  auto stored = importCt(h, {reportMode("Q1ABC", "599 14"), reportMode("Q2ABC", "59 14", "15", "905")});
  ASSERT_EQ(stored.size(), 2u);
  expectContact(stored[0], {
                               .call = "Q1ABC",
                               .date = "07/04/95",
                               .time = "14:32",
                               .frequency = "14",
                               .reportSent = "",
                               .reportReceived = "599 14",
                               .mode = "CW"  // a three-digit report
                           });
  EXPECT_EQ(stored[1].mode, "SSB");
  // The frequency depends on the mode too. Band 15 on SSB gives 21.3, while band 20 on CW above
  // gives the plain 14.
  EXPECT_EQ(stored[1].frequency, "21.3");
  EXPECT_EQ(stored[1].time, "09:05");
  EXPECT_EQ(stored[1].reportReceived, "59 14");
}

TEST(CtTextReader, ModeColumnLayout) {
  ReaderHarness h;
  auto stored = importCt(h, {textLine(kModeColumnFields, {{"date", "07/04/95"}, {"time", "2359"}, {"band", "40"},
                                                      {"mode", "SSB"}, {"call", "Q1ABC"}, {"received", "599 05"}}),
                             textLine(kModeColumnFields, {{"date", "07/05/95"}, {"time", "0"}, {"band", "14025"},
                                                      {"mode", "CW"}, {"call", "Q2ABC"}, {"received", "599 04"}})});
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].time, "23:59");
  EXPECT_EQ(stored[0].mode, "SSB");
  EXPECT_EQ(stored[0].frequency, "7.2");
  EXPECT_EQ(stored[0].reportReceived, "59 05");  // the report-form step on SSB
  EXPECT_EQ(stored[1].date, "07/05/95");
  EXPECT_EQ(stored[1].time, "00:00");
  EXPECT_EQ(stored[1].frequency, "14025");  // a frequency stays as written
  EXPECT_EQ(stored[1].reportReceived, "599 04");
}

TEST(CtTextReader, DayFirstLayout) {
  ReaderHarness h;
  // Day 26 cannot be a month, so the stored 11/26/94 proves that day and month were exchanged.
  auto stored = importCt(h, {textLine(kDayFirstFields, {{"band", "160"}, {"mode", "CW"}, {"date", "26/11/94"},
                                                    {"time", "5"}, {"call", "Q1ABC"}, {"sent", "599 001"},
                                                    {"received", "579 123"}})});
  ASSERT_EQ(stored.size(), 1u);
  expectContact(stored[0], {.date = "11/26/94",
                            .time = "00:05",
                            .frequency = "1.8",
                            .reportSent = "599 001",
                            .reportReceived = "579 123",
                            .mode = "CW"});
}

TEST(CtTextReader, TheFirstLineChoosesTheLayoutForTheWholeFile) {
  const std::string modeColumn = textLine(kModeColumnFields, {{"date", "07/04/95"}, {"band", "20"}, {"mode", "SSB"},
                                                          {"call", "Q1MOD"}, {"received", "59"}});
  const std::string dayFirst = textLine(kDayFirstFields, {{"band", "20"}, {"mode", "SSB"}, {"date", "26/11/94"},
                                                      {"call", "Q1DAY"}, {"received", "59"}});
  const std::string report = reportMode("Q1REP", "599");
  // Each stored entry joins call and date, because the date shows which columns a line was read
  // with.
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> stored;  // call and date of each stored contact
  };
  // Under the report-mode columns a day-first line still yields its call, which lies inside 24-38,
  // but its date comes from columns 1-8 and reads "20  SSB". A mode-column line read that way has
  // "SSB  Q1MOD" as its call and is rejected.
  const Case cases[] = {
      {"slashes and blank columns 40-42: the mode column", {modeColumn, modeColumn},
       {"Q1MOD 07/04/95", "Q1MOD 07/04/95"}},
      {"slashes and a report in 39-41: the report's mode", {report, report}, {"Q1REP 07/04/95", "Q1REP 07/04/95"}},
      // Columns 40-42 of a line ending before them are not blanks.
      {"a first line ending before column 40", {"07/04/95", modeColumn}, {}},
      {"slashes in columns 11 and 14: day first", {dayFirst, dayFirst}, {"Q1DAY 11/26/94", "Q1DAY 11/26/94"}},
      {"an empty first line: the report's mode", {"", report, dayFirst}, {"Q1REP 07/04/95", "Q1DAY 20  SSB"}},
      {"the layout is chosen once", {report, modeColumn, dayFirst}, {"Q1REP 07/04/95", "Q1DAY 20  SSB"}},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    auto stored = importCt(h, c.lines);
    std::vector<std::string> contacts;
    for (const StoredContact& s : stored) contacts.push_back(s.call + " " + s.date);
    EXPECT_EQ(contacts, c.stored) << c.what;
    // A line must end up either stored or rejected. With three lines and two stored contacts,
    // exactly one rejection is expected, so a line lost silently would fail here.
    EXPECT_EQ(h.control.rejected.size(), c.lines.size() - c.stored.size()) << c.what;
  }
}

TEST(CtTextReader, TimesBandsAndCalls) {
  struct Case {
    std::string time, band, call;
    std::string expectTime, expectFrequency, expectCall;
  };
  // The report is 599 throughout, so bands turn into their CW frequencies. Fractions are dropped:
  // time 12.7 is 00:12 and band 12.9 counts as 12, giving 24.9. Times that are negative, not
  // numbers or past 23:59 become midnight. A number that is no band, such as 100 or 161, stays as
  // written, and an empty band gives 28. The last call has 14 characters and is cut to 12.
  const Case cases[] = {
      {"5", "20", "Q1ABC", "00:05", "14", "Q1ABC"},
      {"2400", "160", "Q1ABC", "00:00", "1.8", "Q1ABC"},
      {"XYZ", "10", "Q1ABC", "00:00", "28", "Q1ABC"},
      {"-5", "80", "Q1ABC", "00:00", "3.5", "Q1ABC"},
      {"12.7", "12.9", "Q1ABC", "00:12", "24.9", "Q1ABC"},
      {"1432", "100", "Q1ABC", "14:32", "100", "Q1ABC"},
      {"1432", "161", "Q1ABC", "14:32", "161", "Q1ABC"},
      {"1432", "", "Q1ABC", "14:32", "28", "Q1ABC"},
      {"1432", "20", "Q1ABCDEFGHIJKL", "14:32", "14", "Q1ABCDEFGHIJ"},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    auto stored = importCt(h, {reportMode(c.call, "599", c.band, c.time)});
    ASSERT_EQ(stored.size(), 1u) << c.time << " " << c.band;
    EXPECT_EQ(stored[0].time, c.expectTime) << c.time;
    EXPECT_EQ(stored[0].frequency, c.expectFrequency) << c.band;
    EXPECT_EQ(stored[0].call, c.expectCall) << c.call;
  }
}

TEST(CtTextReader, ExchangesAreFilledToTwelveCharacters) {
  ReaderHarness h;
  // The call Q12 fails the check on purpose: a rejected record keeps its exchanges as the reader
  // filled them, so the blanks can be seen. "579 1234" takes all eight columns and gets four
  // blanks more.
  importCt(h, {textLine(kDayFirstFields, {{"band", "20"}, {"mode", "CW"}, {"date", "26/11/94"}, {"call", "Q12"},
                                      {"sent", "599"}, {"received", "579 1234"}})});
  ASSERT_EQ(h.control.rejected.size(), 1u);
  EXPECT_EQ(h.control.rejected[0].reportSent(), "599         ");
  EXPECT_EQ(h.control.rejected[0][kReportReceived], "579 1234    ");
  EXPECT_EQ(h.control.rejected[0].call(), "Q12");  // the normaliser takes the blanks out again
}

TEST(CtTextReader, TitlesAreContactsThatFailTheCheck) {
  ReaderHarness h;
  // The empty line and the page title both end before column 24, so neither has a call. They still
  // count as records read, which makes four.
  auto stored = importCt(h, {reportMode("Q1ABC", "599"), "", "CT LOG PAGE 2", reportMode("Q2ABC", "599")});
  EXPECT_EQ(stored.size(), 2u);
  EXPECT_EQ(h.control.rejected.size(), 2u);
  EXPECT_EQ(h.run.recordsRead, 4);
}

TEST(CtTextReader, DeclinedAndStopped) {
  test::expectDeclineAndEscapeToStop(
      kCtText, test::textFile({reportMode("Q1ABC", "599"), reportMode("Q2ABC", "599"), reportMode("Q3ABC", "599")}));
}

TEST(CtTextReader, BadInputEndsWithoutACrash) {
  test::expectEveryRecordAccountedFor(kCtText, test::badTextFiles(reportMode("Q1ABC", "599")));
}

TEST(CtTextReader, MissingFileIsARunTimeError) {
  ReaderHarness h;
  // importFile takes a path, so a name that the test has not created in the harness directory can
  // be passed on.
  EXPECT_THROW(h.importFile(kCtText, h.dir / "NONE.TXT"), RunTimeError);
}

// A contest log printed in the report-mode layout, for the identify test.
const test::KindSample kSample{kCtText, [](const test::SampleContacts& contacts) {
  std::vector<std::string> lines;
  // The exchange 14 follows the report, as in a contest log. The contact's mode is not written,
  // since this layout can only show it through the report.
  for (const test::SampleContact& c : contacts)
    lines.push_back(textLine(kReportModeFields, {{"date", c.mmddyy()}, {"time", c.hhmm()}, {"band", c.metresText()},
                                                 {"call", c.call}, {"received", std::string(c.received) + " 14"}}));
  return test::textFile(lines);
}};

}  // namespace
}  // namespace ridu2
