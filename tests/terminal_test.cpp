// Keys read from the terminal become the suite's key texts; the size check
// names a terminal that is too small. No terminal is opened here.
#include <gtest/gtest.h>

#define NCURSES_NOMACROS 1
#define NCURSES_WIDECHAR 1
#include <curses.h>

#include "suite/terminal.h"

namespace ridu2 {
namespace {

TEST(TerminalKeys, FunctionKeyCodesBecomeExtendedKeys) {
  struct Case {
    int code;
    std::string key;
  };
  const Case cases[] = {
      {KEY_UP, key::kUp},           {KEY_DOWN, key::kDown},         {KEY_LEFT, key::kLeft},
      {KEY_RIGHT, key::kRight},     {KEY_HOME, key::kHome},         {KEY_END, key::kEnd},
      {KEY_A1, key::kHome},         {KEY_C1, key::kEnd},            {KEY_DC, key::kDelete},
      {KEY_IC, key::kInsert},       {KEY_PPAGE, key::kPageUp},      {KEY_NPAGE, key::kPageDown},
      {KEY_BTAB, key::kShiftTab},   {KEY_BACKSPACE, key::kBackspace}, {KEY_ENTER, key::kEnter},
      {KEY_F(1), std::string("\0\x3b", 2)}, {KEY_F(10), std::string("\0\x44", 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(keyFromTerminal(unsigned(c.code), true), c.key);
  }
  EXPECT_EQ(keyFromTerminal(unsigned(KEY_RESIZE), true), std::nullopt);
  EXPECT_EQ(keyFromTerminal(unsigned(KEY_F(11)), true), std::nullopt);
  EXPECT_EQ(keyFromTerminal(unsigned(KEY_MOUSE), true), std::nullopt);
}

TEST(TerminalKeys, CharactersBecomeOneCharacterKeys) {
  struct Case {
    unsigned code;
    std::optional<std::string> key;
  };
  const Case cases[] = {
      {'\n', "\r"},  {'\r', "\r"},  {127, "\b"},   {8, "\b"},      {27, "\x1b"}, {9, "\t"},
      {'a', "a"},    {'Z', "Z"},    {' ', " "},    {'/', "/"},     {3, "\x03"},
      {0, std::nullopt},                    // would look like the start of an extended key
      {0x00E9, "\x82"},                     // e acute, code page 437 byte 130
      {0x00DC, "\x9a"},                     // U umlaut
      {0x2591, "\xb0"},                     // light shade
      {0x20AC, std::nullopt},               // the euro sign is not in code page 437
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(keyFromTerminal(c.code, false), c.key);
  }
}

TEST(TerminalKeys, SizeProblemOnlyBelowEightyByTwentyFive) {
  EXPECT_EQ(terminalSizeProblem(25, 80), "");
  EXPECT_EQ(terminalSizeProblem(50, 132), "");
  std::string small = terminalSizeProblem(24, 80);
  EXPECT_NE(small.find("80 columns and 25 rows"), std::string::npos);
  EXPECT_NE(small.find("80 columns and 24 rows"), std::string::npos);
  EXPECT_NE(terminalSizeProblem(25, 79), "");
}

}  // namespace
}  // namespace ridu2
