/*
 * Extracts field text from record bytes and works out where back-to-back fields lie. takeInto
 * holds the rules for each way of taking; takeInPlace runs it with one string as source and
 * target, and taken does that on its own copy. LaidFields sums the widths once, so later position
 * and width calls are lookups.
 */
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

// `assign` copies from within the string it fills correctly.
void takeInPlace(Take take, std::string& text) { takeInto(take, text, text, text.size()); }

namespace {

bool isControl(char c) { return static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) == 127; }

}  // namespace

void takeInto(Take take, std::string& out, std::string_view held, size_t width) {
  // The blanks past the held bytes stay only where trailing blanks are kept.
  const size_t padding = width > held.size() ? width - held.size() : 0;
  switch (take) {
    case Take::asIs:
      out.assign(held);
      out.append(padding, ' ');
      return;
    case Take::trimmed: out.assign(trimView(held)); return;
    case Take::trimRight: out.assign(trimRightView(held)); return;
    case Take::trimLeft: {
      const std::string_view kept = trimLeftView(held);
      out.assign(kept);
      // In place, kept views the string just overwritten, so only its size may be used here.
      if (!kept.empty()) out.append(padding, ' ');
      return;
    }
    case Take::cleaned: {
      // Padding is ignored, as trailing blanks go anyway.
      size_t end = held.size();
      while (end > 0 && (held[end - 1] == ' ' || isControl(held[end - 1]))) --end;
      out.assign(held.substr(0, end));
      for (char& c : out)
        if (isControl(c)) c = ' ';
      return;
    }
  }
}

LaidFields::LaidFields(std::span<const int16_t> widths) {
  size_t pos = 1;
  positions_.push_back(pos);
  for (size_t k = 1; k < widths.size(); ++k) {
    // Widths 11, 4, 2 give starts 1, 12, 16 and end 18; a negative width counts as 0.
    pos += static_cast<size_t>(std::max<int16_t>(widths[k], 0));
    positions_.push_back(pos);
  }
}

size_t LaidFields::position(size_t k) const {
  if (k < 1) return 1;
  return positions_[std::min(k, positions_.size()) - 1];
}

size_t LaidFields::width(size_t k) const {
  // The last position is the end, not a field.
  if (k < 1 || k >= positions_.size()) return 0;
  return positions_[k] - positions_[k - 1];
}

}  // namespace ridu2
