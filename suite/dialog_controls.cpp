// Entry field and list models of the boxed dialogs.
#include "suite/dialog_controls.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "suite/keyboard.h"
#include "suite/text.h"

namespace ridu2 {

namespace {
// Named keys fail this test by being longer than one byte or a control byte, and are compared one
// by one afterwards.
bool isTypedCharacter(const std::string& key) {
  if (key.size() != 1) return false;
  auto c = static_cast<unsigned char>(key[0]);
  return c >= 32 && c != 127;
}

char upperByte(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

// replaceOnType_ looks at the already shortened text_, which works because text_ is declared, and
// so initialized, first.
TextField::TextField(size_t width, size_t limit, std::string text)
    : text_(cut(text, limit)), width_(std::max<size_t>(width, 1)), limit_(limit), replaceOnType_(!text_.empty()) {
  cursor_ = text_.size();
  scrollToCursor();
}

KeyUse TextField::onKey(const std::string& key) {
  // Cleared by whatever key arrives, even one that ends as Ignored. Keys the form handles itself,
  // such as Tab, do not reach this point and leave it set.
  bool replace = std::exchange(replaceOnType_, false);
  if (isTypedCharacter(key)) {
    // Must come before the limit test, or a starting text that fills the field would refuse the
    // character meant to replace it.
    if (replace) text_.clear(), cursor_ = offset_ = 0;
    if (text_.size() >= limit_) return KeyUse::Refused;
    text_.insert(cursor_++, key);
  } else if (key == key::kBackspace) {
    if (cursor_ == 0) return KeyUse::Refused;
    text_.erase(--cursor_, 1);
  } else if (key == key::kDelete) {
    if (cursor_ < text_.size()) text_.erase(cursor_, 1);
  } else if (key == key::kLeft) {
    if (cursor_ > 0) --cursor_;
  } else if (key == key::kRight) {
    if (cursor_ < text_.size()) ++cursor_;
  } else if (key == key::kHome) {
    cursor_ = 0;
  } else if (key == key::kEnd) {
    cursor_ = text_.size();
  } else {
    return KeyUse::Ignored;
  }
  scrollToCursor();
  return KeyUse::Used;
}

// Keeps offset_ <= cursor_ < offset_ + width_. The cursor may stand one past the text, so that
// cell counts as used: with width 5 and 8 characters the offset is 4, and after a Backspace at the
// end it becomes 3.
void TextField::scrollToCursor() {
  if (cursor_ < offset_) offset_ = cursor_;
  if (cursor_ >= offset_ + width_) offset_ = cursor_ - width_ + 1;
  // Show as much text as fits once the end is reached (after Backspace at the end).
  size_t used = text_.size() + 1;
  if (offset_ > 0 && used - offset_ < width_) offset_ = used > width_ ? used - width_ : 0;
}

std::string TextField::window() const { return fitWidth(mid(text_, offset_ + 1, width_), width_); }

ListBox::ListBox(std::vector<std::string> lines, size_t height, size_t selected)
    : lines_(std::move(lines)), height_(std::max<size_t>(height, 1)) {
  select(selected);
}

// Clamps any index to the last line and scrolls no further than needed; an empty list stays at 0.
void ListBox::select(size_t index) {
  if (lines_.empty()) return;
  selected_ = std::min(index, lines_.size() - 1);
  if (selected_ < top_) top_ = selected_;
  if (selected_ >= top_ + height_) top_ = selected_ - height_ + 1;
}

KeyUse ListBox::onKey(const std::string& key) {
  if (lines_.empty()) return KeyUse::Ignored;
  size_t last = lines_.size() - 1;
  if (key == key::kUp) {
    if (selected_ == 0) return KeyUse::Refused;
    select(selected_ - 1);
  } else if (key == key::kDown) {
    if (selected_ == last) return KeyUse::Refused;
    select(selected_ + 1);
  } else if (key == key::kHome) {
    select(0);
  } else if (key == key::kEnd) {
    select(last);
  } else if (key == key::kPageUp) {
    // The comparison keeps the unsigned subtraction from wrapping below 0; PgDn needs no such test
    // because select clamps.
    select(selected_ > height_ ? selected_ - height_ : 0);
  } else if (key == key::kPageDown) {
    select(selected_ + height_);
  } else if (key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0]))) {
    for (size_t step = 1; step <= lines_.size(); ++step) {
      size_t i = (selected_ + step) % lines_.size();
      std::string shown = trimLeft(lines_[i]);
      if (!shown.empty() && upperByte(shown[0]) == upperByte(key[0])) {
        select(i);
        return KeyUse::Used;
      }
    }
    return KeyUse::Refused;
  } else {
    return KeyUse::Ignored;
  }
  return KeyUse::Used;
}

}  // namespace ridu2
