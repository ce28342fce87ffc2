// A layout looked up by field name, for building and reading test records:
// the readers' own layouts are checked when the program is built, and the
// tests write their records out with this table on their own, as an
// independent check of those layouts.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "readers/fields.h"
#include "suite/errors.h"
#include "suite/keys.h"
#include "suite/text.h"

namespace ridu2 {

struct Field {
  std::string_view name;
  size_t position = 1;  // first position, counted from 1
  size_t width = 0;
  Take take = Take::asIs;
};

class FieldTable {
 public:
  constexpr FieldTable(std::span<const Field> fields) : fields_(fields) {}
  template <size_t N>
  constexpr FieldTable(const Field (&fields)[N]) : fields_(fields) {}

  // The field of that name; a name not in the table is a RunTimeError.
  const Field& operator[](std::string_view name) const;
  // The field's text from `record`, taken as the table says.
  std::string text(const ByteRecord& record, std::string_view name) const;
  std::string text(std::string_view record, std::string_view name) const { return text(ByteRecord(record), name); }
  // The record length the table covers (the end of its last-ending field).
  size_t length() const;

  // A record of `length` bytes of `filler` with the values written into their
  // fields (cut or padded with blanks to the field's width).
  std::string build(std::initializer_list<std::pair<std::string_view, std::string_view>> values, size_t length = 0,
                    char filler = ' ') const;
  void put(std::string& record, std::string_view name, std::string_view value) const;

 private:
  std::span<const Field> fields_;
};

inline const Field& FieldTable::operator[](std::string_view name) const {
  for (const Field& f : fields_)
    if (f.name == name) return f;
  throw RunTimeError(kIllegalFunctionCall, "no field " + std::string(name) + " in the layout");
}

inline std::string FieldTable::text(const ByteRecord& record, std::string_view name) const {
  const Field& f = (*this)[name];
  return taken(f.take, record.text(f.position, f.width));
}

inline size_t FieldTable::length() const {
  size_t end = 0;
  for (const Field& f : fields_) end = std::max(end, f.position + f.width - 1);
  return end;
}

inline void FieldTable::put(std::string& record, std::string_view name, std::string_view value) const {
  const Field& f = (*this)[name];
  putBytes(record, f.position, fitWidth(value, f.width));
}

inline std::string FieldTable::build(std::initializer_list<std::pair<std::string_view, std::string_view>> values,
                                     size_t length, char filler) const {
  std::string record(length ? length : this->length(), filler);
  for (const auto& [name, value] : values) put(record, name, value);
  return record;
}

}  // namespace ridu2
