// Record form, progress box, confirmation, Escape check and summary.
#include "control/progress.h"

#include <vector>

#include "control/error_report.h"
#include "control/prompts.h"
#include "record/run_state.h"
#include "record/transfer_record.h"
#include "suite/dialogs.h"
#include "suite/keyboard.h"
#include "suite/numbers.h"
#include "suite/suite.h"
#include "suite/text.h"

namespace ridu2 {

namespace {
// Draws the transfer screen at fixed rows and columns and hands the operator's decisions back
// through RunState as well as the return value: cancelFlag for a refused confirmation, abortFlag
// for a stop during the transfer. Nothing is remembered here between calls. startProgressBox draws
// the frame once, after which showProgressCount repaints just the number. showSummary belongs at
// the end, since it closes the error report and runs the checkpoint before it shows any count.
const std::string kBlankRow(79, ' ');
// Enough for the largest int32_t: 2,147,483,647 takes exactly 13 characters.
constexpr size_t kCountWidth = 13;  // "#,###,###,###"
// Top row, left column, width, height and two flags (slot 0 unused).
const std::vector<int> kProgressBoxGeometry = {0, 14, 2, 17, 3, 0, 0};
}  // namespace

void drawRecordForm(Suite& suite) {
  suite.boxColours();
  // Slots count from 1; at() throws if the label or width table is too short.
  for (int i = 1; i <= kContactSlots; ++i) {
    const std::string& label = suite.fieldLabels.at(static_cast<size_t>(i));
    int width = suite.fieldWidths.at(static_cast<size_t>(i));
    // Right-aligns the label: one of 4 characters starts in column 29 and ends in 32, with the
    // colon in 33.
    int column = kFormLabelEnd + 1 - static_cast<int>(label.size());
    suite.screen.printAt(kFormFirstRow - 1 + i, column, label + ":" + std::string(static_cast<size_t>(width < 0 ? 2 : width + 2), ' '));
  }
  suite.screen.printAt(21, kFormValueColumn, std::string(40, ' '));
}

void startProgressBox(Suite& suite, int32_t count) {
  suite.boxColours();
  DrawTitledBox(suite, kProgressBoxGeometry, "TRANSFERRED");
  showProgressCount(suite, count);
}

void showProgressCount(Suite& suite, int32_t count) {
  suite.boxColours();
  suite.screen.printAt(kCountRow, kCountColumn, groupedCount(count, kCountWidth));
}

bool confirmTransfer(Suite& suite, StatusLine& status, RunState& run) {
  // Cleared first, so that a refusal from an earlier question does not outlast a yes.
  run.cancelFlag = 0;
  if (YesNoPrompt(suite, status, "Is everything OK", kStatusRow).run() != YesNoPrompt::kYes) {
    status.show("Transfer Aborted");
    run.cancelFlag = 1;
    return false;
  }
  suite.screen.printAt(kStatusRow, 1,
                       CentredLine(suite, kStatusRow, "Transferring, Press <ESCAPE> to Interrupt", suite.display(1),
                                   suite.display(2)));
  return true;
}

bool escapeCheck(Suite& suite, RunState& run, const std::function<void()>& beforeQuestion) {
  std::optional<std::string> waiting = suite.keyboard->pollKey();
  // The key has already been taken from the keyboard here, which is why anything but Escape is
  // lost.
  if (!waiting || *waiting != key::kEscape) return false;
  if (beforeQuestion) beforeQuestion();
  std::string answer = *waiting;
  AskContinue(suite, answer);
  // Only "N" stops the transfer; any other answer, including the Escape the string starts with,
  // lets it go on.
  if (answer != "N") return false;
  run.abortFlag = 1;
  return true;
}

// With 12 imported, 3 rejected and no duplicates this gives "12 Records Imported, 3 Rejected".
std::string summaryCounts(const RunState& run) {
  std::string text = std::to_string(run.recordsImported) + " Records Imported";
  if (run.recordsRejected > 0) text += ", " + std::to_string(run.recordsRejected) + " Rejected";
  if (run.duplicatesSkipped > 0) text += ", " + std::to_string(run.duplicatesSkipped) + " Duplicates skipped";
  return text;
}

void showSummary(Suite& suite, const RunState& run, ErrorReport& report, const std::function<void()>& checkpoint,
                 const std::filesystem::path& duplicateReport) {
  // Finished before the checkpoint and the drawing; if the checkpoint throws, no counts are shown.
  report.finish();
  // Stored before it is reported stored.
  if (checkpoint) checkpoint();
  suite.normalColours();
  suite.screen.printAt(23, 1, kBlankRow);
  auto centred = [&](int row, const std::string& text) {
    // Cut to the last 79 characters, the width of kBlankRow, so the blanking at the end covers the
    // whole text.
    suite.screen.printAt(row, 1, CentredLine(suite, row, tail(text, 79), suite.display(1), suite.display(2)));
  };
  centred(kStatusRow, summaryCounts(run));
  // Where the operator finds what was left out; a long path keeps its end.
  if (run.recordsRejected > 0) centred(23, "Rejected contacts are listed in " + report.path().string());
  if (run.duplicatesSkipped > 0 && !duplicateReport.empty())
    centred(21, "Duplicates are listed in " + duplicateReport.string());
  suite.screen.printAt(kEntryRow, 20, "<Press any key to return to Program Menu>");
  WaitKey(suite);
  for (int row = 21; row <= 24; ++row) suite.screen.printAt(row, 1, kBlankRow);
}

}  // namespace ridu2
