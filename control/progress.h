// The screen of a running transfer: the record form (rows 7-20), the progress
// box "TRANSFERRED" with the count of stored contacts, the confirmation before
// the first stored contact, the Escape check between contacts and the summary.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace ridu2 {

struct Suite;
struct RunState;
class StatusLine;
class ErrorReport;

inline constexpr int kFormFirstRow = 7;   // slot i on row 6 + i
inline constexpr int kFormLabelEnd = 32;  // labels end here, ":" follows
inline constexpr int kFormValueColumn = 35;
inline constexpr int kCountRow = 15;
inline constexpr int kCountColumn = 4;

// The 14 labels of the transfer record's fields with their empty value areas.
void drawRecordForm(Suite& suite);

// The titled box and the count in it.
void startProgressBox(Suite& suite, int32_t count);
void showProgressCount(Suite& suite, int32_t count);

// "Is everything OK" on row 22. Yes shows "Transferring, Press <ESCAPE> to
// Interrupt" and gives true; anything else shows "Transfer Aborted", sets the
// cancel flag and gives false.
bool confirmTransfer(Suite& suite, StatusLine& status, RunState& run);

// Reads a waiting key without waiting. Escape asks whether to go on (after
// `beforeQuestion`); true (and the abort flag) when the answer is "N". Other
// keys are dropped.
bool escapeCheck(Suite& suite, RunState& run, const std::function<void()>& beforeQuestion = {});

// "<n> Records Imported", followed by ", <r> Rejected" and ", <d> Duplicates
// skipped" when there were any.
std::string summaryCounts(const RunState& run);

// Ends and closes the error report, shows the counts (row 22), where the
// rejected contacts are listed (row 23) and the duplicates (row 21, when
// `duplicateReport` names their report), and waits for a key after
// `checkpoint` has written everything stored; then blanks rows 21-24.
void showSummary(Suite& suite, const RunState& run, ErrorReport& report, const std::function<void()>& checkpoint,
                 const std::filesystem::path& duplicateReport = {});

}  // namespace ridu2
