// The printed-report frame of the suite library: opening the report output,
// the page heading and page end, the control text of the printer, the printed
// form of a date and the report of a run-time error on the screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "suite/errors.h"
#include "suite/files.h"

namespace ridu2 {

struct Suite;

// Opens the file named in text setting 163 for output and starts its page count;
// `failed` is 1 when it cannot be created: the status line then says why
// ("Cannot create _TXERROR.RPT (File not found)") until a key is pressed, and
// `cause` (when given) holds the error with the whole path.
void OpenReportOutput(Suite& suite, OutputFile& report, int& failed, std::optional<RunTimeError>* cause = nullptr);

// Heading lines of a report page, 133 columns wide, each ending in CR LF: every
// non-empty title centred (titles[0] first), then "Date: MM/DD/YY" with
// "Page n" at the right margin, then an empty line. Pages are counted in the
// suite (Suite::reportPage).
void ReportPageHeader(Suite& suite, const std::vector<std::string>& titles, OutputFile& report);
// Ends a page: a form feed (character 12), then CR LF.
void ReportPageFooter(Suite& suite, OutputFile& report);
// Turns a control string (text setting 167: printer control codes written as
// ^X or \xHH) into the bytes to send: ^@ to ^_ (letters in either case) give
// codes 0 to 31, ^? gives 127, \xHH the byte of two hex digits; any other
// text, a lone ^ or a short \x included, stays as it is.
std::string ExpandControlString(Suite& suite, const std::string& control);
// The printed form of a date MM/DD/YY, at most 8 characters: MM/DD/YY is kept,
// any other text is cut to its first 8.
std::string printedDate(std::string_view date);
// The run-time error whose number is in text setting 38, shown in a box with
// its plain description and `detail` (a long detail keeps its end); waits for
// a key when the suite has a keyboard.
void ReportError(Suite& suite, const std::string& detail = {});

}  // namespace ridu2
