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

const Field& FieldTable::operator[](std::string_view name) const {
  for (const Field& f : fields_)
    if (f.name == name) return f;
  throw RunTimeError(kIllegalFunctionCall, "no field " + std::string(name) + " in the layout");
}

std::string FieldTable::text(const ByteRecord& record, std::string_view name) const {
  const Field& f = (*this)[name];
  return taken(f.take, record.text(f.position, f.width));
}

size_t FieldTable::length() const {
  size_t end = 0;
  for (const Field& f : fields_) end = std::max(end, f.position + f.width - 1);
  return end;
}

void FieldTable::put(std::string& record, std::string_view name, std::string_view value) const {
  const Field& f = (*this)[name];
  putBytes(record, f.position, fitWidth(value, f.width));
}

std::string FieldTable::build(std::initializer_list<std::pair<std::string_view, std::string_view>> values,
                              size_t length, char filler) const {
  std::string record(length ? length : this->length(), filler);
  for (const auto& [name, value] : values) put(record, name, value);
  return record;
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
