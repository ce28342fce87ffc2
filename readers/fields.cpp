#include "readers/fields.h"

#include <algorithm>

#include "suite/errors.h"
#include "suite/keys.h"
#include "suite/text.h"

namespace ridu2 {

std::string taken(Take take, std::string text) {
  takeInPlace(take, text);
  return text;
}

void takeInPlace(Take take, std::string& text) {
  switch (take) {
    case Take::asIs: return;
    case Take::trimmed: trimInPlace(text); return;
    case Take::trimRight: trimRightInPlace(text); return;
    case Take::trimLeft: trimLeftInPlace(text); return;
    case Take::cleaned:
      // As CleanField, in place: control characters as blanks, trailing blanks removed.
      for (char& c : text)
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) == 127) c = ' ';
      trimRightInPlace(text);
      return;
  }
}

LaidFields::LaidFields(std::span<const int16_t> widths) {
  size_t pos = 1;
  positions_.push_back(pos);
  for (size_t k = 1; k < widths.size(); ++k) {
    pos += static_cast<size_t>(std::max<int16_t>(widths[k], 0));
    positions_.push_back(pos);
  }
}

size_t LaidFields::position(size_t k) const {
  if (k < 1) return 1;
  return positions_[std::min(k, positions_.size()) - 1];
}

size_t LaidFields::width(size_t k) const {
  if (k < 1 || k >= positions_.size()) return 0;
  return positions_[k] - positions_[k - 1];
}

}  // namespace ridu2
