// The printed-report frame: opening the report, page headings and ends,
// printer control strings, the printed date and the run-time error box.
#include <gtest/gtest.h>

#include "suite/errors.h"
#include "suite/report_output.h"
#include "tests/control_test_support.h"
#include "tests/test_support.h"

namespace ridu2 {
namespace {

using namespace std::string_literals;

// Splits at each CR LF pair. Empty lines in between are kept, but a final CR LF adds no empty
// entry: "a\r\n\r\n" gives "a" and "". A form feed is ordinary text here, so it shows up as part
// of a line.
std::vector<std::string> reportLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // The condition sets end before the body uses it, and start then skips the two bytes of the
  // separator.
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// The page number 4, the flag 7 and the old file text are set beforehand, so the expected zeros
// and the single new line can only come from opening the report.
TEST(OpenReportOutput, CreatesTheFileNamedInSetting163) {
  test::TempDir dir;
  test::HeadlessSuite h;
  h.suite.text(163) = (dir / "_TXERROR.RPT").string();
  h.suite.reportPage = 4;
  test::writeFile(dir / "_TXERROR.RPT", "an old report");
  OutputFile report;
  int failed = 7;
  OpenReportOutput(h.suite, report, failed);
  EXPECT_EQ(failed, 0);
  EXPECT_TRUE(report.isOpen());
  EXPECT_EQ(h.suite.reportPage, 0);
  report.write("line\r\n");
  report.close();
  EXPECT_EQ(test::readFile(dir / "_TXERROR.RPT"), "line\r\n");
}

// An empty setting has no file name to quote, so the message says "the report" instead. For the
// directory, just the start of the message is compared.
TEST(OpenReportOutput, AReportThatCannotBeCreatedFailsWithAMessage) {
  test::TempDir dir;
  struct Case {
    std::string name, message;
  } cases[] = {
      {(dir / "NO-SUCH-DIR" / "_TXERROR.RPT").string(), "Cannot create _TXERROR.RPT (File not found)"},
      {dir.path().string(), "Cannot create"},
      {"", "Cannot create the report (Bad file name)"},
  };
  // A fresh suite for each case keeps a message on the screen from satisfying the next case.
  for (const auto& c : cases) {
    test::HeadlessSuite h;
    h.suite.text(163) = c.name;
    OutputFile report;
    int failed = 0;
    OpenReportOutput(h.suite, report, failed);
    EXPECT_EQ(failed, 1) << c.name;
    EXPECT_FALSE(report.isOpen()) << c.name;
    EXPECT_TRUE(h.wasShown(c.message)) << c.name << "\n" << h.row(22);
  }
}

// Each page gives four lines: two titles, the date line and an empty one. With the form feed line
// between the pages that makes 4 + 1 + 4 = 9. The empty entries of the title list print nothing,
// so titles[2] lands on the second line.
TEST(ReportPageHeader, TitlesDateAndPageNumberThenTheFooter) {
  test::TempDir dir;
  test::HeadlessSuite h;
  h.suite.todayText = [] { return "07/04/95"s; };
  h.suite.text(163) = (dir / "R.RPT").string();
  OutputFile report;
  int failed = 0;
  OpenReportOutput(h.suite, report, failed);
  std::vector<std::string> titles(7);
  titles[0] = "K9QQX TRANSFER ERROR REPORT";
  titles[2] = "second title";
  ReportPageHeader(h.suite, titles, report);
  ReportPageFooter(h.suite, report);
  ReportPageHeader(h.suite, titles, report);
  report.close();

  const std::string text = test::readFile(dir / "R.RPT");
  const auto lines = reportLines(text);
  ASSERT_EQ(lines.size(), 9u) << text;
  const std::string title = "K9QQX TRANSFER ERROR REPORT";
  // Centred in 133 columns with the half rounded down: 27 characters get 53 spaces, and the 12 of
  // the second title get 60.
  EXPECT_EQ(lines[0], std::string((133 - title.size()) / 2, ' ') + title);
  EXPECT_EQ(lines[1], std::string((133 - 12) / 2, ' ') + "second title");
  EXPECT_EQ(lines[2].size(), 133u);
  EXPECT_TRUE(lines[2].starts_with("Date: 07/04/95 ")) << lines[2];
  EXPECT_TRUE(lines[2].ends_with(" Page 1")) << lines[2];
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], "\f");
  EXPECT_EQ(lines[5], lines[0]);
  EXPECT_TRUE(lines[7].ends_with(" Page 2")) << lines[7];
  EXPECT_EQ(h.suite.reportPage, 2);
  EXPECT_TRUE(text.ends_with("\r\n\r\n"));
}

// The date source is left as the suite sets it up, so the shape is tested and not a value. With
// one title the date line is lines[1], and its date starts after the six characters of "Date: ".
TEST(ReportPageHeader, TheSystemDateIsMonthDayYear) {
  test::TempDir dir;
  test::HeadlessSuite h;
  OutputFile report(dir / "R.RPT");
  ReportPageHeader(h.suite, {"T"}, report);
  report.close();
  const auto lines = reportLines(test::readFile(dir / "R.RPT"));
  ASSERT_GE(lines.size(), 2u);
  const std::string date = lines[1].substr(6, 8);
  // The cast matters because isdigit is undefined for negative char values.
  for (size_t i : {0u, 1u, 3u, 4u, 6u, 7u}) EXPECT_TRUE(isdigit(static_cast<unsigned char>(date[i]))) << date;
  EXPECT_EQ(date[2], '/');
  EXPECT_EQ(date[5], '/');
}

// A caret pair takes the letter in either case: ^g is 7, as G is 0x47 less 0x40. A caret without a
// control partner, or \x without two hex digits, stays as written. The expected "\0"s needs its
// suffix, since a plain literal would end at the zero byte and compare as empty.
TEST(ExpandControlString, CaretAndHexEscapesBecomeBytes) {
  test::HeadlessSuite h;
  struct Case {
    std::string control, bytes;
  } cases[] = {
      {"^[E", "\x1b" "E"},          {"\\x1B(s16.66H", "\x1b(s16.66H"}, {"plain text", "plain text"},
      {"", ""},                     {"^", "^"},                        {"a^", "a^"},
      {"^@", "\0"s},                {"^g^O", "\x07\x0f"},              {"^?", "\x7f"},
      {"^1", "^1"},                 {"\\x4", "\\x4"},                  {"\\xZZ", "\\xZZ"},
      {"\\X0d\\x0A", "\r\n"},       {"\\xff", "\xff"},                 {"\\", "\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(ExpandControlString(h.suite, c.control), c.bytes) << c.control;
}

// The text is cut by length without being parsed, so "1995-07-04" loses its last two characters.
TEST(PrintedDate, AtMostEightCharactersMonthDayYearKept) {
  struct Case {
    const char* date;
    const char* printed;
  } cases[] = {
      {"07/04/95", "07/04/95"}, {"", ""}, {"7/4/95", "7/4/95"}, {"1995-07-04", "1995-07-"}, {"07/04/95 x", "07/04/95"},
  };
  for (const auto& c : cases) EXPECT_EQ(printedDate(c.date), c.printed) << c.date;
}

// Text setting 38 carries the error number with a leading space, which the message drops. The one
// key supplied must be used up by the wait.
TEST(ReportError, ShowsTheNumberAndDescriptionAndWaitsForAKey) {
  test::HeadlessSuite h("x");
  h.suite.text(38) = " 53";
  ReportError(h.suite, "log file /data/LOG002.DAT");
  EXPECT_TRUE(h.wasShown("Error 53: File not found"));
  EXPECT_TRUE(h.wasShown("log file /data/LOG002.DAT"));
  EXPECT_TRUE(h.keys.spent());
}

// The detail is 111 characters long. What is shown is 60: three dots, then the last 57, so the
// file name at the end stays readable.
TEST(ReportError, ALongDetailKeepsItsEnd) {
  test::HeadlessSuite h;
  h.suite.text(38) = " 61";
  ReportError(h.suite, std::string(100, 'x') + "/LOG001.DAT");
  EXPECT_TRUE(h.wasShown("Error 61: Disk full"));
  EXPECT_TRUE(h.wasShown("..." + std::string(46, 'x') + "/LOG001.DAT")) << h.suite.screen.text();
}

}  // namespace
}  // namespace ridu2
