/*
 * Checks the status line, the Y/N question, the one-line editor and blank collapsing against a
 * headless suite. Both prompts share a StatusLine, whose messages go to row 22 and whose
 * caller-owned flag is 1 while a message shows. Some tests feed single keys to onKey and inspect
 * the screen between them; others script or queue the keys and let run() loop until it has an
 * answer or an end state. The next key clears a message before it is acted on, so many checks look
 * at row 22 both before and after a key.
 */
#include "control/prompts.h"

#include <gtest/gtest.h>

#include "suite/text.h"
#include "tests/control_test_support.h"

namespace ridu2 {
namespace {

TEST(StatusLine, CentresOneMessageOnRow22) {
  test::HeadlessSuite h;
  int flag = 0;
  StatusLine status(h.suite, flag);
  status.show("Invalid Entry");
  // The 13 characters leave 67 blanks, split 33 and 34: the odd one goes to the right.
  EXPECT_EQ(h.row(22), std::string(33, ' ') + "Invalid Entry" + std::string(34, ' '));
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(h.suite.screen.cell(22, 40).foreground, 7);

  status.clearIfShowing();
  EXPECT_EQ(h.row(22), std::string(80, ' '));
  EXPECT_EQ(flag, 0);
}

TEST(StatusLine, CentredTextIsAlwaysEightyColumns) {
  EXPECT_EQ(centredStatusText(""), std::string(80, ' '));
  EXPECT_EQ(centredStatusText("ab"), std::string(39, ' ') + "ab" + std::string(39, ' '));
  // Longer text loses its tail: 85 characters become the first 80.
  EXPECT_EQ(centredStatusText(std::string(85, 'x')), std::string(80, 'x'));
}

TEST(YesNoPrompt, QuestionStartsAtColumn26AndRowIsBlankedAfterwards) {
  test::HeadlessSuite h("Y");
  int flag = 0;
  StatusLine status(h.suite, flag);
  YesNoPrompt prompt(h.suite, status, "Is everything OK", 22);
  prompt.draw();
  EXPECT_EQ(h.at(22, 26, 28), "Is everything OK?  [Y or N] ");
  EXPECT_EQ(h.at(22, 25, 1), " ");

  EXPECT_EQ(prompt.run(), YesNoPrompt::kYes);
  EXPECT_EQ(trim(h.row(22)), "");
}

TEST(YesNoPrompt, OtherKeysShowInvalidEntryUntilTheNextKey) {
  test::HeadlessSuite h;
  int flag = 0;
  StatusLine status(h.suite, flag);
  YesNoPrompt prompt(h.suite, status, "Is everything OK", 22);
  prompt.draw();

  // A wrong key leaves the prompt unanswered and puts the message over the question, as both use
  // row 22 here.
  EXPECT_EQ(prompt.onKey("x"), YesNoPrompt::kUnanswered);
  EXPECT_EQ(trim(h.row(22)), "Invalid Entry");
  EXPECT_EQ(prompt.onKey(key::kUp), YesNoPrompt::kUnanswered);  // extended: the suite handles it
  // The message shared the question's row; the question comes back (the row
  // used to stay empty while the prompt still waited for Y or N).
  EXPECT_EQ(h.at(22, 26, 28), "Is everything OK?  [Y or N] ");
  EXPECT_EQ(flag, 0);

  struct Case {
    std::string key;
    YesNoPrompt::Answer answer;
  } cases[] = {{"Y", YesNoPrompt::kYes}, {"y", YesNoPrompt::kYes}, {"N", YesNoPrompt::kNo},
               {"n", YesNoPrompt::kNo},  {"\r", YesNoPrompt::kUnanswered}, {"1", YesNoPrompt::kUnanswered}};
  for (const Case& c : cases) EXPECT_EQ(prompt.onKey(c.key), c.answer) << c.key;
}

TEST(YesNoPrompt, RunWaitsThroughWrongKeys) {
  // Neither the q nor the Escape ends the question: run() has no cancel result for Escape and
  // returns only at the n.
  test::HeadlessSuite h("q{Esc}n");
  int flag = 0;
  StatusLine status(h.suite, flag);
  EXPECT_EQ(YesNoPrompt(h.suite, status, "Continue", 22).run(), YesNoPrompt::kNo);
  EXPECT_TRUE(h.keys.spent());
}

struct EditorFixture {
  // The editor is built before the body fills entry. That works because it refers to the fixture's
  // entry and not to a copy, which is also how the tests see typed keys in entry.value. The
  // members it needs are declared above it.
  explicit EditorFixture(std::string message = "Year", std::string value = "9", int limit = 2)
      : status(h.suite, flag), editor(h.suite, status, entry) {
    entry.message = std::move(message);
    entry.value = std::move(value);
    entry.limit = limit;
    entry.allowedKeys = "0123456789";
  }
  // "ENTER " takes 6 columns, the colon and two blanks 3 more, so the field starts at the message
  // length plus 10: column 14 for "Year".
  std::string field() { return h.at(24, static_cast<int>(entry.message.size()) + 10, static_cast<size_t>(entry.limit)); }
  test::HeadlessSuite h;
  int flag = 0;
  LineEntry entry;
  StatusLine status;
  LineEditor editor;
};

TEST(LineEditor, FillsTheFieldThenSaysFieldIsFull) {
  EditorFixture f;
  f.editor.begin();
  EXPECT_EQ(f.h.at(24, 1, 15), "ENTER Year:  9_");
  EXPECT_EQ(f.h.suite.screen.cell(24, 14).background, 7);  // entry-field colours

  EXPECT_EQ(f.editor.onKey("5"), LineEditor::State::kEditing);
  EXPECT_EQ(f.entry.value, "95");
  EXPECT_EQ(f.field(), "95");  // full: no underline mark
  EXPECT_EQ(f.h.at(24, 16, 1), " ");

  // With the limit of 2 reached, a further digit is dropped and the value stays 95, even though 7
  // is an allowed key.
  f.editor.onKey("7");
  EXPECT_EQ(f.entry.value, "95");
  EXPECT_EQ(trim(f.h.row(22)), "Field is full");
  f.editor.onKey(key::kBackspace);  // the next key clears the message
  EXPECT_EQ(trim(f.h.row(22)), "");
  EXPECT_EQ(f.field(), "9_");
}

TEST(LineEditor, BackspaceOnEmptyValueChangesNothing) {
  EditorFixture f("Hours", "", 3);
  f.editor.begin();
  EXPECT_EQ(f.field(), "_  ");
  f.editor.onKey(key::kBackspace);
  EXPECT_EQ(trim(f.h.row(22)), "Cursor already at left most position");
  EXPECT_EQ(f.entry.value, "");
  EXPECT_EQ(f.field(), "_  ");
}

TEST(LineEditor, DeleteAndCharacter127ClearTheValueAndRedrawThePrompt) {
  for (const std::string& clearKey : {key::kDelete, std::string(1, '\x7f')}) {
    EditorFixture f("Year", "12", 4);
    f.editor.begin();
    // The marks prove that clearing redraws the prompt as well as the field. Text and field end at
    // column 17 (13 + limit 4), so the # in column 18 survives.
    f.h.suite.screen.printAt(24, 1, std::string(80, '#'));
    EXPECT_EQ(f.editor.onKey(clearKey), LineEditor::State::kEditing);
    EXPECT_EQ(f.entry.value, "");
    EXPECT_EQ(f.h.at(24, 1, 18), "ENTER Year:  _   #");
  }
}

TEST(LineEditor, KeysOutsideTheAllowedSet) {
  EditorFixture f("Year", "", 4);
  f.editor.begin();
  f.editor.onKey("a");
  EXPECT_EQ(trim(f.h.row(22)), "Invalid Entry");
  EXPECT_EQ(f.entry.value, "");
  f.editor.onKey(key::function(1));  // extended: the suite's, no message
  EXPECT_EQ(trim(f.h.row(22)), "");
}

TEST(LineEditor, CapitalsFlagTurnsKeysBeforeTheTest) {
  EditorFixture f("Mode", "", 3);
  // The allowed set holds capitals only, so "c" passes only if it is raised to "C" before the
  // lookup.
  f.entry.allowedKeys = "CWSB";
  f.entry.capitals = true;
  f.editor.begin();
  f.editor.onKey("c");
  f.editor.onKey("w");
  EXPECT_EQ(f.entry.value, "CW");
}

TEST(LineEditor, RunEndsOnEnterOrEscape) {
  {
    EditorFixture f("Year", "", 2);
    // pushFront puts each key ahead of those already queued, so they are pushed last to first: the
    // editor reads 9, 5, Enter.
    f.h.keys.pushFront("\r");
    f.h.keys.pushFront("5");
    f.h.keys.pushFront("9");
    EXPECT_EQ(f.editor.run(), LineEditor::State::kDone);
    EXPECT_EQ(f.entry.value, "95");
  }
  {
    EditorFixture f("Year", "123", 2);  // the starting value is cut to the limit
    f.h.keys.pushFront(key::kEscape);
    EXPECT_EQ(f.editor.run(), LineEditor::State::kCancelled);
    EXPECT_EQ(f.entry.value, "12");
  }
}

TEST(CollapseBlanks, RunsOfBlanksBecomeOne) {
  // Blanks at both ends go completely; only those between words shrink to one.
  EXPECT_EQ(collapseBlanks("  A   B  C "), "A B C");
  EXPECT_EQ(collapseBlanks("   "), "");
}

}  // namespace
}  // namespace ridu2
