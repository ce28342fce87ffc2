// ImportControl over the control layer's screen pieces.
#include "control/screen_control.h"

#include "control/progress.h"

namespace ridu2 {

// Answers the import's screen calls by passing each on to the status line, the progress box, the
// error report or a prompt built for that one question. The hooks are optional and are tested
// before a call here, since calling an empty std::function throws.
void ScreenControl::showStatus(const std::string& message) { status_.show(message); }

bool ScreenControl::confirmTransfer() {
  if (beforeConfirmation_) beforeConfirmation_();
  return ridu2::confirmTransfer(suite_, status_, run_);
}

void ScreenControl::startProgress(int32_t count) { startProgressBox(suite_, count); }

void ScreenControl::showCount(int32_t count) { showProgressCount(suite_, count); }

bool ScreenControl::escapeCheck() { return ridu2::escapeCheck(suite_, run_, beforeQuestion_); }

void ScreenControl::reportRejected(const TransferRecord& record) { report_.writeContact(record); }

bool ScreenControl::lineEditor(LineEntry& entry) {
  if (beforeQuestion_) beforeQuestion_();
  // Cleared first so that an Escape from an earlier entry does not count against this one.
  run_.cancelFlag = 0;
  bool typed = LineEditor(suite_, status_, entry).run() == LineEditor::State::kDone;
  if (!typed) run_.cancelFlag = 1;
  return typed;
}

// `run` returns only once answered, so false means N.
bool ScreenControl::yesNo(const std::string& question, int row) {
  if (beforeQuestion_) beforeQuestion_();
  return YesNoPrompt(suite_, status_, question, row).run() == YesNoPrompt::kYes;
}

}  // namespace ridu2
