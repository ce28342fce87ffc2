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

void Screen::colour(int foreground, int background) {
  foreground_ = foreground & 15;
  background_ = background & 7;
}

void Screen::scrollUp() {
  for (int r = 0; r + 1 < kRows; ++r) cells_[r] = cells_[r + 1];
  cells_[kRows - 1].fill(Cell{' ', static_cast<uint8_t>(foreground_), static_cast<uint8_t>(background_)});
}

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
  auto& row = cells_[static_cast<size_t>(row_ - 1)];
  for (size_t i = 0; i < fits; ++i)
    row[static_cast<size_t>(column_ - 1) + i] =
        Cell{static_cast<uint8_t>(text[i]), static_cast<uint8_t>(foreground_), static_cast<uint8_t>(background_)};
  column_ += static_cast<int>(fits);
  for (char c : text.substr(fits)) put(c);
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

std::string cp437ToUtf8(uint8_t c) {
  static const char16_t high[128] = {
      0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
      0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
      0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
      0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
      0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
      0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
      0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
      0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
      0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
      0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
      0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};
  static const char16_t low[32] = {
      0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
      0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
      0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
  char32_t u = c < 32 ? low[c] : (c < 127 ? c : (c == 127 ? 0x2302 : high[c - 128]));
  std::string out;
  if (u < 0x80) {
    out.push_back(static_cast<char>(u));
  } else if (u < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (u >> 6)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (u >> 12)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  }
  return out;
}

}  // namespace ridu2
