// The printed-report frame of the suite library: opening the report output,
// the page heading and page end, the control text of the printer, the printed
// form of a date and the report of a run-time error on the screen.
#pragma once

#include <string>
#include <vector>

#include "suite/files.h"

namespace ridu2 {

struct Suite;

// Opens the file named in text setting 163 for output; `failed` is 1 when it
// cannot be created (a message says why on the status line).
void OpenReportOutput(Suite& suite, OutputFile& report, int& failed);

// Heading lines of a report page: the title (titles[0]) and further titles,
// the date and the page number. Counts pages itself.
void ReportPageHeader(Suite& suite, const std::vector<std::string>& titles, OutputFile& report);
// Ends a page with a form feed.
void ReportPageFooter(Suite& suite, OutputFile& report);
// Turns a control string (text setting 167: printer control codes written as
// ^X or \xHH) into the bytes to send.
std::string ExpandControlString(Suite& suite, const std::string& control);
// Rewrites text setting 162, a date MM/DD/YY, into its printed form of at most
// 8 characters (the form is the suite's: MM/DD/YY kept, other text cut to 8).
void FormatReportDate(Suite& suite);
// The run-time error whose number is in text setting 38, shown on the screen
// with its plain description; waits for a key.
void ReportError(Suite& suite, const std::string& detail = {});

}  // namespace ridu2
