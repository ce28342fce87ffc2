// The 80 x 25 text screen: cells of a code page 437 character and a colour
// attribute (16 foreground, 8 background colours), a cursor and PRINT semantics.
// Drawing changes the grid only; a backend shows it. The terminal backend is
// refreshed when the program waits for a key and at most every 30 ms otherwise.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace ridu2 {

struct Cell {
  uint8_t character = ' ';
  uint8_t foreground = 7;
  uint8_t background = 0;
  bool operator==(const Cell&) const = default;
};

class Screen;

// Where the grid is shown. The headless backend shows nothing.
class ScreenBackend {
 public:
  virtual ~ScreenBackend() = default;
  virtual void show(const Screen& screen) = 0;
  virtual void bell() {}
};

class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  // Rows and columns count from 1.
  void locate(int row, int column);
  int row() const { return row_; }
  int column() const { return column_; }
  void colour(int foreground, int background);
  int foreground() const { return foreground_; }
  int background() const { return background_; }

  // PRINT: writes at the cursor and moves on, wrapping at column 80; with
  // `newline` the cursor then goes to column 1 of the next row. Past the last
  // row the screen scrolls up, as a text screen does.
  void print(std::string_view text, bool newline = false);
  // locate + print without moving to a new line.
  void printAt(int row, int column, std::string_view text);
  void clear();

  const Cell& cell(int row, int column) const;
  // All cells, row by row (rows and columns from 0 here).
  using Grid = std::array<std::array<Cell, kColumns>, kRows>;
  const Grid& cells() const { return cells_; }
  // Row `row` as 80 characters of code page 437.
  std::string rowText(int row) const;
  // The whole grid as 25 lines of text (code page 437 bytes), one per row.
  std::string text() const;
  void setCursorVisible(bool visible) { cursorVisible_ = visible; }
  bool cursorVisible() const { return cursorVisible_; }

  void setBackend(ScreenBackend* backend) { backend_ = backend; }
  // Shows the grid now (before a wait for a key).
  void refresh();
  // Shows the grid unless it was shown less than 30 ms ago.
  void refreshSoon();
  void bell();

 private:
  void put(char c);
  void scrollUp();
  Grid cells_{};
  int row_ = 1, column_ = 1;
  int foreground_ = 7, background_ = 0;
  bool cursorVisible_ = true;
  bool dirty_ = false;
  ScreenBackend* backend_ = nullptr;
  std::chrono::steady_clock::time_point lastShown_{};
};

}  // namespace ridu2
