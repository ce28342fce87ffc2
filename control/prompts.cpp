// The status line, the yes/no prompt and the line editor.
#include "control/prompts.h"

#include "suite/dialogs.h"
#include "suite/keyboard.h"
#include "suite/suite.h"
#include "suite/text.h"

namespace ridu2 {

namespace {
// Draws the operator's prompts on the suite's screen and turns keys into answers or edits. Each
// `onKey` first clears a showing status message, then handles one key, which may put up a new
// message. The `run` loops draw once, then feed it keys from WaitKey until its result ends the
// wait. The status flag and the edited entry are references, so changes to them reach the caller's
// own objects.
const std::string kBlankRow(79, ' ');
constexpr char kDeleteCharacter = 127;
}  // namespace

std::string centredStatusText(const std::string& message) {
  std::string text = cut(message, Screen::kColumns);
  // The cut comes first because this subtraction is unsigned and would wrap for a longer text. An
  // odd blank goes to the right: "Invalid Entry" has 13 characters, so of 67 blanks 33 go before
  // it and 34 after.
  size_t left = (Screen::kColumns - text.size()) / 2;
  return std::string(left, ' ') + fitWidth(text, Screen::kColumns - left);
}

void StatusLine::show(const std::string& message) {
  flag_ = message.empty() ? 0 : 1;
  suite_.normalColours();
  if (flag_) Alert(suite_);
  suite_.screen.printAt(kStatusRow, 1, centredStatusText(message));
}

void StatusLine::clearIfShowing() {
  if (flag_) show("");
}

YesNoPrompt::YesNoPrompt(Suite& suite, StatusLine& status, std::string question, int row)
    : suite_(suite), status_(status), text_(std::move(question) + "?  [Y or N]"), row_(row) {}

void YesNoPrompt::draw() {
  suite_.normalColours();
  int column = (Screen::kColumns - static_cast<int>(text_.size())) / 2;
  suite_.screen.printAt(row_, column, text_);
}

YesNoPrompt::Answer YesNoPrompt::onKey(const std::string& key) {
  if (status_.showing()) {
    status_.clearIfShowing();
    // On the status row the message took the question's place: put it back.
    if (row_ == kStatusRow) draw();
  }
  if (key == "Y" || key == "y") return kYes;
  if (key == "N" || key == "n") return kNo;
  if (key.size() > 1)
    HandleSpecialKey(suite_, key);
  else
    status_.show("Invalid Entry");
  return kUnanswered;
}

YesNoPrompt::Answer YesNoPrompt::run() {
  draw();
  Answer answer;
  while ((answer = onKey(WaitKey(suite_))) == kUnanswered) {
  }
  suite_.normalColours();
  suite_.screen.printAt(row_, 1, kBlankRow);
  return answer;
}

LineEditor::LineEditor(Suite& suite, StatusLine& status, LineEntry& entry)
    : suite_(suite), status_(status), entry_(entry) {}

void LineEditor::begin() {
  suite_.normalColours();
  suite_.screen.printAt(kEntryRow, 1, "ENTER " + entry_.message + ":  ");
  // A negative limit would become a huge length in the cast below, and nothing would be cut.
  if (entry_.limit < 0) entry_.limit = 0;
  entry_.value = cut(entry_.value, static_cast<size_t>(entry_.limit));
  drawField();
}

void LineEditor::drawField() {
  suite_.fieldColours();
  // The fixed parts of the prompt take 9 columns, so a message of 4 letters fills columns 1 to 13
  // and the field starts at 14.
  suite_.screen.printAt(kEntryRow, static_cast<int>(entry_.message.size()) + 10, entry_.value);
  int length = static_cast<int>(entry_.value.size());
  // The blanks wipe characters that a deletion left on screen: with limit 8 and 3 characters
  // typed, "_" and 4 blanks follow. A full field shows no "_".
  if (length < entry_.limit) suite_.screen.print("_" + std::string(static_cast<size_t>(entry_.limit - length - 1), ' '));
}

LineEditor::State LineEditor::onKey(std::string key) {
  status_.clearIfShowing();
  if (entry_.capitals) key = toUpper(key);
  // Tested before the editing keys, so a character listed in `allowedKeys` is always taken as
  // text.
  if (key.size() == 1 && entry_.allowedKeys.find(key[0]) != std::string::npos) {
    if (static_cast<int>(entry_.value.size()) >= entry_.limit) {
      status_.show("Field is full");
    } else {
      entry_.value += key;
      drawField();
    }
    return State::kEditing;
  }
  int confirms = 0, moves = 0;
  ClassifyEditKey(key, confirms, moves);
  if (confirms || moves) {
    EndEntry(suite_);
    return State::kDone;
  }
  if (key == key::kEscape) {
    // What was typed stays in `entry_.value`; only the returned state tells a cancelled entry from
    // a finished one.
    EndEntry(suite_);
    return State::kCancelled;
  }
  if (key == key::kDelete || key == std::string(1, kDeleteCharacter)) {
    entry_.value.clear();
    begin();
  } else if (key == key::kBackspace) {
    // `pop_back` on an empty string is undefined, hence the test.
    if (entry_.value.empty()) {
      status_.show("Cursor already at left most position");
    } else {
      entry_.value.pop_back();
      drawField();
    }
  } else if (key.size() > 1) {
    HandleSpecialKey(suite_, key);
  } else {
    status_.show("Invalid Entry");
  }
  return State::kEditing;
}

LineEditor::State LineEditor::run() {
  begin();
  State state;
  while ((state = onKey(WaitKey(suite_))) == State::kEditing) {
  }
  return state;
}

}  // namespace ridu2
