// PRINT on the 80 x 25 grid: a text runs on from the cursor, wraps at column
// 80 onto the next row and scrolls the screen up past row 25.
#include "suite/screen.h"

#include <gtest/gtest.h>

#include <string>

namespace ridu2 {
namespace {

std::string rowOf(const Screen& screen, int row) {
  std::string text;
  for (int column = 1; column <= Screen::kColumns; ++column)
    text.push_back(static_cast<char>(screen.cell(row, column).character));
  return text;
}

TEST(Screen, PrintWrapsAtTheLastColumnAndScrollsAtTheLastRow) {
  Screen screen;
  screen.locate(1, 79);
  screen.print("ab");  // fills the row: the cursor stands past column 80
  EXPECT_EQ(rowOf(screen, 1).substr(78), "ab");
  EXPECT_EQ(screen.column(), 81);
  screen.print("cd");  // goes on at the start of the next row
  EXPECT_EQ(rowOf(screen, 2).substr(0, 2), "cd");
  EXPECT_EQ(screen.row(), 2);
  EXPECT_EQ(screen.column(), 3);

  screen.locate(25, 80);
  screen.print("xyz");  // past the last row: everything moves up one
  EXPECT_EQ(rowOf(screen, 24).substr(79), "x");
  EXPECT_EQ(rowOf(screen, 25).substr(0, 2), "yz");
  EXPECT_EQ(rowOf(screen, 1).substr(0, 2), "cd");
}

}  // namespace
}  // namespace ridu2
