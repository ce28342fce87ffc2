// Drawing pieces shared by the dialogs and the heading: boxes framed with the
// code page 437 line characters, colour attributes, and a snapshot that puts
// back what a dialog covered.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "suite/screen.h"

namespace ridu2 {

// A colour attribute as the suite passes it: foreground + 16 x background.
struct Colours {
  int foreground = 7;
  int background = 0;
  static Colours fromAttribute(int attribute) { return {attribute & 15, (attribute >> 4) & 7}; }
  // Background on foreground, for a part that must stand out from these colours.
  Colours inverse() const { return {background, foreground & 7}; }
  bool operator==(const Colours&) const = default;
  void apply(Screen& screen) const { screen.colour(foreground, background); }
};

enum class BoxLine { Single, Double };

struct BoxFrame {
  int top = 1, left = 1;   // the frame's own corner cell
  int width = 2, height = 2;  // frame included
  int bottom() const { return top + height - 1; }
  int right() const { return left + width - 1; }
};

// Draws the frame in the current colours and blanks its inside; `title`, when
// not empty, is centred on the top line.
void drawBox(Screen& screen, const BoxFrame& frame, std::string_view title, BoxLine line);

// `text` centred in `width` columns: (width - length) / 2 blanks before it,
// the rest after; a longer text is cut.
std::string centred(std::string_view text, size_t width);

// The whole screen as it was, cursor and colours included.
class ScreenSnapshot {
 public:
  explicit ScreenSnapshot(const Screen& screen);
  void restore(Screen& screen) const;

 private:
  int row_, column_, foreground_, background_;
  bool cursorVisible_;
  Screen::Grid cells_;
};

}  // namespace ridu2
