// The boxed dialog: parsing its lines into text, entry fields, options and a
// list; keys moving the focus and working the controls; drawing the box.
#include "suite/dialog_form.h"

#include <algorithm>

#include "suite/dialog_results.h"
#include "suite/keyboard.h"
#include "suite/numbers.h"
#include "suite/screen.h"
#include "suite/text.h"

namespace ridu2 {

namespace {
// layOut adds 4 to this width, so the widest box still leaves two screen columns over.
constexpr int kMaxContentWidth = Screen::kColumns - 6;  // frame and a blank each side, one column spare
// The frame height is the rows plus 4, so a body within this limit always fits the screen.
constexpr int kMaxBodyRows = Screen::kRows - 4;         // frame, blank row and button row
constexpr size_t kMaxListRows = 15;
constexpr size_t kFieldLimit = 255;  // a whole path
constexpr int kButtonGap = 3;

// rfind with position 0 can match only at the start of the line, so "( )" further in does not make
// an option.
bool isOptionLine(const std::string& line) { return line.rfind("( )", 0) == 0; }
bool isFieldLine(const std::string& line) { return !line.empty() && line[0] == '{' && line.find('}') != std::string::npos; }
bool isListLine(const std::string& line) { return line.size() > 1 && line[0] == '|' && line.find('|', 1) != std::string::npos; }
int width(const std::string& s) { return static_cast<int>(s.size()); }
}  // namespace

// The order is fixed: layOut measures the rows, labels and buttons that parse has collected, and
// reads the placement from look_.
DialogForm::DialogForm(const std::vector<std::string>& lines, const std::vector<std::string>& answers,
                       const std::vector<std::string>& list, const DialogLook& look, int cursorRow,
                       int cursorColumn)
    : look_(look) {
  parse(lines, answers, list);
  layOut(cursorRow, cursorColumn);
}

// A line and its answer share one index, and fields, options and the list keep that index for
// writeAnswers. Rows say what is drawn and stops what can take the focus; both refer to fields and
// options by position, so a row can be removed without upsetting the stops.
void DialogForm::parse(const std::vector<std::string>& lines, const std::vector<std::string>& answers,
                       const std::vector<std::string>& list) {
  auto line = [&](size_t i) { return i < lines.size() ? lines[i] : std::string(); };
  auto answer = [&](size_t i) { return i < answers.size() ? answers[i] : std::string(); };
  title_ = line(0);
  okButton_ = trim(line(1));
  cancelButton_ = trim(line(2));
  // One entry for each line, even those that stay empty, so that a Text row can use its line
  // number as index.
  texts_.assign(lines.size(), {});
  for (size_t i = 3; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    if (isFieldLine(l)) {
      addField(i, l, answer(i));
    } else if (isOptionLine(l)) {
      // The first marked option wins and later marks are ignored. options_.size() is the index
      // this option is about to get, so it must be read before the push below.
      if (!chosen_ && answer(i).find(kOptionMark) != std::string::npos) chosen_ = options_.size();
      rows_.push_back({RowKind::Option, options_.size()});
      stops_.push_back({StopKind::Option, options_.size()});
      options_.push_back({i, l.substr(3)});
    } else if (isListLine(l) && !list_) {
      texts_[i] = trimLeft(l.substr(l.find('|', 1) + 1));
      listLine_ = i;
      // Element 0 of `list` is not an entry. The size test avoids stepping past the end of an
      // empty vector; empty entries are dropped only at the end of the list, not between others.
      std::vector<std::string> entries(list.size() > 1 ? list.begin() + 1 : list.end(), list.end());
      while (!entries.empty() && entries.back().empty()) entries.pop_back();
      // The height of 1 is provisional, because the rows of the lines still to come decide how
      // much room is left.
      list_.emplace(std::move(entries), 1);
      rows_.push_back({RowKind::ListPrompt, i});
      rows_.push_back({RowKind::ListLine, 0});
      stops_.push_back({StopKind::List, 0});
    } else {
      // A leading backslash marks text that is shown as it stands.
      texts_[i] = !l.empty() && l[0] == '\\' ? l.substr(1) : l;
      rows_.push_back({RowKind::Text, i});
    }
  }
  if (list_) sizeList();
  // Keeps the frame no taller than the screen, which layOut relies on: its clamps need an upper
  // bound of at least 1.
  if (rows_.size() > size_t(kMaxBodyRows)) rows_.resize(kMaxBodyRows);
  if (!okButton_.empty()) stops_.push_back({StopKind::Ok, 0});
  if (!cancelButton_.empty()) stops_.push_back({StopKind::Cancel, 0});
  // There must be one stop at least, since focused() indexes stops_ and move() divides by its
  // size. A dialog without buttons or controls can thus still be ended with Enter.
  if (stops_.empty()) stops_.push_back({StopKind::Ok, 0});

  // The first field or the list starts with the focus, else the chosen option.
  auto first = std::find_if(stops_.begin(), stops_.end(),
                            [](const Stop& s) { return s.kind == StopKind::Field || s.kind == StopKind::List; });
  if (first == stops_.end() && !options_.empty())
    first = std::find_if(stops_.begin(), stops_.end(), [&](const Stop& s) {
      return s.kind == StopKind::Option && s.index == chosen_.value_or(0);
    });
  // When neither a field, the list nor an option was found, the focus goes to the first stop,
  // which is then a button.
  focus_ = first == stops_.end() ? 0 : static_cast<size_t>(first - stops_.begin());
}

// For "{20} Name" the closing brace is at 3, the digits between give a window of 20 columns, and
// "Name" is the label. Widths outside 1 to kMaxContentWidth are clamped.
void DialogForm::addField(size_t line, const std::string& text, std::string start) {
  size_t close = text.find('}');
  auto shown = static_cast<size_t>(std::clamp(leadingNumber(text.substr(1, close - 1)), 1.0, double(kMaxContentWidth)));
  std::string label = trimLeft(text.substr(close + 1));
  // Label, one blank and window together stay within kMaxContentWidth; a window of full width
  // leaves no room for a label.
  label = cut(label, shown + 1 < size_t(kMaxContentWidth) ? kMaxContentWidth - shown - 1 : 0);
  if (start.empty()) {
    // The text line above the field (blank lines between skipped) is its
    // starting text, shown inside the field instead of on its own row.
    auto above = rows_.rbegin();
    while (above != rows_.rend() && above->kind == RowKind::Text && trim(texts_[above->index]).empty()) ++above;
    // Any other kind of row directly above ends the search, and the field starts empty. An answer
    // that was given leaves the text above on its own row.
    if (above != rows_.rend() && above->kind == RowKind::Text) {
      start = trim(texts_[above->index]);
      // The base of a reverse iterator points one element further on, so it takes the next one's
      // base to erase the row `above` stands for.
      rows_.erase(std::next(above).base());
    }
  }
  rows_.push_back({RowKind::Field, fields_.size()});
  stops_.push_back({StopKind::Field, fields_.size()});
  fields_.push_back({line, label, TextField(shown, kFieldLimit, start)});
}

// The list gets as many rows as it has lines, up to 15 and to what the screen
// leaves beside the other rows; its one placeholder row becomes those rows.
void DialogForm::sizeList() {
  // Counts all rows but the placeholder. With 40 lines and room for 10 rows beside the others, the
  // height is min(40, 15) = 15, clamped to 10.
  auto others = static_cast<int>(rows_.size()) - 1;
  size_t height = std::clamp<size_t>(std::min<size_t>(list_->lines().size(), kMaxListRows), 1,
                                     static_cast<size_t>(std::max(kMaxBodyRows - others, 1)));
  // Copied out first, because emplace destroys the old list and the lines it owns.
  std::vector<std::string> entries = list_->lines();
  list_.emplace(std::move(entries), height);
  auto at = std::find_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.kind == RowKind::ListLine; });
  at = rows_.erase(at);
  // Each insertion goes in front of the one before, so counting down from height - 1 leaves the
  // rows numbered 0, 1, 2 from the top.
  for (size_t k = 0; k < height; ++k) at = rows_.insert(at, {RowKind::ListLine, height - 1 - k});
}

int DialogForm::contentWidth() const {
  int w = std::max(width(title_) + 2, width(buttonsText()));
  for (const Row& r : rows_) {
    switch (r.kind) {
      case RowKind::Text:
      case RowKind::ListPrompt: w = std::max(w, width(texts_[r.index])); break;
      case RowKind::Field: {
        const Field& f = fields_[r.index];
        w = std::max(w, width(f.label) + (f.label.empty() ? 0 : 1) + static_cast<int>(f.text.width()));
        break;
      }
      // The "(", the mark and the ")" take 3 columns, and one more is kept spare.
      case RowKind::Option: w = std::max(w, 4 + width(options_[r.index].text)); break;
      case RowKind::ListLine:
        // The 2 columns are a blank and the scroll mark that drawRow puts at the right edge.
        for (const std::string& l : list_->lines()) w = std::max(w, width(l) + 2);
        break;
    }
  }
  return std::min(w, kMaxContentWidth);
}

void DialogForm::layOut(int cursorRow, int cursorColumn) {
  // The 4 columns are the frame and one blank on each side; drawRow takes the same 4 off again.
  frame_.width = contentWidth() + 4;
  frame_.height = static_cast<int>(rows_.size()) + 4;
  // The largest 1-based positions at which the box still ends on the screen. With a cursor near
  // the lower right corner the box moves up and left until it fits.
  int lastTop = Screen::kRows - frame_.height + 1, lastLeft = Screen::kColumns - frame_.width + 1;
  int centredTop = (Screen::kRows - frame_.height) / 2 + 1, centredLeft = (Screen::kColumns - frame_.width) / 2 + 1;
  if (look_.placement < 0) {
    frame_.top = std::clamp(cursorRow, 1, lastTop);
    frame_.left = std::clamp(cursorColumn, 1, lastLeft);
  } else {
    // A positive placement fixes only the row; the column stays centred.
    frame_.top = look_.placement > 0 ? std::clamp(look_.placement, 1, lastTop) : centredTop;
    frame_.left = centredLeft;
  }
}

bool DialogForm::hasFocus(StopKind kind, size_t index) const {
  return focused().kind == kind && focused().index == index;
}

void DialogForm::move(int step) {
  auto n = static_cast<int>(stops_.size());
  // The added n keeps the result from being negative: from stop 0 of 4, a step of -1 gives -1,
  // then 3.
  focus_ = static_cast<size_t>(((static_cast<int>(focus_) + step) % n + n) % n);
}

void DialogForm::moveByGroup(int step) {
  // The options are one group: Tab leaves it, the arrow keys move inside it.
  bool fromOption = focused().kind == StopKind::Option;
  // The count ends the loop when all stops are options; after a full round the focus is back where
  // it began. Coming from outside the group, the first option reached gets the focus, whether
  // chosen or not.
  for (size_t tries = 0; tries < stops_.size(); ++tries) {
    move(step);
    if (!fromOption || focused().kind != StopKind::Option) return;
  }
}

// Escape and Tab are taken before the focused control sees the key. A result of 0 keeps the dialog
// open, and `alert` is raised only for Refused, so an Ignored key passes without notice.
DialogForm::KeyOutcome DialogForm::onKey(const std::string& key) {
  if (key == key::kEscape) return {kDialogEscape, false};
  if (key == key::kTab || key == key::kShiftTab) return moveByGroup(key == key::kTab ? 1 : -1), KeyOutcome{};
  bool enter = key == key::kEnter, space = key == " ";
  bool back = key == key::kUp || key == key::kLeft, forward = key == key::kDown || key == key::kRight;
  const Stop stop = focused();
  switch (stop.kind) {
    case StopKind::Field:
      if (enter) return {kDialogOk, false};
      // Left and Right go on to the field to move its cursor, and a space is typed like other
      // characters. In a list it is the other way round: Up and Down work the list, Left and Right
      // move the focus.
      if (key == key::kUp || key == key::kDown) return move(key == key::kUp ? -1 : 1), KeyOutcome{};
      return {0, fields_[stop.index].text.onKey(key) == KeyUse::Refused};
    case StopKind::List:
      if (enter || space) return {kDialogOk, false};
      if (key == key::kLeft || key == key::kRight) return move(key == key::kLeft ? -1 : 1), KeyOutcome{};
      return {0, list_->onKey(key) == KeyUse::Refused};
    case StopKind::Option:
      // Arrow keys move the focus between options without choosing; only Space and Enter change
      // chosen_.
      if (enter || space) chosen_ = stop.index;
      if (enter) return {kDialogOk, false};
      break;
    case StopKind::Ok:
      if (enter || space) return {kDialogOk, false};
      break;
    case StopKind::Cancel:
      if (enter || space) return {kDialogCancel, false};
      break;
  }
  // Reached by options and buttons only, as the field and list cases return on every path.
  if (back || forward) move(back ? -1 : 1);
  return {};
}

std::string DialogForm::buttonsText() const {
  // With one button missing there is no gap either, so the other is centred by its own width.
  if (okButton_.empty() || cancelButton_.empty()) return okButton_ + cancelButton_;
  return okButton_ + std::string(kButtonGap, ' ') + cancelButton_;
}

void DialogForm::draw(Screen& screen) const {
  look_.body.apply(screen);
  drawBox(screen, frame_, title_, BoxLine::Double);
  for (size_t i = 0; i < rows_.size(); ++i) drawRow(screen, frame_.top + 1 + static_cast<int>(i), rows_[i]);
  drawButtons(screen);
  // Hidden first and shown again only for a focused field, so the cursor does not linger when the
  // focus moves to another control.
  screen.setCursorVisible(false);
  for (size_t i = 0; i < rows_.size(); ++i) {
    if (rows_[i].kind != RowKind::Field || !hasFocus(StopKind::Field, rows_[i].index)) continue;
    const Field& f = fields_[rows_[i].index];
    // Must match the column drawRow gives the window: the label and one blank, or nothing without
    // a label.
    int column = frame_.left + 2 + width(f.label) + (f.label.empty() ? 0 : 1);
    screen.locate(frame_.top + 1 + static_cast<int>(i), column + static_cast<int>(f.text.cursorColumn()));
    screen.setCursorVisible(true);
  }
}

void DialogForm::drawRow(Screen& screen, int row, const Row& what) const {
  const int left = frame_.left + 2, w = frame_.width - 4;
  auto fit = [&](const std::string& s, int columns) { return fitWidth(s, static_cast<size_t>(std::max(columns, 0))); };
  // Set again for each row, because the row before may have left the field or focus colours on.
  look_.body.apply(screen);
  switch (what.kind) {
    case RowKind::Text:
    case RowKind::ListPrompt: screen.printAt(row, left, fit(texts_[what.index], w)); break;
    case RowKind::Field: {
      const Field& f = fields_[what.index];
      int column = left;
      if (!f.label.empty()) {
        screen.printAt(row, column, f.label + " ");
        column += width(f.label) + 1;
      }
      look_.field.apply(screen);
      screen.printAt(row, column, fit(f.text.window(), left + w - column));
      break;
    }
    case RowKind::Option: {
      const Option& o = options_[what.index];
      // An empty chosen_ equals no index, so no option shows the mark until one is chosen.
      std::string shown = std::string("(") + (chosen_ == what.index ? kOptionMark : ' ') + ")" + o.text;
      if (hasFocus(StopKind::Option, what.index)) look_.focus.apply(screen);
      screen.printAt(row, left, cut(shown, static_cast<size_t>(w)));
      break;
    }
    case RowKind::ListLine: {
      size_t entry = list_->top() + what.index;
      // Fails only for an empty list, which still has one row.
      if (entry < list_->lines().size()) {
        // The selected line keeps the field colours while the focus is elsewhere, so the choice
        // stays visible.
        if (entry == list_->selected()) (hasFocus(StopKind::List) ? look_.focus : look_.field).apply(screen);
        screen.printAt(row, left, fit(list_->lines()[entry], w - 2));
        look_.body.apply(screen);
      }
      // The first row tells of lines above, the last of lines below. With 40 lines, 15 rows and
      // top 5 both marks show, since 5 + 15 < 40. Otherwise a blank overwrites an older mark.
      bool more = what.index == 0 ? list_->top() > 0
                                  : what.index + 1 == list_->height() && list_->top() + list_->height() < list_->lines().size();
      screen.printAt(row, left + w - 1, more ? (what.index == 0 ? "\x18" : "\x19") : " ");
      break;
    }
  }
}

void DialogForm::drawButtons(Screen& screen) const {
  const int row = frame_.bottom() - 1;
  std::string all = buttonsText();
  // Centred over the text of both buttons with their gap: in a frame 30 wide, "OK" and "Cancel"
  // take 11 columns and start 9 from the left edge.
  int column = frame_.left + (frame_.width - width(all)) / 2;
  auto button = [&](const std::string& text, StopKind kind) {
    if (text.empty()) return;
    (hasFocus(kind) ? look_.focus : look_.body).apply(screen);
    screen.printAt(row, column, text);
    column += width(text) + kButtonGap;
  };
  button(okButton_, StopKind::Ok);
  button(cancelButton_, StopKind::Cancel);
  look_.body.apply(screen);
}

void DialogForm::writeAnswers(int result, std::vector<std::string>& answers) const {
  // Grows the answers to one for each dialog line and never shortens them, so the line numbers
  // stored in fields and options are valid indexes.
  size_t size = std::max(answers.size(), texts_.size());
  answers.resize(size);
  // Written whatever the result, so text typed before an Escape is handed back too.
  for (const Field& f : fields_) answers[f.line] = f.text.text();
  // Emptied before the number is stored, since the first option's answer is among them. The number
  // counts from 1: the third option gives "3".
  for (const Option& o : options_) answers[o.line].clear();
  if (!options_.empty())
    answers[options_.front().line] = result == kDialogOk && chosen_ ? std::to_string(*chosen_ + 1) : "0";
  if (list_) answers[listLine_] = result == kDialogOk && !list_->empty() ? list_->lines()[list_->selected()] : "";
}

}  // namespace ridu2
