// The entry field and list models of the dialogs: editing, the scrolling
// window of a field, and the selection and scrolling of a list.
#include "suite/dialog_controls.h"

#include <gtest/gtest.h>

#include "suite/keyboard.h"

namespace ridu2 {
namespace {

void type(TextField& field, const std::string& text) {
  for (char c : text) field.onKey(std::string(1, c));
}

TEST(TextField, WindowFollowsTheCursorThroughALongText) {
  std::string path;
  for (int i = 0; i < 70; ++i) path.push_back(static_cast<char>('A' + i % 26));
  TextField field(40, 255);
  type(field, path);
  EXPECT_EQ(field.text(), path);
  EXPECT_EQ(field.window(), path.substr(31) + " ");  // the last 39 and the cursor cell
  EXPECT_EQ(field.cursorColumn(), 39u);

  field.onKey(key::kHome);
  EXPECT_EQ(field.window(), path.substr(0, 40));
  EXPECT_EQ(field.cursorColumn(), 0u);
  for (int i = 0; i < 45; ++i) field.onKey(key::kRight);
  EXPECT_EQ(field.cursorColumn(), 39u);
  EXPECT_EQ(field.window(), path.substr(6, 40));

  field.onKey(key::kEnd);
  for (int i = 0; i < 5; ++i) field.onKey(key::kBackspace);
  // Backspace at the end keeps the window full rather than leaving blanks after the cursor.
  EXPECT_EQ(field.window(), path.substr(26, 39) + " ");
  EXPECT_EQ(field.text(), path.substr(0, 65));
}

TEST(TextField, EditingKeys) {
  struct Case {
    std::string start;
    std::vector<std::string> keys;
    std::string text;
  };
  const Case cases[] = {
      {"", {"a", "b", key::kLeft, "X"}, "aXb"},
      {"", {"a", "b", key::kHome, key::kDelete}, "b"},
      {"", {"a", key::kEnd, key::kDelete}, "a"},
      {"", {"a", "b", key::kLeft, key::kBackspace}, "b"},
      {"LOG.ADI", {"n", "e", "w"}, "new"},                      // typing replaces the starting text
      {"LOG.ADI", {key::kBackspace, "X"}, "LOG.ADX"},           // an editing key first keeps it
      {"LOG.ADI", {key::kHome, "X"}, "XLOG.ADI"},
      {"LOG.ADI", {key::kDelete, "X"}, "LOG.ADIX"},             // Delete at the end changes nothing
      {"", {"\x82", "\x7f", "\x1f"}, "\x82"},                   // code page 437 letters; no control characters
  };
  for (const Case& c : cases) {
    TextField field(10, 255, c.start);
    for (const std::string& k : c.keys) field.onKey(k);
    EXPECT_EQ(field.text(), c.text) << c.start;
  }
}

TEST(TextField, RefusesPastTheLimitAndBeforeTheStart) {
  TextField field(5, 3);
  EXPECT_EQ(field.onKey(key::kBackspace), KeyUse::Refused);
  type(field, "abc");
  EXPECT_EQ(field.onKey("d"), KeyUse::Refused);
  EXPECT_EQ(field.text(), "abc");
  EXPECT_EQ(field.onKey(key::kUp), KeyUse::Ignored);
  EXPECT_EQ(field.onKey(key::function(1)), KeyUse::Ignored);
  EXPECT_EQ(TextField(5, 3, "too long").text(), "too");
}

TEST(ListBox, SelectionScrollsTheWindow) {
  ListBox list({"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel", "india", "juliett"}, 3);
  struct Step {
    std::string key;
    size_t selected, top;
  };
  const Step steps[] = {
      {key::kDown, 1, 0},     {key::kDown, 2, 0},     {key::kDown, 3, 1},  {key::kPageDown, 6, 4},
      {key::kEnd, 9, 7},      {key::kPageDown, 9, 7}, {key::kUp, 8, 7},    {key::kPageUp, 5, 5},
      {key::kHome, 0, 0},     {"h", 7, 5},            {"A", 0, 0},         {"e", 4, 2},
  };
  for (const Step& s : steps) {
    list.onKey(s.key);
    EXPECT_EQ(list.selected(), s.selected) << s.key;
    EXPECT_EQ(list.top(), s.top) << s.key;
  }
  EXPECT_EQ(list.onKey("z"), KeyUse::Refused);
  list.onKey(key::kHome);
  EXPECT_EQ(list.onKey(key::kUp), KeyUse::Refused);
  EXPECT_EQ(list.onKey(key::kTab), KeyUse::Ignored);
}

TEST(ListBox, EmptyListIgnoresKeys) {
  ListBox list({}, 5);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.onKey(key::kDown), KeyUse::Ignored);
  EXPECT_EQ(list.selected(), 0u);
}

}  // namespace
}  // namespace ridu2
