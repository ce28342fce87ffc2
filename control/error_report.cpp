// The error report of rejected contacts.
#include "control/error_report.h"

#include <optional>
#include <string_view>
#include <utility>

#include "record/transfer_record.h"
#include "suite/report_output.h"
#include "suite/suite.h"
#include "suite/text.h"
#include "suite/text_settings.h"

namespace ridu2 {

const std::string kReportColumnHeading =
    "  DATE   TIME      CALL     REPORT SENT  REPORT RCVD  "
    "        QTH              NAME       FREQ   EMIS PWR  CDE "
    "S R       FLAGS";
const std::string kReportUnderline =
    "-------- ----- ------------ ------------ ------------ "
    "-------------------- ------------ -------- ---- ---- --- "
    "- - ------------------";

namespace {

const std::string kLineEnd = "\r\n";

// Print column (from 1) of each item of a contact line and how much of the
// slot is printed (npos: all of it).
struct ReportColumn {
  int column;
  int slot;  // 0: the printed date
  size_t printed;
};
constexpr size_t kWhole = std::string::npos;
constexpr ReportColumn kContactColumns[] = {
    {1, 0, kWhole},           {10, kTime, kWhole},      {16, kCall, kWhole},     {29, kReportSent, kWhole},
    {42, kReportReceived, kWhole}, {55, kQth, kWhole},  {76, kName, kWhole},     {89, kFrequency, kWhole},
    {98, kMode, kWhole},      {103, kPower, kWhole},    {108, kCode, kWhole},    {112, kQslSent, 1},
    {114, kQslReceived, 1},   {116, kFlags, 18},
};

// Text setting 89 names the data directory as it was when it was set up: a
// directory moved since then, or a name no file system can hold, is said so
// plainly instead of as a report that cannot be created.
std::optional<RunTimeError> reportFolderProblem(const std::string& folder) {
  if (folder.find('\0') != std::string::npos)
    return RunTimeError(kBadFileName, "the report folder (text setting 89) holds a zero byte: " +
                                          escapedBytes(folder, ""));
  std::error_code ec;
  if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
    return RunTimeError(kPathAccessError, "the report folder " + escapedBytes(folder, "") +
                                              " (text setting 89 of SETTINGS.DAT) is gone: set it anew when the data directory was moved");
  return std::nullopt;
}

}  // namespace

std::string reportContactLines(const TransferRecord& record, const std::string& printedDate) {
  std::string out;
  int position = 1;  // print column of the next character
  for (const ReportColumn& item : kContactColumns) {
    if (position > item.column) {
      out += kLineEnd;
      position = 1;
    }
    out.append(static_cast<size_t>(item.column - position), ' ');
    std::string text = cut(item.slot == 0 ? printedDate : record[item.slot], item.printed);
    out += text;
    position = item.column + static_cast<int>(text.size());
  }
  return out + kLineEnd;
}

bool ErrorReport::isErrorReport() const { return std::string_view(name_.file) == kErrorReportName.file; }

std::filesystem::path ErrorReport::path() const {
  return isErrorReport() ? std::filesystem::path(suite_.text(setting::kReportFile)) : path_;
}

bool ErrorReport::open() {
  const std::string folder = suite_.text(setting::kDataFolder);
  path_ = folder + name_.file;
  if (isErrorReport()) suite_.text(setting::kReportFile) = path_.string();
  if (std::optional<RunTimeError> problem = reportFolderProblem(folder)) {
    failure_ = *problem;
    return false;
  }
  int failed = 0;
  std::optional<RunTimeError> cause;
  if (isErrorReport()) {
    OpenReportOutput(suite_, file_, failed, &cause);
  } else {
    // The suite's report output names the error report alone; the page count is this report's own.
    pages_ = 0;
    try {
      file_.open(path_);
    } catch (const RunTimeError& error) {
      cause = error;
      failed = 1;
    }
  }
  if (failed || !file_.isOpen()) {
    const std::string what = isErrorReport() ? "the error report" : "the report of duplicates";
    failure_ = cause ? RunTimeError(cause->number(), "cannot create " + what + ": " + cause->what())
                     : RunTimeError(kBadFileName, "cannot create " + what + " " + path().string());
    return false;
  }
  titles_.assign(7, std::string());
  titles_[0] = suite_.text(setting::kReportTitle) + name_.title;
  writePageHeading();
  return true;
}

void ErrorReport::writePageHeading() {
  if (isErrorReport()) {
    ReportPageHeader(suite_, titles_, file_);
  } else {
    std::swap(suite_.reportPage, pages_);
    ReportPageHeader(suite_, titles_, file_);
    std::swap(suite_.reportPage, pages_);
  }
  std::string control = suite_.text(setting::kReportControl);
  file_.write(ExpandControlString(suite_, control) + "\r" + kReportColumnHeading + kLineEnd);
  file_.write(kReportUnderline + kLineEnd);
  lineCount_ = 0;
}

// The page counts printed lines: a contact whose over-long items push onto
// further lines takes them all, on one page, so a page never runs past 50.
void ErrorReport::writeContact(const TransferRecord& record) {
  const std::string date = printedDate(record[kDate]);
  suite_.text(setting::kReportDate) = date;  // the date last printed, kept as ever
  const std::string lines = reportContactLines(record, date);
  int printed = 0;
  for (size_t at = lines.find(kLineEnd); at != std::string::npos; at = lines.find(kLineEnd, at + 1)) ++printed;
  if (lineCount_ + printed > kReportBodyLines) {
    endPage();
    writePageHeading();
  }
  lineCount_ += printed;
  file_.write(lines);
}

void ErrorReport::endPage() {
  for (; lineCount_ < kReportBodyLines; ++lineCount_) file_.write(kLineEnd);
  ReportPageFooter(suite_, file_);
}

void ErrorReport::finish() {
  if (!file_.isOpen()) return;
  endPage();
  file_.close();
}

}  // namespace ridu2
