// Framed boxes, centring and screen snapshots.
#include "suite/boxes.h"

#include <algorithm>

#include "suite/text.h"

namespace ridu2 {

namespace {
struct FrameCharacters {
  char topLeft, topRight, bottomLeft, bottomRight, across, down;
};
// Code page 437 line characters.
constexpr FrameCharacters kSingle{'\xDA', '\xBF', '\xC0', '\xD9', '\xC4', '\xB3'};
constexpr FrameCharacters kDouble{'\xC9', '\xBB', '\xC8', '\xBC', '\xCD', '\xBA'};
}  // namespace

std::string centred(std::string_view text, size_t width) {
  std::string shown = cut(text, width);
  // An odd blank goes to the right: three characters in a width of 8 get two blanks before and
  // three after. The cut above keeps this unsigned subtraction from wrapping round.
  std::string out((width - shown.size()) / 2, ' ');
  out += shown;
  out.resize(width, ' ');
  return out;
}

void drawBox(Screen& screen, const BoxFrame& frame, std::string_view title, BoxLine line) {
  const FrameCharacters& f = line == BoxLine::Double ? kDouble : kSingle;
  // The clamp comes before the cast, because a negative width would turn into a huge size. A width
  // below 2 still draws both corners.
  size_t inside = static_cast<size_t>(std::max(frame.width - 2, 0));
  std::string across(inside, f.across);
  if (!title.empty()) {
    std::string t = cut(title, inside);
    // The title replaces as many line characters as it has itself, so the line keeps its length:
    // with a width of 12, a title of three leaves three line characters before it and four after.
    across.replace((inside - t.size()) / 2, t.size(), t);
  }
  screen.printAt(frame.top, frame.left, std::string(1, f.topLeft) + across + f.topRight);
  std::string middle = std::string(1, f.down) + std::string(inside, ' ') + f.down;
  // Only the rows strictly between top and bottom; a box of height 2 has none.
  for (int r = frame.top + 1; r < frame.bottom(); ++r) screen.printAt(r, frame.left, middle);
  screen.printAt(frame.bottom(), frame.left,
                 std::string(1, f.bottomLeft) + std::string(inside, f.across) + f.bottomRight);
}

ScreenSnapshot::ScreenSnapshot(const Screen& screen)
    : row_(screen.row()),
      column_(screen.column()),
      foreground_(screen.foreground()),
      background_(screen.background()),
      cursorVisible_(screen.cursorVisible()),
      cells_(screen.cells()) {}

void ScreenSnapshot::restore(Screen& screen) const {
  for (int r = 1; r <= Screen::kRows; ++r) {
    // A row nothing covered (or that holds what it held) is left as it is.
    if (screen.cells()[r - 1] == cells_[r - 1]) continue;
    // Runs of one colour are printed together.
    int c = 1;
    // The inner loop takes at least the cell it starts from, as that cell matches itself, so the
    // column moves on in every pass. Cells count from 0 but screen columns from 1, hence the - 1.
    while (c <= Screen::kColumns) {
      const Cell& first = cells_[r - 1][c - 1];
      std::string run;
      int start = c;
      while (c <= Screen::kColumns && cells_[r - 1][c - 1].foreground == first.foreground &&
             cells_[r - 1][c - 1].background == first.background)
        run.push_back(static_cast<char>(cells_[r - 1][c++ - 1].character));
      screen.colour(first.foreground, first.background);
      screen.printAt(r, start, run);
    }
  }
  if (column_ > Screen::kColumns) {
    // The cursor rested past the last column: print that cell again to leave it so.
    const Cell& last = cells_[row_ - 1][Screen::kColumns - 1];
    screen.colour(last.foreground, last.background);
    screen.printAt(row_, Screen::kColumns, std::string(1, static_cast<char>(last.character)));
  } else {
    screen.locate(row_, column_);
  }
  // The colours go back only now, because printing the runs and the last cell changed them.
  screen.colour(foreground_, background_);
  screen.setCursorVisible(cursorVisible_);
}

}  // namespace ridu2
