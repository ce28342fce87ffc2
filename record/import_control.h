// What the record pipeline and the readers need of the import control: the
// status line, the confirmation, the progress box, the Escape check, the error
// report and the line editor. The control layer implements it; the layers
// below only call it.
#pragma once

#include <cstdint>
#include <string>

namespace ridu2 {

struct TransferRecord;

struct LineEntry {
  std::string message;      // the label: "ENTER " + message + ":  "
  std::string value;        // starting text on entry, typed text on return
  int limit = 0;            // the most characters accepted
  std::string allowedKeys;  // the characters accepted as input
  bool capitals = false;    // keys turned to capitals before the test
  // The name of a file the program usually keeps beside the source file,
  // when the question asks for one. Only the search for a file's kind,
  // which asks nobody, answers with it, and only when such a file is there;
  // every other answer starts from `value`.
  std::string usualFile;
};

class ImportControl {
 public:
  virtual ~ImportControl() = default;
  // One centred message on the status line (row 22); an empty text clears it.
  virtual void showStatus(const std::string& message) = 0;
  // "Is everything OK" before the first stored contact; returns true for yes.
  // A no leaves "Transfer Aborted" on the status line and sets the cancel flag.
  virtual bool confirmTransfer() = 0;
  // The progress box "TRANSFERRED" with the count, and the count alone.
  virtual void startProgress(int32_t count) = 0;
  virtual void showCount(int32_t count) = 0;
  // Reads a waiting key without waiting: true when the operator chose to stop.
  virtual bool escapeCheck() = 0;
  // One line of the error report for a rejected contact.
  virtual void reportRejected(const TransferRecord& record) = 0;
  // The line editor on row 24; false when the operator cancelled (Escape).
  virtual bool lineEditor(LineEntry& entry) = 0;
  // The yes/no prompt with `question` on `row`; true for yes.
  virtual bool yesNo(const std::string& question, int row) = 0;
};

}  // namespace ridu2
