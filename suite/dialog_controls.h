// The controls of the boxed dialogs as plain models, without drawing: an entry
// field that scrolls its text through a window of fixed width, and a list with
// one line selected that scrolls through a window of fixed height.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ridu2 {

// What a control did with a key.
enum class KeyUse { Ignored, Used, Refused };

// An entry field: text with an edit cursor, shown `width` columns at a time.
// Accepts characters 32 to 255 except 127, up to `limit` of them. A starting
// text is replaced by the first character typed, unless an editing key
// (Backspace, Delete, an arrow, Home, End) came first.
class TextField {
 public:
  TextField(size_t width, size_t limit, std::string text = {});
  // Characters, Backspace, Delete, Left, Right, Home and End; any other key is
  // Ignored; a character when full or Backspace at the left end is Refused.
  KeyUse onKey(const std::string& key);
  const std::string& text() const { return text_; }
  size_t width() const { return width_; }
  // The `width` characters on show, padded with blanks.
  std::string window() const;
  // The cursor's column inside the window, from 0.
  size_t cursorColumn() const { return cursor_ - offset_; }

 private:
  void scrollToCursor();
  std::string text_;
  size_t width_, limit_;
  size_t cursor_ = 0, offset_ = 0;
  bool replaceOnType_;
};

// A list of lines, one selected, shown `height` rows at a time.
class ListBox {
 public:
  ListBox(std::vector<std::string> lines, size_t height, size_t selected = 0);
  // Up, Down, Home, End, PgUp, PgDn, and a letter or digit moving to the next
  // line that starts with it (blanks skipped, any case).
  KeyUse onKey(const std::string& key);
  const std::vector<std::string>& lines() const { return lines_; }
  bool empty() const { return lines_.empty(); }
  size_t selected() const { return selected_; }
  size_t height() const { return height_; }
  // The first line on show.
  size_t top() const { return top_; }
  void select(size_t index);

 private:
  std::vector<std::string> lines_;
  size_t height_;
  size_t selected_ = 0, top_ = 0;
};

}  // namespace ridu2
