// The import control on the suite's screen: what the store pipeline and the
// readers call (status line, confirmation, progress box, Escape check, error
// report, line editor, yes/no prompt), over the run state of the import.
#pragma once

#include <functional>

#include "control/error_report.h"
#include "control/prompts.h"
#include "record/import_control.h"
#include "record/run_state.h"

namespace ridu2 {

struct Suite;

class ScreenControl final : public ImportControl {
 public:
  ScreenControl(Suite& suite, RunState& run, ErrorReport& report)
      : suite_(suite), run_(run), report_(report), status_(suite, run.statusLineFlag) {}

  // Called right before the confirmation waits for its answer (the headless
  // import puts the answer key in front of the script there).
  void beforeConfirmation(std::function<void()> hook) { beforeConfirmation_ = std::move(hook); }
  // Called before a question shows during the transfer (the record form,
  // drawn only every so often, then shows the contact last stored).
  void beforeQuestion(std::function<void()> hook) { beforeQuestion_ = std::move(hook); }

  void showStatus(const std::string& message) override;
  bool confirmTransfer() override;
  void startProgress(int32_t count) override;
  void showCount(int32_t count) override;
  // A stop also sets the run's abort flag.
  bool escapeCheck() override;
  // Adds the line to the error report (the record loop counts the rejects).
  void reportRejected(const TransferRecord& record) override;
  // Clears the cancel flag, and sets it again when the operator pressed Escape.
  bool lineEditor(LineEntry& entry) override;
  bool yesNo(const std::string& question, int row) override;

  StatusLine& statusLine() { return status_; }

 private:
  Suite& suite_;
  RunState& run_;
  ErrorReport& report_;
  StatusLine status_;
  std::function<void()> beforeConfirmation_;
  std::function<void()> beforeQuestion_;
};

}  // namespace ridu2
