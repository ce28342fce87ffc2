// The printed-report frame: opening the report file, page headings with the
// date and the page number, the page end, printer control strings, the printed
// date, and the run-time error box of the error trap.
#include "suite/report_output.h"

#include <ctime>

#include "suite/boxes.h"
#include "suite/dialogs.h"
#include "suite/errors.h"
#include "suite/numbers.h"
#include "suite/suite.h"
#include "suite/text.h"
#include "suite/text_settings.h"

namespace ridu2 {

namespace {

constexpr int kStatusRow = 22;
// Reports are printed 133 columns wide (compressed print on a wide carriage).
constexpr size_t kPageWidth = 133;
constexpr size_t kPrintedDateWidth = 8;
const std::string kLineEnd = "\r\n";

std::string today(Suite& suite) {
  if (suite.todayText) return suite.todayText();
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return zeroPadded(local.tm_mon + 1, 2) + "/" + zeroPadded(local.tm_mday, 2) + "/" + zeroPadded(local.tm_year % 100, 2);
}

// Gives -1 for a character that is no hex digit; ExpandControlString tests both digits for that
// before it combines them.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Refreshes before waiting because drawing changes only the grid, and the last drawing may have
// fallen inside the refresh interval and not been shown. Without a keyboard it returns at once, so
// a run with nobody at the keys does not hang.
void waitForKey(Suite& suite) {
  suite.screen.refresh();
  if (suite.keyboard) WaitKey(suite);
}

}  // namespace

// A RunTimeError does not leave this function: it becomes `failed` = 1, so the caller must test
// that before writing to `report`. The page count restarts at 0 because ReportPageHeader adds one
// before it prints, which makes the first page 1.
void OpenReportOutput(Suite& suite, OutputFile& report, int& failed, std::optional<RunTimeError>* cause) {
  failed = 0;
  suite.reportPage = 0;
  const std::string name = suite.text(setting::kReportFile);
  try {
    // A blank name is thrown into the handler below, so it takes the same path to the status line,
    // `failed` and `cause` as a file that cannot be created.
    if (trim(name).empty()) throw RunTimeError(kBadFileName, describeError(kBadFileName));
    report.open(name);
  } catch (const RunTimeError& error) {
    failed = 1;
    if (cause) cause->emplace(error);
    const std::string shownName = trim(name).empty() ? "the report" : std::filesystem::path(name).filename().string();
    const std::string message = "Cannot create " + shownName + " (" + describeError(error.number()) + ")";
    suite.screen.printAt(kStatusRow, 1,
                         CentredLine(suite, kStatusRow, tail(message, Screen::kColumns), suite.display(1),
                                     suite.display(2)));
    waitForKey(suite);
  }
}

void ReportPageHeader(Suite& suite, const std::vector<std::string>& titles, OutputFile& report) {
  ++suite.reportPage;
  std::string heading;
  for (const auto& title : titles)
    if (!trim(title).empty()) heading += trimRight(centred(trim(title), kPageWidth)) + kLineEnd;
  // The date stands at the left and the page at the right, with blanks filling the 133 columns:
  // "Date: 03/07/05" (14) and "Page 3" (6) leave 113 blanks.
  const std::string date = "Date: " + today(suite);
  const std::string page = "Page " + std::to_string(suite.reportPage);
  heading += date + std::string(kPageWidth - date.size() - page.size(), ' ') + page + kLineEnd;
  report.write(heading + kLineEnd);
}

void ReportPageFooter(Suite&, OutputFile& report) { report.write("\f" + kLineEnd); }

std::string ExpandControlString(Suite&, const std::string& control) {
  std::string out;
  for (size_t i = 0; i < control.size(); ++i) {
    const char c = control[i];
    if (c == '^' && i + 1 < control.size()) {
      char next = control[i + 1];
      // Letters are raised to capitals first, so that ^l and ^L both pass the range test below.
      // Keeping the low five bits then gives the code: L is hex 4C, which becomes 12, a form feed.
      if (next >= 'a' && next <= 'z') next = static_cast<char>(next - 'a' + 'A');
      if (next >= '@' && next <= '_') {
        out += static_cast<char>(next & 0x1f);
        ++i;
        continue;
      }
      if (next == '?') {
        out += '\x7f';
        ++i;
        continue;
      }
    }
    // All four characters of \xHH must be present and both digits valid, otherwise the backslash
    // is copied as it is. \x1B gives 1 * 16 + 11 = 27.
    if (c == '\\' && i + 3 < control.size() && (control[i + 1] == 'x' || control[i + 1] == 'X') &&
        hexValue(control[i + 2]) >= 0 && hexValue(control[i + 3]) >= 0) {
      out += static_cast<char>(hexValue(control[i + 2]) * 16 + hexValue(control[i + 3]));
      i += 3;
      continue;
    }
    out += c;
  }
  return out;
}

std::string printedDate(std::string_view date) { return std::string(date.substr(0, kPrintedDateWidth)); }

// The number comes from the settings, not from a parameter, so it must be stored there before the
// call. The left column (80 - 64) / 2 + 1 = 9 centres the box.
void ReportError(Suite& suite, const std::string& detail) {
  const int number = static_cast<int>(leadingNumber(suite.text(setting::kErrorNumber)));
  constexpr int kWidth = 64;
  const BoxFrame frame{9, (Screen::kColumns - kWidth) / 2 + 1, kWidth, 7};
  const size_t inside = kWidth - 4;
  suite.boxColours();
  drawBox(suite.screen, frame, " Run-time Error ", BoxLine::Double);
  suite.screen.printAt(frame.top + 2, frame.left + 2,
                       centred("Error " + std::to_string(number) + ": " + describeError(number), inside));
  if (!detail.empty()) suite.screen.printAt(frame.top + 3, frame.left + 2, centred(tail(detail, inside), inside));
  suite.screen.printAt(frame.top + 5, frame.left + 2, centred("Press any key", inside));
  waitForKey(suite);
}

}  // namespace ridu2
