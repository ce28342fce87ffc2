// The suite's boxed dialogs, pop-up menu, message box and progress frame, and
// the small key routines of the line editor. Each dialog covers part of the
// screen and puts back what it covered when it ends.
#include "suite/dialogs.h"

#include <algorithm>

#include "suite/boxes.h"
#include "suite/dialog_form.h"
#include "suite/errors.h"
#include "suite/numbers.h"
#include "suite/suite.h"
#include "suite/text.h"
#include "suite/text_settings.h"

namespace ridu2 {

namespace {
constexpr int kStatusRow = 22;
constexpr int kEntryRow = 24;
constexpr int kMenuBottomRow = 21;  // pop-up menus sit just above the status line

// Puts back what a dialog covered. A heading clock in it is as old as the
// dialog, so it is drawn anew at once rather than at the next second.
void uncover(Suite& suite, const ScreenSnapshot& covered) {
  covered.restore(suite.screen);
  if (suite.clockShownAt < 0) return;  // no clock shown yet
  suite.clockShownAt = -1;
  TimerTick(suite);
}

constexpr size_t kMessageWidth = 70;
const std::string kHelpLine = "Type the answer, then press <ENTER>; <ESC> cancels";

// An attribute of 0 stands for the display settings, so a caller cannot ask for black on black.
// Attribute 112 is 0 + 16 x 7: foreground 0 on background 7.
DialogLook lookFor(Suite& suite, int placement, int focusAttribute, int bodyAttribute) {
  DialogLook look;
  look.placement = placement;
  look.field = {suite.display(7), suite.display(8)};
  look.body = bodyAttribute ? Colours::fromAttribute(bodyAttribute) : Colours{suite.display(5), suite.display(6)};
  look.focus = focusAttribute ? Colours::fromAttribute(focusAttribute) : look.field;
  // Fields and the focus must stand out from the box whatever the settings say.
  if (look.field == look.body) look.field = look.body.inverse();
  // The focus may have been copied from the field before the field was inverted. If both matched
  // the box, this line inverts the copy too, so they end up alike.
  if (look.focus == look.body) look.focus = look.body.inverse();
  return look;
}

// `text` broken at blanks into lines of at most `width` characters.
std::vector<std::string> wrapped(const std::string& text, size_t width) {
  // With width 3, "aaa bbb" is cut at the blank at index 3 and gives "aaa" and "bbb". The search
  // includes index `width`, so a word that ends exactly at the limit stays whole. A longer word
  // without a blank is cut at the width, so each pass shortens the rest. An empty text gives one
  // empty line.
  std::vector<std::string> lines;
  std::string rest = trim(text);
  while (rest.size() > width) {
    size_t cutAt = rest.rfind(' ', width);
    if (cutAt == std::string::npos || cutAt == 0) cutAt = width;
    lines.push_back(trimRight(rest.substr(0, cutAt)));
    rest = trimLeft(rest.substr(cutAt));
  }
  lines.push_back(rest);
  return lines;
}

// `lower` must be a lower-case letter: 'y' - 'a' + 'A' is 'Y'. Key names longer than one character
// never match.
bool isKey(const std::string& key, char lower) {
  return key.size() == 1 && (key[0] == lower || key[0] == lower - 'a' + 'A');
}
}  // namespace

int RunDialog(Suite& suite, const std::vector<std::string>& lines, std::vector<std::string>& answers,
              const std::vector<std::string>& list, int a, int b, int c) {
  // Taken before the first draw, so that uncover() can put back the screen as the caller left it.
  ScreenSnapshot covered(suite.screen);
  DialogForm form(lines, answers, list, lookFor(suite, a, b, c), suite.screen.row(), suite.screen.column());
  // 0 means the dialog goes on; the three results, 1, 2 and -1, are all different from it and end
  // the loop.
  int result = 0;
  while (result == 0) {
    // Keys given ahead (a script's) change the form before it could be seen:
    // it is drawn for the key that is waited for.
    if (!suite.keyboard || !suite.keyboard->keyGiven()) form.draw(suite.screen);
    DialogForm::KeyOutcome outcome = form.onKey(WaitKey(suite));
    if (outcome.alert) Alert(suite);
    result = outcome.result;
  }
  form.writeAnswers(result, answers);
  uncover(suite, covered);
  return result;
}

OptionAnswer askOption(Suite& suite, const std::vector<std::string>& lines, int preselected, int a, int b, int c) {
  constexpr size_t kFirstBodyLine = 3;
  std::vector<std::string> answers(lines.size());
  size_t firstOption = 0;
  int number = 0;
  for (size_t i = kFirstBodyLine; i < lines.size(); ++i) {
    if (lines[i].rfind("( )", 0) != 0) continue;
    // The increment comes after the comparison, so the next line already sees this option's own
    // number, counted from 1. A `preselected` of 0 or beyond the last option marks nothing.
    if (number++ == 0) firstOption = i;
    if (number == preselected) answers[i] = std::string(1, kOptionMark);
  }
  OptionAnswer answer;
  answer.result = RunDialog(suite, lines, answers, std::vector<std::string>(2), a, b, c);
  // The form leaves the chosen option's number in the first option's answer.
  if (number > 0) answer.option = static_cast<int>(leadingNumber(answers[firstOption]));
  return answer;
}

// Both result settings are emptied first, so on return exactly one of them is filled: the chosen
// number or the "1" for backing out.
void PopupMenu(Suite& suite, const std::vector<std::string>& items) {
  suite.text(setting::kMenuChosen).clear();
  suite.text(setting::kMenuCancelled).clear();
  std::vector<int> offered;
  for (char ch : suite.text(setting::kMenuOffered))
    if (ch >= '1' && ch <= '9' && size_t(ch - '0') < items.size()) offered.push_back(ch - '0');
  // The test is on the setting, not on `offered`: a setting that holds only unusable digits offers
  // nothing and ends as cancelled, instead of falling back to the whole menu.
  if (suite.text(setting::kMenuOffered).empty())
    for (size_t i = 1; i < items.size(); ++i)
      if (!items[i].empty()) offered.push_back(static_cast<int>(i));
  if (offered.empty()) {
    suite.text(setting::kMenuCancelled) = "1";
    return;
  }
  std::vector<std::string> shown;
  size_t widest = 0;
  for (int n : offered) widest = std::max(widest, items[size_t(n)].size());
  // Every item gets the same width and a blank on each side, so the focus colour covers the full
  // inside of the frame: widest + 2 columns within a width of widest + 4.
  for (int n : offered) shown.push_back(" " + fitWidth(items[size_t(n)], widest) + " ");
  auto preselected = std::find(offered.begin(), offered.end(), static_cast<int>(leadingNumber(suite.text(setting::kMenuPreselected))));
  ListBox menu(shown, shown.size(), preselected == offered.end() ? 0 : size_t(preselected - offered.begin()));

  BoxFrame frame;
  frame.width = static_cast<int>(widest) + 4;
  frame.height = static_cast<int>(shown.size()) + 2;
  // A widest item of 16 gives width 20 and left column 31, so columns 31 to 50. Three items give
  // height 5 and top row 17, so the frame ends on row 21.
  frame.left = (Screen::kColumns - frame.width) / 2 + 1;
  frame.top = std::max(1, kMenuBottomRow - frame.height + 1);
  DialogLook look = lookFor(suite, 0, 0, 0);
  ScreenSnapshot covered(suite.screen);
  for (;;) {
    look.body.apply(suite.screen);
    drawBox(suite.screen, frame, {}, BoxLine::Single);
    for (size_t i = 0; i < shown.size() && frame.top + 1 + int(i) < frame.bottom(); ++i) {
      (i == menu.selected() ? look.focus : look.body).apply(suite.screen);
      suite.screen.printAt(frame.top + 1 + static_cast<int>(i), frame.left + 1, shown[i]);
    }
    suite.screen.setCursorVisible(false);
    std::string key = WaitKey(suite);
    if (key == key::kEscape) {
      suite.text(setting::kMenuCancelled) = "1";
      break;
    }
    // A key name longer than one character becomes -1, which matches no item since their numbers
    // start at 1. A digit of an offered item selects and confirms at once, without Enter.
    auto direct = std::find(offered.begin(), offered.end(), key.size() == 1 ? key[0] - '0' : -1);
    if (direct != offered.end()) menu.select(size_t(direct - offered.begin()));
    if (direct != offered.end() || key == key::kEnter || key == " ") {
      suite.text(setting::kMenuChosen) = std::to_string(offered[menu.selected()]);
      break;
    }
    // Other keys go to the list, which may move its selection; the next pass redraws the menu with
    // it.
    if (menu.onKey(key) == KeyUse::Refused) Alert(suite);
  }
  uncover(suite, covered);
}

// Each line gets a leading backslash, so a message that begins like "( )" or "{40}" is shown as
// text and not taken for a control. The form is drawn once and never given the key, so no answer
// is read back.
void ShowMessage(Suite& suite, const std::string& text) {
  std::vector<std::string> lines = {"", "< OK >", "", "\\"};
  for (const std::string& l : wrapped(text, kMessageWidth)) lines.push_back("\\" + l);
  std::vector<std::string> answers;
  ScreenSnapshot covered(suite.screen);
  DialogForm form(lines, answers, {}, lookFor(suite, 0, 0, 0), 1, 1);
  form.draw(suite.screen);
  WaitKey(suite);  // any key acknowledges
  uncover(suite, covered);
}

// Missing geometry entries count as 0 and are raised to the smallest allowed value. Top and left
// are settled first because they limit the size: left 75 with width 10 leaves 80 - 75 + 1 = 6
// columns. Keeping left at 79 or less leaves room for the 2 columns that std::clamp needs as its
// lower bound.
void DrawTitledBox(Suite& suite, const std::vector<int>& geometry, const std::string& title) {
  auto entry = [&](size_t i) { return i < geometry.size() ? geometry[i] : 0; };
  BoxFrame frame;
  frame.top = std::clamp(entry(1), 1, Screen::kRows - 1);
  frame.left = std::clamp(entry(2), 1, Screen::kColumns - 1);
  frame.width = std::clamp(entry(3), 2, Screen::kColumns - frame.left + 1);
  frame.height = std::clamp(entry(4), 2, Screen::kRows - frame.top + 1);
  drawBox(suite.screen, frame, title, entry(5) ? BoxLine::Double : BoxLine::Single);
}

std::string CentredLine(Suite& suite, int row, const std::string& text, int foreground, int background) {
  suite.screen.colour(foreground, background);
  suite.screen.printAt(row, 1, centred(text, Screen::kColumns));
  suite.screen.locate(row, 1);
  return {};
}

// The loop is left only through one of the two answers, so `key` holds "Y" or "N" on return,
// whatever it held before.
void AskContinue(Suite& suite, std::string& key) {
  ScreenSnapshot covered(suite.screen);
  suite.normalColours();
  suite.screen.printAt(kStatusRow, 1, centred("Continue transfer? (Y/N)", Screen::kColumns));
  for (;;) {
    std::string k = WaitKey(suite);
    if (isKey(k, 'y') || k == key::kEnter) {
      key = "Y";
      break;
    }
    if (isKey(k, 'n') || k == key::kEscape) {
      key = "N";
      break;
    }
    Alert(suite);
  }
  uncover(suite, covered);
}

void Alert(Suite& suite) { suite.screen.bell(); }

void ClassifyEditKey(const std::string& key, int& flagA, int& flagB) {
  static const std::string moving[] = {key::kUp, key::kDown, key::kLeft, key::kRight, key::kHome, key::kEnd};
  flagA = key == key::kEnter || key == key::kTab ? 1 : 0;
  flagB = 0;
  for (const std::string& m : moving)
    if (key == m) flagB = 1;
  // F1 gets flag B here too, although HandleSpecialKey also acts on it; the caller decides which
  // of the two sees it.
  for (int n = 1; n <= 10; ++n)
    if (key == key::function(n)) flagB = 1;
}

void EndEntry(Suite& suite) {
  suite.normalColours();
  // Blanks columns 1 to 79; column 80 is not written.
  suite.screen.printAt(kEntryRow, 1, std::string(Screen::kColumns - 1, ' '));
  suite.screen.setCursorVisible(false);
}

void HandleSpecialKey(Suite& suite, const std::string& key) {
  if (key != key::function(1)) return;
  suite.normalColours();
  suite.screen.printAt(kStatusRow, 1, centred(kHelpLine, Screen::kColumns));
}

// The dialogs here take their keys through this function: the refresh comes before the wait, so
// the operator sees what was drawn before being asked for a key.
std::string WaitKey(Suite& suite) {
  if (!suite.keyboard) throw RunTimeError(kIllegalFunctionCall, "no keyboard to read a key from");
  suite.screen.refresh();
  return suite.keyboard->waitKey();
}

}  // namespace ridu2
