/*
 * Keeps the text grid and its cursor, and decides when a backend gets to show them. Printing and
 * clearing change the cells, mark the grid dirty and ask for a refresh, which is skipped when the
 * last one was too recent. A skipped refresh leaves the grid dirty and no timer makes up for it,
 * so a caller about to wait must call refresh itself. Without a backend the grid works the same
 * and nothing is shown.
 */
#include "suite/screen.h"

#include <algorithm>

namespace ridu2 {

namespace {
constexpr auto kRefreshInterval = std::chrono::milliseconds(30);

int clampRow(int r) { return r < 1 ? 1 : (r > Screen::kRows ? Screen::kRows : r); }
int clampColumn(int c) { return c < 1 ? 1 : (c > Screen::kColumns ? Screen::kColumns : c); }
}  // namespace

void Screen::locate(int row, int column) {
  row_ = clampRow(row);
  column_ = clampColumn(column);
}

// Out-of-range colours wrap round instead of being refused: background 9 becomes 1.
void Screen::colour(int foreground, int background) {
  foreground_ = foreground & 15;
  background_ = background & 7;
}

// Leaves the cursor alone; callers set row_ back to the last row themselves. The new bottom row
// takes the current colours.
void Screen::scrollUp() {
  for (int r = 0; r + 1 < kRows; ++r) cells_[r] = cells_[r + 1];
  cells_[kRows - 1].fill(Cell{' ', static_cast<uint8_t>(foreground_), static_cast<uint8_t>(background_)});
}

// Wraps before writing, not after: a character in column 80 leaves column_ at 81, and only the
// next one moves to a new row. Filling the bottom right cell therefore does not scroll the screen.
void Screen::put(char c) {
  if (column_ > kColumns) {
    column_ = 1;
    if (++row_ > kRows) {
      scrollUp();
      row_ = kRows;
    }
  }
  cells_[row_ - 1][column_ - 1] =
      Cell{static_cast<uint8_t>(c), static_cast<uint8_t>(foreground_), static_cast<uint8_t>(background_)};
  ++column_;
}

void Screen::print(std::string_view text, bool newline) {
  // What fits on the cursor's row goes in one run; put() wraps and scrolls the rest.
  // (A cursor past the last column, left by a full row, takes no run.)
  const size_t fits = column_ <= kColumns ? std::min(text.size(), static_cast<size_t>(kColumns - column_ + 1)) : 0;
  // From column 75 the run holds at most 80 - 75 + 1 = 6 characters.
  auto& row = cells_[static_cast<size_t>(row_ - 1)];
  for (size_t i = 0; i < fits; ++i)
    row[static_cast<size_t>(column_ - 1) + i] =
        Cell{static_cast<uint8_t>(text[i]), static_cast<uint8_t>(foreground_), static_cast<uint8_t>(background_)};
  column_ += static_cast<int>(fits);
  for (char c : text.substr(fits)) put(c);
  // After a full row column_ is 81, and this moves down just one row, so no blank line appears.
  if (newline) {
    column_ = 1;
    if (++row_ > kRows) {
      scrollUp();
      row_ = kRows;
    }
  } else if (column_ > kColumns) {
    // The cursor rests on the last column until the next character moves it on.
  }
  dirty_ = true;
  refreshSoon();
}

void Screen::printAt(int row, int column, std::string_view text) {
  locate(row, column);
  print(text);
}

void Screen::clear() {
  for (auto& r : cells_)
    r.fill(Cell{' ', static_cast<uint8_t>(foreground_), static_cast<uint8_t>(background_)});
  row_ = column_ = 1;
  dirty_ = true;
  refreshSoon();
}

const Cell& Screen::cell(int row, int column) const {
  return cells_[clampRow(row) - 1][clampColumn(column) - 1];
}

std::string Screen::rowText(int row) const {
  std::string out;
  for (const Cell& c : cells_[clampRow(row) - 1]) out.push_back(static_cast<char>(c.character));
  return out;
}

std::string Screen::text() const {
  std::string out;
  for (int r = 1; r <= kRows; ++r) out += rowText(r) + "\n";
  return out;
}

void Screen::refresh() {
  if (!backend_) return;
  backend_->show(*this);
  dirty_ = false;
  lastShown_ = std::chrono::steady_clock::now();
}

void Screen::refreshSoon() {
  if (!backend_ || !dirty_) return;
  auto now = std::chrono::steady_clock::now();
  if (now - lastShown_ < kRefreshInterval) return;
  backend_->show(*this);
  dirty_ = false;
  lastShown_ = now;
}

void Screen::bell() {
  if (backend_) backend_->bell();
}

}  // namespace ridu2
