/*
 * Checks the printed error report at two levels. The ReportContactLine tests lay out a single
 * contact with reportContactLines and look at its columns, while the ErrorReport tests write
 * contacts through an ErrorReport and read _TXERROR.RPT back to see how they fall on pages.
 * contact() supplies the record that tests alter one field at a time. ReportFixture sets the
 * suite's texts first, since open() takes the folder and control text from them, and the file is
 * read after finish() has ended the report.
 */
#include "control/error_report.h"

#include <gtest/gtest.h>

#include <vector>

#include "record/transfer_record.h"
#include "tests/control_test_support.h"
#include "tests/test_support.h"

namespace ridu2 {
namespace {

// A line end at the very end adds no empty line, so "a\r\n" gives one line, but empty lines in
// between are kept. A lone \r or \f stays inside its line.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0, end;
  while ((end = text.find("\r\n", start)) != std::string::npos) {
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

size_t occurrences(const std::string& text, const std::string& part) {
  size_t n = 0;
  // The search moves on by one byte after a hit, so overlapping matches would count too: "aa" is
  // found twice in "aaa".
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TransferRecord contact() {
  TransferRecord r;
  r[kTime] = "23:05";
  // The trailing slash lets the paging tests count contact lines, because the report title has
  // W1AW followed by a blank.
  r[kCall] = "W1AW/";
  r[kReportSent] = "599";
  r[kReportReceived] = "579";
  r[kQth] = "Newington";
  r[kName] = "Hiram";
  r[kFrequency] = "14.025";
  r[kMode] = "CW";
  r[kPower] = "100";
  r[kCode] = "001";
  r[kQslSent] = "Yes";
  r[kQslReceived] = "No";
  r[kFlags] = "/q5/i8/gFN31pr/t12345678";  // 24 characters, 18 printed
  return r;
}

TEST(ReportHeadings, HaveTheirFixedWidths) {
  EXPECT_EQ(kReportColumnHeading.size(), 126u);
  EXPECT_EQ(kReportUnderline.size(), 133u);
}

TEST(ReportContactLine, ItemsStandAtTheirPrintColumns) {
  std::vector<std::string> lines = splitLines(reportContactLines(contact(), "07/04/95"));
  ASSERT_EQ(lines.size(), 1u);
  const std::string& line = lines[0];
  // Columns count from 1. The blank ending most expected texts also checks that an item stops
  // before the next one. The two QSL fields, Yes and No, share a case because they print as their
  // first letters.
  struct Case {
    size_t column;
    std::string text;
  } cases[] = {{1, "07/04/95 "}, {10, "23:05 "}, {16, "W1AW/ "},   {29, "599 "},   {42, "579 "},
               {55, "Newington "}, {76, "Hiram "}, {89, "14.025 "}, {98, "CW "},   {103, "100 "},
               {108, "001 "}, {112, "Y N "},       {116, "/q5/i8/gFN31pr/t12"}};
  for (const Case& c : cases) EXPECT_EQ(line.substr(c.column - 1, c.text.size()), c.text) << c.column;
  // The flags start at column 116 and print 18 characters, so the line ends at 116 + 18 - 1 = 133,
  // the width of the underline.
  EXPECT_EQ(line.size(), 133u);
}

TEST(ReportContactLine, OverlongItemPushesTheRestOntoANewLineAtItsColumn) {
  TransferRecord r = contact();
  r[kQth] = std::string(25, 'Q');  // runs to column 79, past the name's column 76
  std::vector<std::string> lines = splitLines(reportContactLines(r, "07/04/95"));
  ASSERT_EQ(lines.size(), 2u);
  // Taking the rest of the line shows that nothing, not even blanks, follows the long QTH.
  EXPECT_EQ(lines[0].substr(54), std::string(25, 'Q'));
  EXPECT_EQ(lines[1].substr(0, 75), std::string(75, ' '));
  EXPECT_EQ(lines[1].substr(75, 6), "Hiram ");
  // The frequency stays on the second line at its own column 89; a wrap does not start a line per
  // item.
  EXPECT_EQ(lines[1].substr(88, 6), "14.025");
}

TEST(ReportContactLine, AnItemEndingRightBeforeTheNextColumnNeedsNoNewLine) {
  TransferRecord r = contact();
  r[kQth] = std::string(21, 'Q');  // ends at column 75
  std::vector<std::string> lines = splitLines(reportContactLines(r, ""));
  ASSERT_EQ(lines.size(), 1u);
  // The name starts at column 76 directly after the QTH, with no blank between: 21 + 5 = 26
  // characters.
  EXPECT_EQ(lines[0].substr(54, 26), std::string(21, 'Q') + "Hiram");
}

// Members are built in this order, so the suite exists before the report that takes it, and the
// report is destroyed before the suite and the folder.
struct ReportFixture {
  ReportFixture() : report(h.suite) {
    h.suite.text(1) = "W1AW";
    h.suite.text(89) = dir.path().string() + "/";
    h.suite.text(167) = "";
  }
  std::string finished() {
    report.finish();
    return test::readFile(dir / "_TXERROR.RPT");
  }
  test::TempDir dir;
  test::HeadlessSuite h;
  ErrorReport report;
};

TEST(ErrorReport, EmptyRunStillWritesOnePage) {
  ReportFixture f;
  ASSERT_TRUE(f.report.open());
  // open() also leaves the full path of the report in suite text 163.
  EXPECT_EQ(f.h.suite.text(163), (f.dir / "_TXERROR.RPT").string());
  EXPECT_EQ(f.report.path(), f.dir / "_TXERROR.RPT");
  std::string text = f.finished();
  EXPECT_NE(text.find("W1AW TRANSFER ERROR REPORT"), std::string::npos);
  size_t heading = text.find("\r" + kReportColumnHeading + "\r\n" + kReportUnderline + "\r\n");
  ASSERT_NE(heading, std::string::npos);
  // Skips the \r, the heading and the underline, with two bytes for each of the two line ends, to
  // reach the first body line.
  size_t body = heading + 1 + kReportColumnHeading.size() + 2 + kReportUnderline.size() + 2;
  std::string fiftyEmptyLines;
  for (int i = 0; i < 50; ++i) fiftyEmptyLines += "\r\n";
  EXPECT_EQ(text.substr(body, 100), fiftyEmptyLines);
  EXPECT_FALSE(f.report.isOpen());
}

TEST(ErrorReport, FiftyContactsFillAPageTheFiftyFirstStartsTheNext) {
  ReportFixture f;
  ASSERT_TRUE(f.report.open());
  TransferRecord r = contact();
  for (int i = 0; i < 50; ++i) f.report.writeContact(r);
  r[kCall] = "FIFTY1ST";
  f.report.writeContact(r);
  std::string text = f.finished();
  ASSERT_EQ(occurrences(text, kReportUnderline), 2u);
  size_t second = text.rfind(kReportUnderline);
  EXPECT_GT(text.find("FIFTY1ST"), second);
  EXPECT_EQ(occurrences(text.substr(0, second), "W1AW/"), 50u);
  // Page 2: the one contact and 49 empty lines.
  std::string page2 = text.substr(second + kReportUnderline.size() + 2);
  std::vector<std::string> lines = splitLines(page2);
  ASSERT_GE(lines.size(), 50u);
  EXPECT_NE(lines[0].find("FIFTY1ST"), std::string::npos);
  for (size_t i = 1; i < 50; ++i) EXPECT_EQ(lines[i], "") << i;
}

// A contact whose long QTH pushes the name onto a second printed line takes
// two of the page's 50 lines, and is never split across two pages.
TEST(ErrorReport, APageHoldsFiftyPrintedLinesWhenContactsTakeTwo) {
  ReportFixture f;
  ASSERT_TRUE(f.report.open());
  TransferRecord wrapped = contact();
  wrapped[kQth] = std::string(25, 'Q');
  for (int i = 0; i < 24; ++i) f.report.writeContact(wrapped);  // lines 1-48
  f.report.writeContact(contact());                              // line 49
  wrapped[kCall] = "NEXTPAGE";
  f.report.writeContact(wrapped);  // two lines do not fit into line 50
  std::string text = f.finished();
  ASSERT_EQ(occurrences(text, kReportUnderline), 2u);
  const size_t second = text.rfind(kReportUnderline);
  // The length reaches past the second underline, so the lines include the page change as well as
  // page 1's body. Index 50 is therefore the line that starts with the form feed.
  std::vector<std::string> page1 =
      splitLines(text.substr(text.find(kReportUnderline) + kReportUnderline.size() + 2,
                             second - text.find(kReportUnderline)));
  ASSERT_GE(page1.size(), 51u);
  EXPECT_EQ(page1[48].substr(15, 5), "W1AW/");
  EXPECT_EQ(page1[49], "");  // the 50th line stays empty
  EXPECT_EQ(page1[50].substr(0, 1), "\f");
  EXPECT_GT(text.find("NEXTPAGE"), second);
}

TEST(ErrorReport, ControlTextPrecedesTheHeadingWithoutALineFeed) {
  ReportFixture f;
  // The doubled backslashes put the escapes into the setting as eight plain characters; the report
  // must turn them into the two bytes 0x1B and 0x0F.
  f.h.suite.text(167) = "\\x1b\\x0f";
  ASSERT_TRUE(f.report.open());
  std::string text = f.finished();
  EXPECT_NE(text.find("\r" + kReportColumnHeading + "\r\n"), std::string::npos);
  size_t at = text.find(kReportColumnHeading);
  EXPECT_EQ(text.substr(at - 3, 3), "\x1b\x0f\r");
}

TEST(ErrorReport, ReportThatCannotBeCreatedFailsToOpen) {
  ReportFixture f;
  f.h.suite.text(89) = (f.dir / "no such folder").string() + "/";
  EXPECT_FALSE(f.report.open());
  EXPECT_FALSE(f.report.isOpen());
  f.report.finish();  // nothing to end
}

}  // namespace
}  // namespace ridu2
