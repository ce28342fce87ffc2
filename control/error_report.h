// The error report _TXERROR.RPT: every contact the callsign check rejects, one
// line each at fixed print columns, in pages of 50 body lines under a heading
// and a column underline. Open from the file-name dialog to the summary.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "suite/errors.h"
#include "suite/files.h"

namespace ridu2 {

struct Suite;
struct TransferRecord;

inline constexpr int kReportBodyLines = 50;

// The column headings (126 characters) and their underline (133 characters).
extern const std::string kReportColumnHeading;
extern const std::string kReportUnderline;

// A report's file in the report folder (text setting 89) and the words after
// the report title (text setting 1) at the head of its pages.
struct ReportName {
  const char* file;
  const char* title;
};
inline constexpr ReportName kErrorReportName{"_TXERROR.RPT", " TRANSFER ERROR REPORT"};
// The contacts a run skipped as duplicates, in the same columns and pages.
inline constexpr ReportName kDuplicateReportName{"_TXDUPES.RPT", " DUPLICATE CONTACTS SKIPPED"};

class ErrorReport {
 public:
  explicit ErrorReport(Suite& suite, ReportName name = kErrorReportName) : suite_(suite), name_(name) {}
  // Names the report (text setting 89 + its file; the error report's name is
  // kept in text setting 163), opens it and writes the first page heading;
  // false when it cannot be opened, and failure() says why and where.
  bool open();
  // The error that kept the report from opening, naming the file or the
  // report folder that is gone; an empty RunTimeError before a failed open.
  const RunTimeError& failure() const { return failure_; }
  // The suite's page heading, the control text with the column headings, the
  // underline; starts a page count of 0 body lines.
  void writePageHeading();
  // One contact; the 51st of a page first ends the page and heads the next.
  void writeContact(const TransferRecord& record);
  // Empty lines up to 50 body lines and the suite's page end.
  void endPage();
  // Ends the last page and closes the file; nothing when not open. Also the
  // way out of a run cut short, so what was listed is a whole printout.
  void finish();
  bool isOpen() const { return file_.isOpen(); }
  std::filesystem::path path() const;

 private:
  bool isErrorReport() const;

  Suite& suite_;
  ReportName name_;
  std::filesystem::path path_;
  int pages_ = 0;  // a second report counts its own pages
  OutputFile file_;
  RunTimeError failure_{0, ""};
  std::vector<std::string> titles_ = std::vector<std::string>(7);
  int lineCount_ = 0;
};

// The printed line(s) of a contact, each ending in CR LF: items at their print
// columns, an item that runs past the next column pushing the rest onto a new
// line at that column. `printedDate` is the date in its printed form.
std::string reportContactLines(const TransferRecord& record, const std::string& printedDate);

}  // namespace ridu2
