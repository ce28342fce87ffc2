// Boxed dialogs and screen framing of the suite library. Keys come from the
// suite's keyboard; drawing goes to its screen.
#pragma once

#include <string>
#include <vector>

#include "suite/dialog_results.h"

namespace ridu2 {

struct Suite;

// A boxed dialog; covers part of the screen and puts it back when it ends.
// `lines`: 0 the title, 1 and 2 the buttons ("< OK >", "< Cancel >"; an empty
// one is left out), then the body lines, one screen row each:
//  - "{40} label": the label and an entry field showing 40 columns that
//    accepts up to 255 characters (a whole path), scrolling sideways. It starts
//    with its answer when that is not empty, else with the text line above it
//    (blank lines between skipped; trimmed; that line is then not shown by
//    itself). Its answer is the typed text;
//  - "( ) text": an option; `kOptionMark` (the bullet that marks the chosen
//    option) in an option's answer preselects it. On return every
//    option's answer is emptied and the first one's holds the number
//    (1 = first option) of the chosen option, "0" when none was chosen or the
//    result is not OK;
//  - "|111| prompt": the prompt and below it a list of `list` (entries 1..n;
//    entry 0 unused, trailing empty entries left out), up to 15 rows on show,
//    scrolling; its answer is the chosen list line, empty unless OK;
//  - "\text": the text after the backslash, shown as it stands;
//  - any other text: shown as it stands.
// Focus starts on the first field or the list, else on the preselected option.
// Tab and Shift-Tab move between the controls and the buttons (the options are
// one group that Tab leaves), so do the arrow keys where the control does not
// use them itself (a field uses Left and Right,
// a list Up and Down, Home, End, PgUp, PgDn and initial letters). Space chooses
// an option; Enter on an option chooses it and gives 1, like Enter on OK, a
// field or the list; Enter or Space on Cancel gives 2; Escape gives -1.
// The four integers: `a` the placement (0 centred on the 80 x 25 screen, -1 the
// top left corner at the cursor, n > 0 the top row n, centred across);
// `b` the colour attribute (foreground + 16 x background) of the control that
// has the focus, 0 for the entry-field colours (display settings 7 and 8);
// `c` the attribute of the box and its text, 0 for the box colours (display
// settings 5 and 6). Entry fields are in the entry-field colours. Fields and
// the focus take the box colours swapped where their own would not stand out
// from the box.
// `answers` grows to `lines.size()` when shorter.
int RunDialog(Suite& suite, const std::vector<std::string>& lines, std::vector<std::string>& answers,
              const std::vector<std::string>& list, int a = 0, int b = 11, int c = 112);

// How an option dialog ended: RunDialog's result and the number of the chosen
// option (1 = the first option line), 0 when none was chosen or the result is
// not OK.
struct OptionAnswer {
  int result = 0;
  int option = 0;
};

// A dialog of `lines` (as for RunDialog, without list or entry fields) whose
// option lines are one group; option `preselected` (1 = the first) starts
// chosen. `a`, `b` and `c` as for RunDialog.
OptionAnswer askOption(Suite& suite, const std::vector<std::string>& lines, int preselected, int a = 0, int b = 11,
                       int c = 112);

// A pop-up menu just above the status line: text setting 73 names the menu
// (not shown), 74 lists the digits of the items offered (entries of `items`,
// 1-based; "12" offers items 1 and 2; empty offers every non-empty item), 75
// the preselected item. Up, Down, Home, End, an initial letter and Enter choose,
// as does the digit of an offered item. The chosen number goes to text setting
// 76; 78 receives "1" when the operator backs out (Escape), else is emptied.
void PopupMenu(Suite& suite, const std::vector<std::string>& items);

// Shows `text` (wrapped at 70 columns) in a box and returns once any key
// acknowledges it; the screen is put back.
void ShowMessage(Suite& suite, const std::string& text);

// A framed box in the current colours with `title` centred on its top line
// and its inside blanked. Geometry entries 1..6: top row, left column, width
// and height (frame included), line style (0 single, else double), not used.
// So 14, 2, 17, 3 frames rows 14 to 16, columns 2 to 18: row 15, columns 3 to
// 17 inside, room for a 13-character count at column 4.
void DrawTitledBox(Suite& suite, const std::vector<int>& geometry, const std::string& title);

// Prints `text` centred in the 80 columns of `row` ((80 - length) / 2 blanks
// before it, the rest after) in the given colours, leaves the cursor at column
// 1 of that row and returns an empty text, so a caller that prints the result
// changes nothing.
std::string CentredLine(Suite& suite, int row, const std::string& text, int foreground, int background);

// The heading: program title (text setting 79) on row 1 in the box colours with
// the clock at its right end, sub-title (80) on row 2 in the normal colours.
// Rows 4 to 25 are left alone.
void DrawTitleScreen(Suite& suite);
// A ruling line on row 3 under the heading.
void DrawScreenExtras(Suite& suite);

// "Continue transfer? (Y/N)" on the status line (row 22), which is put back
// afterwards. `key` receives "Y" (Y, y or Enter) or "N" (N, n or Escape); other
// keys sound the bell and are ignored.
void AskContinue(Suite& suite, std::string& key);

// The terminal bell (nothing headless).
void Alert(Suite& suite);

// Line-editor keys.
// ClassifyEditKey: flag A for a key that confirms the entry (Enter, Tab), flag B
// for a key that moves to another entry (Up, Down, Left, Right, Home, End,
// F1..F10); both 0 for any other key.
void ClassifyEditKey(const std::string& key, int& flagA, int& flagB);
// Ends an entry: blanks the line editor's row (24) in the normal colours and
// hides the cursor.
void EndEntry(Suite& suite);
// Extended keys the caller does not use itself: F1 shows a help line on the
// status line (row 22), which stays until the next message; others are ignored.
void HandleSpecialKey(Suite& suite, const std::string& key);

// Shows the screen and waits for one key from the suite's keyboard.
std::string WaitKey(Suite& suite);

}  // namespace ridu2
