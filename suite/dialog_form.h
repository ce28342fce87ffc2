// One boxed dialog as an object: built from the dialog lines, the answers and
// the list, it takes keys (`onKey`) and draws itself (`draw`); RunDialog owns
// the loop that reads the keys and repaints. The line forms are those of
// RunDialog in suite/dialogs.h.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "suite/boxes.h"
#include "suite/dialog_controls.h"

namespace ridu2 {

class Screen;

// Where and in what colours a dialog is drawn.
struct DialogLook {
  int placement = 0;  // 0 centred, -1 the top left corner at the cursor, n > 0 top row n
  Colours body;       // text and frame
  Colours focus;      // the control that has the focus
  Colours field;      // entry fields
};

class DialogForm {
 public:
  // `cursorRow` and `cursorColumn` place a dialog whose placement is -1.
  DialogForm(const std::vector<std::string>& lines, const std::vector<std::string>& answers,
             const std::vector<std::string>& list, const DialogLook& look, int cursorRow, int cursorColumn);

  struct KeyOutcome {
    int result = 0;      // kDialogOk, kDialogCancel or kDialogEscape when the key ends the dialog
    bool alert = false;  // the key was refused
  };
  KeyOutcome onKey(const std::string& key);
  void draw(Screen& screen) const;
  // Fields: the typed text. Options: every option's answer emptied, the first
  // one's set to the chosen option's number ("0" when none was chosen or the
  // result is not OK). The list: the chosen line, empty unless the result is OK.
  void writeAnswers(int result, std::vector<std::string>& answers) const;
  const BoxFrame& frame() const { return frame_; }

 private:
  enum class RowKind { Text, Field, Option, ListPrompt, ListLine };
  struct Row {
    RowKind kind;
    size_t index;  // the line (Text, ListPrompt), field, option, or list row
  };
  enum class StopKind { Field, Option, List, Ok, Cancel };
  struct Stop {
    StopKind kind;
    size_t index;
  };
  struct Field {
    size_t line;
    std::string label;
    TextField text;
  };
  struct Option {
    size_t line;
    std::string text;
  };

  void parse(const std::vector<std::string>& lines, const std::vector<std::string>& answers,
             const std::vector<std::string>& list);
  void addField(size_t line, const std::string& text, std::string start);
  void sizeList();
  void layOut(int cursorRow, int cursorColumn);
  const Stop& focused() const { return stops_[focus_]; }
  bool hasFocus(StopKind kind, size_t index = 0) const;
  void move(int step);
  void moveByGroup(int step);
  int contentWidth() const;
  std::string buttonsText() const;
  void drawRow(Screen& screen, int row, const Row& what) const;
  void drawButtons(Screen& screen) const;

  std::string title_, okButton_, cancelButton_;
  std::vector<std::string> texts_;  // shown text of every line
  std::vector<Row> rows_;
  std::vector<Field> fields_;
  std::vector<Option> options_;
  std::optional<size_t> chosen_;  // option
  std::optional<ListBox> list_;
  size_t listLine_ = 0;
  std::vector<Stop> stops_;
  size_t focus_ = 0;
  DialogLook look_;
  BoxFrame frame_;
};

}  // namespace ridu2
