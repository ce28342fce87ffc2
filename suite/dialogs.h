// Boxed dialogs and screen framing of the suite library. Keys come from the
// suite's keyboard; drawing goes to its screen.
#pragma once

#include <string>
#include <vector>

namespace ridu2 {

struct Suite;

// Dialog results.
inline constexpr int kDialogOk = 1;
inline constexpr int kDialogCancel = 2;
inline constexpr int kDialogEscape = -1;

// A boxed dialog. `lines`: 0 the title, 1 and 2 the buttons ("< OK >",
// "< Cancel >"), then the body lines:
//  - "{40} label": an entry field showing 40 columns that accepts a whole path
//    (scrolling); its answer is the typed text; the body line before it, when it
//    is not a field itself, holds the starting text;
//  - "( ) text": an option; the character of code 7 in an option's answer
//    preselects it; on return the first option's answer holds the number
//    (1 = first option) of the chosen option;
//  - "|111| prompt": a list of `list` (entries 1..n; entry 0 unused); its answer
//    is the chosen list line (empty when cancelled);
//  - any other text: shown as it stands.
// Tab and the arrow keys move between the body's controls and the buttons,
// Space or Enter choose; Enter on OK (or on a field or list) gives 1, Cancel
// gives 2, Escape gives -1. `answers` is resized to `lines.size()`.
// The four integers place and colour the dialog (placement row, column,
// colour attribute, flags); 0 means the default.
int RunDialog(Suite& suite, const std::vector<std::string>& lines, std::vector<std::string>& answers,
              const std::vector<std::string>& list, int a = 0, int b = 11, int c = 112, int d = 0);

// A pop-up menu: text setting 73 names the menu, 74 lists the digits of the
// items offered (entries of `items`, 1-based; "12" offers items 1 and 2; empty
// offers all), 75 the preselected item. The chosen number goes to text setting
// 76; 78 receives "1" when the operator backs out (Escape), else stays empty.
void PopupMenu(Suite& suite, const std::vector<std::string>& items);

// Shows `text` in a box and returns once a key acknowledges it.
void ShowMessage(Suite& suite, const std::string& text);

// A box with a title; geometry entries 1..6: top row, left column, bottom row,
// right column (as offsets the suite understands), and two flags.
void DrawTitledBox(Suite& suite, const std::vector<int>& geometry, const std::string& title);

// The text, centred in an 80-column line for `row`, in the given colours; the
// caller prints what is returned at column 1 of that row.
std::string CentredLine(Suite& suite, int row, const std::string& text, int foreground, int background);

// The heading: program title (text setting 79) and sub-title (80).
void DrawTitleScreen(Suite& suite);
void DrawScreenExtras(Suite& suite);

// "Continue transfer? (Y/N)": `key` receives the answer in capitals ("N" stops).
void AskContinue(Suite& suite, std::string& key);

// The terminal bell (nothing headless).
void Alert(Suite& suite);

// Line-editor keys.
// ClassifyEditKey: flag A for a key that confirms the entry (Enter, Tab), flag B
// for a key that moves to another entry (Up, Down, Left, Right, Home, End, F-keys);
// both 0 for any other key.
void ClassifyEditKey(const std::string& key, int& flagA, int& flagB);
// Ends an entry on the line editor's row (normal colours, cursor hidden).
void EndEntry(Suite& suite);
// Extended keys the caller does not use itself (F1 shows the help line).
void HandleSpecialKey(Suite& suite, int& scratch, const std::string& key);

std::string WaitKey(Suite& suite);

}  // namespace ridu2
