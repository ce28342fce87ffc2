// The operator's prompts on the bottom rows: the status line (one centred
// message on row 22), the yes/no prompt and the line editor (row 24). Each is a
// small model: `onKey` handles one key and draws, `run` waits for keys until it
// is done. They draw on the suite's screen and read keys through WaitKey.
#pragma once

#include <string>

#include "record/import_control.h"

namespace ridu2 {

struct Suite;

inline constexpr int kStatusRow = 22;
inline constexpr int kEntryRow = 24;

// The status line. `flag` is the run's status-line flag: 1 while a non-empty
// message shows, else 0.
class StatusLine {
 public:
  StatusLine(Suite& suite, int& flag) : suite_(suite), flag_(flag) {}
  // The message centred in 80 columns at row 22 (the bell for a non-empty one);
  // an empty message clears the line.
  void show(const std::string& message);
  // Clears the line when a message is showing.
  void clearIfShowing();
  bool showing() const { return flag_ != 0; }

 private:
  Suite& suite_;
  int& flag_;
};

// `message` centred in 80 columns: (80 - length) / 2 blanks before, the rest after.
std::string centredStatusText(const std::string& message);

// The yes/no prompt: `question` + "?  [Y or N]" centred on `row`.
class YesNoPrompt {
 public:
  enum Answer { kUnanswered = 0, kYes = 1, kNo = 2 };
  YesNoPrompt(Suite& suite, StatusLine& status, std::string question, int row);
  void draw();
  // Y/y or N/n answer; an extended key goes to HandleSpecialKey; any other key
  // shows "Invalid Entry". Returns the answer, kUnanswered to keep waiting.
  Answer onKey(const std::string& key);
  // Draws, waits until answered, blanks the prompt row.
  Answer run();

 private:
  Suite& suite_;
  StatusLine& status_;
  std::string text_;
  int row_;
};

// The line editor: "ENTER " + message + ":  " at row 24 and the field after it.
class LineEditor {
 public:
  enum class State { kEditing, kDone, kCancelled };
  LineEditor(Suite& suite, StatusLine& status, LineEntry& entry);
  // Prints the prompt and the field; a starting value longer than the limit is cut.
  void begin();
  State onKey(std::string key);
  // begin() and keys until a key ends the entry (kDone) or Escape (kCancelled).
  State run();

 private:
  void drawField();
  Suite& suite_;
  StatusLine& status_;
  LineEntry& entry_;
};

}  // namespace ridu2
