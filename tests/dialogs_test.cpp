// The suite's dialogs on the headless screen, driven by key scripts: the list
// dialog, the file-name field, option dialogs, the pop-up menu, the message
// box, the progress frame, the status-line routines and the heading.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "suite/dialogs.h"
#include "suite/errors.h"
#include "suite/suite.h"

namespace ridu2 {
namespace {

// A scripted keyboard that keeps a copy of the screen at every wait for a key,
// so a test can see the dialog while it is open.
class WatchingKeyboard : public Keyboard {
 public:
  // The keyboard keeps a reference to the screen, not a copy, so each picture shows the screen at
  // that moment and the screen must outlive the keyboard. With givesAhead left false, keyGiven()
  // answers false even while script keys remain, and a dialog then draws itself before every key.
  WatchingKeyboard(const Screen& screen, std::string_view script, bool givesAhead = false)
      : screen_(screen), keys_(script, 20), givesAhead_(givesAhead) {}
  struct Cursor {
    int row, column;
    bool visible;
  };
  std::string waitKey() override {
    // The picture is taken before the key is handed out. With "{Down}{Enter}", seen[0] is the
    // dialog as it opened and seen[1] shows the effect of Down; what the last key does is never in
    // seen.
    seen.push_back(screen_.text());
    cursors.push_back({screen_.row(), screen_.column(), screen_.cursorVisible()});
    return keys_.waitKey();
  }
  // Polling takes no picture, so the indexes of seen count waits only.
  std::optional<std::string> pollKey() override { return keys_.pollKey(); }
  // Like a script of its own, when it gives its keys ahead.
  bool keyGiven() const override { return givesAhead_ && keys_.keyGiven(); }
  // Lets a test prove that the dialog took the whole script and did not close early.
  bool spent() const { return keys_.spent(); }
  // Filled together with cursors, so the same index in both belongs to the same wait.
  std::vector<std::string> seen;
  std::vector<Cursor> cursors;

 private:
  const Screen& screen_;
  ScriptedKeyboard keys_;
  bool givesAhead_;
};

// Gives each test its own Suite with known colours. A test calls keys() with a script, runs a
// dialog and then looks at the answers, at the pictures the keyboard kept and at the screen left
// behind.
class DialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    suite.display(1) = 7;  // normal: grey on black
    suite.display(5) = 15, suite.display(6) = 1;  // box: white on blue
    suite.display(7) = 0, suite.display(8) = 7;   // field: black on grey
  }
  // Each call destroys the keyboard before it, along with its pictures, and points the suite at
  // the new one. References into an earlier seen must not be used after that.
  WatchingKeyboard& keys(std::string_view script, bool givesAhead = false) {
    keyboard = std::make_unique<WatchingKeyboard>(suite.screen, script, givesAhead);
    suite.keyboard = keyboard.get();
    return *keyboard;
  }
  // The screen as it was at the last wait for a key.
  std::string lastSeen() const { return keyboard->seen.empty() ? std::string() : keyboard->seen.back(); }
  // Row `row` (from 1) of a screen text.
  static std::string rowOf(const std::string& screen, int row) { return screen.substr(size_t(row - 1) * 81, 80); }
  // When the blanks do not divide evenly, the odd one goes to the right: "Import Menu" has 11
  // characters, so 34 blanks stand before it and 35 after. The text must not be longer than 80, as
  // the subtraction is unsigned.
  static std::string centredText(const std::string& text) {
    std::string out((80 - text.size()) / 2, ' ');
    out += text;
    out.resize(80, ' ');
    return out;
  }
  // The search goes on one character after each match, so overlapping matches count too.
  static int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }

  // Declared before the keyboard, which refers to its screen, so the keyboard is destroyed first.
  Suite suite;
  std::unique_ptr<WatchingKeyboard> keyboard;
};

// --- list dialog --------------------------------------------------------------

const std::vector<std::string> kChooserLines = {" Import Choices ", "< OK >", "< Cancel >", "|111| Make a Selection"};
// Choices count from 1 and slot 0 stays empty. The blanks that pad a line belong to it and come
// back in the answer.
const std::vector<std::string> kChoices = {"", "ADIF      ADIF interchange files   ", "CT        CT contest data files    ",
                                           "DXBASE    DXBASE log files         ", "LOGIC     LOGIC table files        "};

TEST_F(DialogsTest, ListDialogAnswersWithTheChosenLine) {
  struct Case {
    const char* script;
    int result;
    std::string answer;
  };
  // Enter on the list or on OK answers with the line selected, whatever control has the focus
  // then. Cancel and Escape leave the answer empty, even after the selection has moved.
  const Case cases[] = {
      {"{Enter}", kDialogOk, kChoices[1]},
      {"{Down}{Down}{Enter}", kDialogOk, kChoices[3]},
      {"{End}{Enter}", kDialogOk, kChoices[4]},
      {"{End}{Up}{Enter}", kDialogOk, kChoices[3]},
      {"{Down}{Down}{Down}{Down}{Down}{Enter}", kDialogOk, kChoices[4]},  // stops at the last line
      {"l{Enter}", kDialogOk, kChoices[4]},                                // initial letter
      {"{Down} ", kDialogOk, kChoices[2]},                                 // Space chooses too
      {"{Down}{Tab}{Enter}", kDialogOk, kChoices[2]},                      // the OK button
      {"{Down}{Tab}{Tab}{Enter}", kDialogCancel, ""},
      {"{Down}{Right}{Right} ", kDialogCancel, ""},
      {"{Down}{Esc}", kDialogEscape, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    keys(c.script);
    // There is one answer for each dialog line. The list belongs to the line at index 3, so its
    // choice arrives in answers[3].
    std::vector<std::string> answers(4);
    EXPECT_EQ(RunDialog(suite, kChooserLines, answers, kChoices, 0, 11, 112), c.result);
    EXPECT_EQ(answers[3], c.answer);
    EXPECT_TRUE(keyboard->spent());
  }
}

TEST_F(DialogsTest, ListDialogShowsItsBoxAndPutsTheScreenBack) {
  // A row of x lies where the box opens. On an empty screen, a dialog that only blanked its area
  // would pass as one that restores it.
  suite.screen.printAt(12, 1, std::string(80, 'x'));
  std::string before = suite.screen.text();
  keys("{Down}{Enter}");
  std::vector<std::string> answers(4);
  RunDialog(suite, kChooserLines, answers, kChoices);
  const std::string& open = keyboard->seen.front();
  EXPECT_EQ(count(open, " Import Choices "), 1);
  EXPECT_EQ(count(open, "Make a Selection"), 1);
  EXPECT_EQ(count(open, "< OK >   < Cancel >"), 1);
  for (size_t i = 1; i < kChoices.size(); ++i) EXPECT_EQ(count(open, kChoices[i]), 1) << i;
  EXPECT_NE(open.find('\xC9'), std::string::npos);  // the double frame
  EXPECT_EQ(suite.screen.text(), before);
}

// Keys given ahead move the list unseen; the dialog is drawn, as those keys
// left it, for the key that is waited for, and the screen is put back.
TEST_F(DialogsTest, ListDialogIsDrawnForTheKeyWaitedFor) {
  suite.screen.printAt(12, 1, std::string(80, 'x'));
  const std::string before = suite.screen.text();
  // Two keys are given ahead, but there are three waits: once the script is spent, the keyboard
  // answers the third with Enter. Before the first two waits keyGiven() is true and nothing is
  // drawn; before the third it is false and the box appears, with the selection already two lines
  // down.
  keys("{Down}{Down}", true);
  std::vector<std::string> answers(4);
  EXPECT_EQ(RunDialog(suite, kChooserLines, answers, kChoices), kDialogOk);  // Enter when the script is spent
  EXPECT_EQ(answers[3], kChoices[3]);
  ASSERT_EQ(keyboard->seen.size(), 3u);
  EXPECT_EQ(keyboard->seen[0], before);
  EXPECT_EQ(keyboard->seen[1], before);
  const std::string& shown = keyboard->seen[2];
  EXPECT_EQ(count(shown, " Import Choices "), 1);
  for (size_t i = 1; i < kChoices.size(); ++i) EXPECT_EQ(count(shown, kChoices[i]), 1) << i;
  EXPECT_EQ(suite.screen.text(), before);
}

TEST_F(DialogsTest, LongListScrollsAndReturnsLinesBeyondTheFirstPage) {
  std::vector<std::string> list(1);
  for (int i = 1; i <= 50; ++i) list.push_back("Choice " + std::to_string(i));
  // The empty slots must not count as choices: End has to land on Choice 50, so that Up gives
  // Choice 49.
  list.resize(61);  // a larger table with empty slots at the end
  keys("{End}{Up}{Enter}");
  std::vector<std::string> answers(4);
  EXPECT_EQ(RunDialog(suite, kChooserLines, answers, list), kDialogOk);
  EXPECT_EQ(answers[3], "Choice 49");
  const std::string& first = keyboard->seen.front();
  // The blank after the 1 keeps Choice 10 to Choice 19 from matching.
  EXPECT_NE(first.find("Choice 1 "), std::string::npos);
  EXPECT_EQ(first.find("Choice 50"), std::string::npos);
  EXPECT_NE(first.find('\x19'), std::string::npos);  // more below
  // The second wait comes after End, so this picture shows the last page.
  const std::string& atEnd = keyboard->seen[1];
  EXPECT_NE(atEnd.find("Choice 50"), std::string::npos);
  EXPECT_EQ(atEnd.find("Choice 1 "), std::string::npos);
  EXPECT_NE(atEnd.find('\x18'), std::string::npos);  // more above
  EXPECT_EQ(atEnd.find('\x19'), std::string::npos);
}

TEST_F(DialogsTest, EmptyListAnswersWithEmptyText) {
  keys("{Enter}");
  // The old text shows that the answer is really written and not just left alone when there is
  // nothing to choose.
  std::vector<std::string> answers(4, "old");
  EXPECT_EQ(RunDialog(suite, kChooserLines, answers, {"", ""}), kDialogOk);
  EXPECT_EQ(answers[3], "");
}

// --- file-name dialog ---------------------------------------------------------

std::vector<std::string> fileNameLines(const std::string& defaultName) {
  // The field is the line at index 6, so its text comes back in answers[6]. {40} sets its width on
  // the screen, and the default name is taken from the line at index 4.
  return {" File Name Entry ", "< OK >", "< Cancel >", " ", defaultName, " ", "{40} Enter ADIF file name"};
}

TEST_F(DialogsTest, FileNameFieldStartsWithTheDefaultName) {
  keys("{Enter}");
  std::vector<std::string> answers(7);
  EXPECT_EQ(RunDialog(suite, fileNameLines("LOG.ADI"), answers, {"", ""}), kDialogOk);
  EXPECT_EQ(answers[6], "LOG.ADI");
  const std::string& open = lastSeen();
  EXPECT_EQ(count(open, "LOG.ADI"), 1);  // inside the field, not a second time above it
  // The seven characters of the name and 33 blanks make up the 40 columns of the field.
  EXPECT_EQ(count(open, "Enter ADIF file name LOG.ADI" + std::string(33, ' ')), 1);
}

TEST_F(DialogsTest, FileNameFieldEditing) {
  std::string path = "/home/operator/logs/contests/2024/field-day/station-one/big-log.adi";
  // Filled up to 70 characters, so the text is longer than the 40 columns shown and has to scroll
  // while it is typed.
  path += std::string(70 - path.size(), 'Q');
  struct Case {
    std::string defaultName, script;
    int result;
    std::string answer;
  };
  // Tab and Down lead from the field to OK, then Cancel, and Tab goes on to the field again, where
  // typing once more replaces the whole text. Unlike the list dialog, Cancel and Escape leave the
  // field's text in the answer, so a caller has to go by the result. Seven backspaces empty
  // LOG.ADI before the long path is typed.
  const Case cases[] = {
      {" ", "abc{Enter}", kDialogOk, "abc"},
      {"LOG.ADI", "{BS}{BS}{BS}TXT{Enter}", kDialogOk, "LOG.TXT"},
      {"LOG.ADI", "{Home}{Del}{Del}{Del}X{Enter}", kDialogOk, "X.ADI"},
      {"LOG.ADI", "{Left}{Left}{Left}{Left}2{End}!{Enter}", kDialogOk, "LOG2.ADI!"},
      {"LOG.ADI", "{Home}{BS}{Enter}", kDialogOk, "LOG.ADI"},
      {"", "{BS}{BS}{BS}{BS}{BS}{BS}{BS}" + path + "{Enter}", kDialogOk, path},
      {"LOG.ADI", "{Tab}{Enter}", kDialogOk, "LOG.ADI"},
      {"LOG.ADI", "{Down}{Down}{Enter}", kDialogCancel, "LOG.ADI"},
      {"LOG.ADI", "x{Esc}", kDialogEscape, "x"},
      {"LOG.ADI", "new.adi{Enter}", kDialogOk, "new.adi"},  // typing replaces the starting text
      {"LOG.ADI", "{End}.OLD{Enter}", kDialogOk, "LOG.ADI.OLD"},  // unless an editing key came first
      {"LOG.ADI", "{Tab}{Tab}{Tab}x{Enter}", kDialogOk, "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    keys(c.script);
    std::vector<std::string> answers(7);
    // An empty name in a case stands for LOG.ADI, while a single blank is passed on and gives an
    // empty field.
    auto lines = fileNameLines(c.defaultName.empty() ? "LOG.ADI" : c.defaultName);
    EXPECT_EQ(RunDialog(suite, lines, answers, {"", ""}), c.result);
    EXPECT_EQ(answers[6], c.answer);
  }
}

TEST_F(DialogsTest, LongPathScrollsThroughTheFortyColumns) {
  std::string path(30, 'a');
  path += std::string(30, 'b') + "0123456789";  // 70 characters
  keys(" " + path + "{Home}{Enter}");  // a blank first: the field starts empty
  std::vector<std::string> answers(7);
  RunDialog(suite, fileNameLines(" "), answers, {"", ""});
  EXPECT_EQ(answers[6], " " + path);
  // After the last character: the field shows its last 39 characters and the cursor after them.
  const std::string& typed = keyboard->seen[keyboard->seen.size() - 2];
  // One of the 40 columns is needed for the cursor, which leaves 39 for text: the ten digits and
  // 29 of the b's. That is why no a may be visible.
  std::string tail = path.substr(path.size() - 39);
  EXPECT_EQ(count(typed, "Enter ADIF file name " + tail + " "), 1);
  EXPECT_EQ(typed.find("aaaa"), std::string::npos);
  // Home scrolls back to the start.
  EXPECT_EQ(count(lastSeen(), "Enter ADIF file name " + (" " + path).substr(0, 40)), 1);
}

TEST_F(DialogsTest, FieldTakesItsAnswerBeforeTheLineAbove) {
  keys("{Enter}");
  std::vector<std::string> answers(7);
  // An answer filled in by the caller goes before the default name. The line with LOG.ADI is then
  // not used up by the field and is shown as ordinary text.
  answers[6] = "OTHER.ADI";
  RunDialog(suite, fileNameLines("LOG.ADI"), answers, {"", ""});
  EXPECT_EQ(answers[6], "OTHER.ADI");
  EXPECT_EQ(count(lastSeen(), "LOG.ADI"), 1);  // the line above is plain text then
}

TEST_F(DialogsTest, FieldShowsTheCursorAtTheEditPosition) {
  // Three keys give three cursor positions: at the end of the name when the dialog opens, at its
  // start after Home, and on the OK button after Tab.
  keys("{Home}{Tab}{Enter}");
  std::vector<std::string> answers(7);
  RunDialog(suite, fileNameLines("LOG.ADI"), answers, {"", ""});
  ASSERT_EQ(keyboard->cursors.size(), 3u);
  const auto& atEnd = keyboard->cursors[0];
  const auto& atHome = keyboard->cursors[1];
  std::string row = rowOf(keyboard->seen[0], atEnd.row);
  // "Enter ADIF file name " is 21 characters long. The result counts from 0 and screen columns
  // from 1, hence the + 1 below; the 7 is the length of LOG.ADI.
  size_t value = row.find("Enter ADIF file name LOG.ADI") + 21;  // from 0
  EXPECT_TRUE(atEnd.visible);
  EXPECT_EQ(atEnd.column, int(value) + 1 + 7);
  EXPECT_EQ(atHome.row, atEnd.row);
  EXPECT_EQ(atHome.column, int(value) + 1);
  EXPECT_FALSE(keyboard->cursors[2].visible);  // on the OK button
}

// --- option dialogs -----------------------------------------------------------

const std::vector<std::string> kStateLines = {
    " US State Option ", "< OK >", "< Cancel >", " ", "Here you may choose how you want to",
    "handle a US State if identified.   ", " ", "( ) Add to the QTH field", "( ) Append to the end of the report",
    "( ) Don't do anything"};

TEST_F(DialogsTest, OptionDialogReturnsTheChosenNumberInTheFirstOption) {
  struct Case {
    const char* script;
    int result;
    std::string first;
  };
  // Focus and choice are separate: Up and Down only move the focus, Space chooses the focused
  // option, and Enter on an option chooses it and closes the dialog. In "{Up} {Down}{Enter}" Space
  // chooses 2, but Enter then falls on option 3 and the answer is 3. With Tab in place of Down,
  // Enter falls on OK and 2 stands.
  const Case cases[] = {
      {"{Enter}", kDialogOk, "3"},           // the preselected option
      {"{Up}{Up}{Enter}", kDialogOk, "1"},   // Enter chooses the focused option
      {"{Up} {Down}{Enter}", kDialogOk, "3"},
      {"{Up} {Tab}{Enter}", kDialogOk, "2"}, // Space chooses, OK confirms
      {"{Up} {Down}{Down}{Enter}", kDialogOk, "2"},  // Down from the last option reaches OK
      {"{Up} {Tab}{Tab}{Tab}{Enter}", kDialogOk, "1"},  // Tab from Cancel comes back to the first option
      {"{Up} {Tab}{Tab}{Enter}", kDialogCancel, "0"},
      {"{Up} {Esc}", kDialogEscape, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    keys(c.script);
    std::vector<std::string> answers(10);
    // The mark goes in under the line of the option, here the third, but the number of the chosen
    // one comes out under the first option, in answers[7]. The other option answers are emptied,
    // so the mark has to be set again before each run.
    answers[9] = "\x07";
    EXPECT_EQ(RunDialog(suite, kStateLines, answers, {"", ""}, 0, 11, 112), c.result);
    EXPECT_EQ(answers[7], c.first);
    EXPECT_EQ(answers[8], "");
    EXPECT_EQ(answers[9], "");
  }
}

TEST_F(DialogsTest, OptionDialogMarksThePreselectedOption) {
  // Up twice goes from option 3 to option 1, and Space moves the mark there. The last picture is
  // taken at the wait for Enter and so shows the mark in its new place.
  keys("{Up}{Up} {Enter}");
  std::vector<std::string> answers(10);
  answers[9] = "\x07";
  RunDialog(suite, kStateLines, answers, {"", ""});
  EXPECT_EQ(count(keyboard->seen.front(), "(\x07) Don't do anything"), 1);
  EXPECT_EQ(count(keyboard->seen.front(), "( ) Add to the QTH field"), 1);
  EXPECT_EQ(count(keyboard->seen.back(), "(\x07) Add to the QTH field"), 1);
  EXPECT_EQ(count(keyboard->seen.back(), "( ) Don't do anything"), 1);
  EXPECT_EQ(count(keyboard->seen.front(), "Here you may choose how you want to"), 1);
}

TEST_F(DialogsTest, OptionDialogWithoutPreselectionChoosesNothingOnOk) {
  // Enter while an option has the focus would choose that option, so the focus has to leave the
  // options first to get the answer 0.
  keys("{Tab}{Enter}");  // Tab leaves the options for OK
  std::vector<std::string> answers(10);
  EXPECT_EQ(RunDialog(suite, kStateLines, answers, {"", ""}), kDialogOk);
  EXPECT_EQ(answers[7], "0");
}

TEST_F(DialogsTest, AskOptionPreselectsAndReturnsTheChosenOption) {
  struct Case {
    const char* script;
    int preselected;
    OptionAnswer answer;
  };
  // Options count from 1, and 0 means none, both for the preselection and in the answer. Cancel
  // and Escape answer 0 even when an option was preselected or chosen with Space.
  const Case cases[] = {
      {"{Enter}", 3, {kDialogOk, 3}},
      {"{Enter}", 1, {kDialogOk, 1}},
      {"{Up}{Enter}", 3, {kDialogOk, 2}},
      {"{Tab}{Enter}", 0, {kDialogOk, 0}},  // nothing preselected, nothing chosen
      {"{Up} {Tab}{Tab}{Enter}", 3, {kDialogCancel, 0}},
      {"{Esc}", 2, {kDialogEscape, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.script) + " from " + std::to_string(c.preselected));
    keys(c.script);
    const OptionAnswer answer = askOption(suite, kStateLines, c.preselected);
    EXPECT_EQ(answer.result, c.answer.result);
    EXPECT_EQ(answer.option, c.answer.option);
  }
  keys("{Enter}");
  askOption(suite, kStateLines, 2);
  EXPECT_EQ(count(keyboard->seen.back(), std::string("(") + kOptionMark + ") Append to the end of the report"), 1);
}

TEST_F(DialogsTest, HourWarningOpensAtTheCursor) {
  std::vector<std::string> lines = {" WARNING ", "< Ok >", "< Cancel >", " ", "\\CT 9.?? BIN files can record",
                                    "\\the hour different between  ", "\\versions and computers.     ",
                                    "\\Check the time of the first ", "\\QSO displayed and adjust    ",
                                    "\\hour below if necessary.    ", " "};
  for (const char* o : {"Subtract 4 hours       ", "Subtract 3 hours       ", "Subtract 2 hours       ",
                        "Subtract 1 hour        ", "Leave the time alone   ", "Add 1 hour             ",
                        "Add 2 hours            ", "Add 3 hours            ", "Add 4 hours            "})
    lines.push_back(std::string("( ) ") + o);
  // Eleven lines of heading, buttons and text come before the nine options, so the first option
  // has index 11.
  ASSERT_EQ(lines.size(), 20u);
  // Row 3 and column 45 are where the corner of the box is expected below; counted from 0 within
  // the row, that is index 44.
  suite.screen.locate(3, 45);
  keys("{Down}{Enter}");
  std::vector<std::string> answers(20);
  // Index 15 is the fifth option, "Leave the time alone". Down moves on to the sixth and Enter
  // chooses it, so answers[11] holds 6.
  answers[15] = "\x07";
  EXPECT_EQ(RunDialog(suite, lines, answers, {"", ""}, -1, 1, 74), kDialogOk);
  EXPECT_EQ(answers[11], "6");
  const std::string& open = keyboard->seen.front();
  EXPECT_EQ(rowOf(open, 3)[44], '\xC9');
  EXPECT_GT(rowOf(open, 3).find(" WARNING "), 44u);
  EXPECT_NE(rowOf(open, 3).find(" WARNING "), std::string::npos);
  EXPECT_EQ(count(open, "CT 9.?? BIN files can record"), 1);
  // The leading backslash of a text line is a mark for the dialog and is not printed.
  EXPECT_EQ(open.find("\\CT"), std::string::npos);
  EXPECT_EQ(count(open, "(\x07) Leave the time alone"), 1);
}

// --- pop-up menu --------------------------------------------------------------

TEST_F(DialogsTest, PopupMenuAnswersInTextSettings) {
  // Slot 0 is empty, so an item's number is its index. Only the items whose digits stand in
  // setting 74 are offered: "12" leaves out Start Import and the rest.
  const std::vector<std::string> items = {"", "CW", "SSB", "Start Import", "Change Output", "Quit"};
  struct Case {
    const char* script;
    std::string preselected, chosen, backedOut;
  };
  // A digit answers at once, while a letter only moves to the item and still needs Enter. Down
  // stops at the last item offered. After Escape the choice is empty and setting 78 holds 1.
  const Case cases[] = {
      {"{Enter}", "", "1", ""},
      {"{Down}{Enter}", "", "2", ""},
      {"{Down}{Down}{Enter}", "", "2", ""},  // only items 1 and 2 are offered
      {"{Enter}", "2", "2", ""},
      {"2", "", "2", ""},
      {"s{Enter}", "", "2", ""},
      {"{Esc}", "", "", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    keys(c.script);
    suite.text(73) = "LOGTC";
    suite.text(74) = "12";
    suite.text(75) = c.preselected;
    // Both results start with old text, so a run that leaves one of them unwritten is noticed.
    suite.text(76) = "old";
    suite.text(78) = "old";
    std::string before = suite.screen.text();
    PopupMenu(suite, items);
    EXPECT_EQ(suite.text(76), c.chosen);
    EXPECT_EQ(suite.text(78), c.backedOut);
    EXPECT_EQ(suite.screen.text(), before);
    EXPECT_TRUE(keyboard->spent());
  }
  const std::string& open = keyboard->seen.front();
  // The shorter item is padded to the width of SSB, which gives CW its second blank on the right.
  EXPECT_EQ(count(open, " CW  "), 1);
  EXPECT_EQ(count(open, " SSB "), 1);
  EXPECT_EQ(open.find("Start Import"), std::string::npos);
}

// --- messages, boxes and lines ------------------------------------------------

TEST_F(DialogsTest, ShowMessageWaitsForAnyKeyAndPutsTheScreenBack) {
  std::string before = suite.screen.text();
  keys("q");
  ShowMessage(suite, "File Named C:\\LOGS\\NOTHERE.ADI Not Found");
  EXPECT_TRUE(keyboard->spent());
  EXPECT_EQ(count(lastSeen(), "File Named C:\\LOGS\\NOTHERE.ADI Not Found"), 1);
  EXPECT_EQ(count(lastSeen(), "< OK >"), 1);
  EXPECT_EQ(suite.screen.text(), before);
}

TEST_F(DialogsTest, ShowMessageWrapsLongTexts) {
  // With the words around it the message has 91 characters, too many for a row. The 70-character
  // name has to stay whole: a break inside it would make the count below 0.
  std::string name(70, 'Z');
  keys("{Enter}");
  ShowMessage(suite, "File Named " + name + " Not Found");
  EXPECT_EQ(count(lastSeen(), "File Named"), 1);
  EXPECT_EQ(count(lastSeen(), name), 1);
  EXPECT_EQ(count(lastSeen(), "Not Found"), 1);
}

TEST_F(DialogsTest, TitledBoxFramesTheProgressCount) {
  suite.boxColours();
  // The box starts at row 14, column 2, and is 17 wide and 3 high, so it covers columns 2-18 and
  // rows 14-16. The title of 11 characters leaves two frame characters on each side between the
  // corners.
  DrawTitledBox(suite, {0, 14, 2, 17, 3, 0, 0}, "TRANSFERRED");
  // The count is 13 characters wide and starts in column 4, which leaves one blank next to the
  // frame on either side.
  suite.screen.printAt(15, 4, "    1,234,567");
  EXPECT_EQ(suite.screen.rowText(14).substr(0, 19), " \xDA\xC4\xC4TRANSFERRED\xC4\xC4\xBF ");
  EXPECT_EQ(suite.screen.rowText(15).substr(0, 19), " \xB3     1,234,567 \xB3 ");
  EXPECT_EQ(suite.screen.rowText(16).substr(0, 19), " \xC0" + std::string(15, '\xC4') + "\xD9 ");
  // 15 and 1 are the box colours that SetUp put into display settings 5 and 6, brought into use by
  // boxColours().
  EXPECT_EQ(suite.screen.cell(14, 2).foreground, 15);
  EXPECT_EQ(suite.screen.cell(15, 10).background, 1);
}

TEST_F(DialogsTest, TitledBoxStaysOnTheScreen) {
  // The box asks for 40 columns from column 70 and 9 rows from row 24. It is cut to end at column
  // 80 and row 25, with its corners still drawn.
  DrawTitledBox(suite, {0, 24, 70, 40, 9, 1}, "");
  EXPECT_EQ(suite.screen.rowText(24)[69], '\xC9');
  EXPECT_EQ(suite.screen.rowText(24)[79], '\xBB');
  EXPECT_EQ(suite.screen.rowText(25)[79], '\xBC');
  DrawTitledBox(suite, {}, "");  // nothing given: a small box at the corner
  EXPECT_EQ(suite.screen.rowText(1)[0], '\xDA');
}

TEST_F(DialogsTest, CentredLinePrintsTheTextCentredAndReturnsNothing) {
  struct Case {
    std::string text;
    size_t before;
  };
  // Blanks before the text are half of what is left, rounded down: 80 - 13 = 67 gives 33 for
  // "Invalid Entry". An empty text blanks the whole row.
  const Case cases[] = {{"Invalid Entry", 33}, {"1 Records Imported", 31}, {"", 80}, {std::string(80, 'x'), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Filled with # first, so any cell the routine does not write would be seen.
    suite.screen.printAt(22, 1, std::string(80, '#'));
    EXPECT_EQ(CentredLine(suite, 22, c.text, 14, 1), "");
    std::string row = suite.screen.rowText(22);
    EXPECT_EQ(row, std::string(c.before, ' ') + c.text + std::string(80 - c.before - c.text.size(), ' '));
    EXPECT_EQ(suite.screen.cell(22, 80).foreground, 14);
    EXPECT_EQ(suite.screen.cell(22, 1).background, 1);
  }
  CentredLine(suite, 22, std::string(90, 'y'), 7, 0);  // cut to the line
  // The ten characters too many are dropped. If they ran on, they would show in row 23, which the
  // next check wants blank.
  EXPECT_EQ(suite.screen.rowText(22), std::string(80, 'y'));
  EXPECT_EQ(suite.screen.rowText(23), std::string(80, ' '));
}

TEST_F(DialogsTest, AskContinueAnswersInCapitals) {
  struct Case {
    const char* script;
    std::string key;
  };
  // Enter counts as Y and Escape as N. Other keys, such as x, F1 or 7, are passed over and the
  // question goes on waiting.
  const Case cases[] = {{"n", "N"}, {"N", "N"}, {"y", "Y"}, {"Y", "Y"}, {"{Enter}", "Y"},
                        {"{Esc}", "N"}, {"x{F1}n", "N"}, {"7y", "Y"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    keys(c.script);
    CentredLine(suite, 22, "Transferring, Press <ESCAPE> to Interrupt", 7, 0);
    std::string before = suite.screen.text();
    // The key that led to the question is passed in and must be replaced by the answer.
    std::string key = "\x1b";
    AskContinue(suite, key);
    EXPECT_EQ(key, c.key);
    EXPECT_TRUE(keyboard->spent());
    // The question is 24 characters long, so 28 blanks on each side fill the row and cover the
    // longer line that was there.
    EXPECT_EQ(rowOf(lastSeen(), 22), std::string(28, ' ') + "Continue transfer? (Y/N)" + std::string(28, ' '));
    EXPECT_EQ(suite.screen.text(), before);
  }
}

TEST_F(DialogsTest, EditKeysAreClassified) {
  struct Case {
    std::string key;
    int a, b;
  };
  // The first number is set for the keys that finish an entry, Enter and Tab, and the second for
  // arrows, Home, End and function keys. Escape, Delete, Backspace, letters and an empty key set
  // neither.
  const Case cases[] = {{key::kEnter, 1, 0},     {key::kTab, 1, 0},       {key::kUp, 0, 1},
                        {key::kDown, 0, 1},      {key::kLeft, 0, 1},      {key::kRight, 0, 1},
                        {key::kHome, 0, 1},      {key::kEnd, 0, 1},       {key::function(1), 0, 1},
                        {key::function(10), 0, 1}, {key::kEscape, 0, 0},  {key::kDelete, 0, 0},
                        {key::kBackspace, 0, 0}, {"a", 0, 0},             {"", 0, 0}};
  for (const Case& c : cases) {
    // Both start at 7, so the zeros expected for the other keys prove that the routine writes both
    // numbers each time.
    int a = 7, b = 7;
    ClassifyEditKey(c.key, a, b);
    EXPECT_EQ(a, c.a) << int(c.key.back());
    EXPECT_EQ(b, c.b) << int(c.key.back());
  }
}

TEST_F(DialogsTest, EndEntryBlanksTheEntryRowAndHidesTheCursor) {
  suite.screen.printAt(24, 1, "ENTER YEAR OF OPERATION:  95");
  // The row above holds text to show that only row 24 is blanked.
  suite.screen.printAt(23, 1, "kept");
  EndEntry(suite);
  EXPECT_EQ(suite.screen.rowText(24), std::string(80, ' '));
  EXPECT_EQ(suite.screen.rowText(23).substr(0, 4), "kept");
  EXPECT_FALSE(suite.screen.cursorVisible());
}

TEST_F(DialogsTest, HelpKeyShowsTheHelpLine) {
  // F2 goes first, while row 22 is still blank, to show that not every function key brings up the
  // help line.
  HandleSpecialKey(suite, key::function(2));
  EXPECT_EQ(suite.screen.rowText(22), std::string(80, ' '));
  HandleSpecialKey(suite, key::function(1));
  EXPECT_NE(suite.screen.rowText(22).find("<ENTER>"), std::string::npos);
}

TEST_F(DialogsTest, WaitKeyNeedsAKeyboard) {
  // Without a keyboard, WaitKey must throw, as no key could ever arrive.
  suite.keyboard = nullptr;
  EXPECT_THROW(WaitKey(suite), RunTimeError);
  keys("{F3}");
  EXPECT_EQ(WaitKey(suite), key::function(3));
}

// --- heading ------------------------------------------------------------------

TEST_F(DialogsTest, HeadingShowsTitleSubtitleAndClock) {
  // A fixed clock makes the heading the same at any time of day.
  suite.clockText = [] { return std::string("12:34:56"); };
  suite.text(79) = "TRANSFER FILES";
  suite.text(80) = "Import Menu";
  // Each row below the heading gets a letter of its own, from e in row 4 to z in row 25, so a
  // heading that overwrote or moved any of them would be noticed.
  for (int r = 4; r <= 25; ++r) suite.screen.printAt(r, 1, std::string(79, char('a' + r)));
  // A row takes 81 characters in the screen text, 80 cells and the line end, so this skips the
  // three heading rows.
  std::string body = suite.screen.text().substr(3 * 81);
  // The position and colours are set to values the heading does not use itself, so the checks
  // below show that it puts them back.
  suite.screen.locate(9, 35);
  suite.screen.colour(3, 2);
  DrawTitleScreen(suite);
  DrawScreenExtras(suite);
  // The clock takes columns 72-79 and column 80 stays blank.
  EXPECT_EQ(suite.screen.rowText(1), centredText("TRANSFER FILES").substr(0, 71) + "12:34:56 ");
  EXPECT_EQ(suite.screen.rowText(2), centredText("Import Menu"));
  EXPECT_EQ(suite.screen.rowText(3), std::string(80, '\xCD'));
  EXPECT_EQ(suite.screen.text().substr(3 * 81), body);
  EXPECT_EQ(suite.screen.cell(1, 1).background, 1);
  EXPECT_EQ(suite.screen.row(), 9);
  EXPECT_EQ(suite.screen.column(), 35);
  EXPECT_EQ(suite.screen.foreground(), 3);

  // A later sub-title replaces the whole row; the clock moves on.
  suite.text(80) = "Import ADIF Log";
  suite.clockText = [] { return std::string("12:34:57"); };
  DrawTitleScreen(suite);
  EXPECT_EQ(suite.screen.rowText(2), centredText("Import ADIF Log"));
  TimerTick(suite);
  EXPECT_EQ(suite.screen.rowText(1).substr(71), "12:34:57 ");
}

// What a dialog covered comes back with the clock as it is now, not as it was
// when the dialog opened (it went back a second on the operator's screen).
TEST_F(DialogsTest, TheClockIsCurrentWhenADialogCloses) {
  suite.clockText = [] { return std::string("12:00:00"); };
  DrawTitleScreen(suite);
  keys("q");
  // The clock moves on after the heading is drawn but before the message opens. The saved screen
  // therefore holds 12:00:00, and putting it back unchanged would fail the check.
  suite.clockText = [] { return std::string("12:00:09"); };
  ShowMessage(suite, "File Named NOTHERE.ADI Not Found");
  EXPECT_EQ(suite.screen.rowText(1).substr(71), "12:00:09 ");
}

}  // namespace
}  // namespace ridu2
