// Fields of fixed-position records, declared once per layout in the terms of
// the format: a table of {name, first position counted from 1, width, how the
// text is taken}. Readers read fields by name from their table; tests build
// records from {name, value} pairs through the same table. Positions past the
// end of a record read as blanks (suite/bytes.h ByteRecord).
// Also field lists laid back to back by a list of widths (column lists B, C).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "suite/bytes.h"

namespace ridu2 {

// How a field's text is taken from its positions.
enum class Take {
  asIs,       // every character, blanks included
  trimmed,    // leading and trailing blanks removed
  trimRight,  // trailing blanks removed
  trimLeft,   // leading blanks removed
  cleaned,    // control characters as blanks, trailing blanks removed (CleanField)
};

std::string taken(Take take, std::string text);

// Positions `pos` to `pos + width - 1`, leading and trailing blanks removed.
inline std::string trimmedText(const ByteRecord& record, size_t pos, size_t width) {
  return taken(Take::trimmed, record.text(pos, width));
}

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

// Fields lying back to back from position 1 with the widths of entries
// 1..n of `widths` (entry 0 unused, as in column lists B and C).
class LaidFields {
 public:
  explicit LaidFields(std::span<const int16_t> widths);
  size_t count() const { return positions_.size() - 1; }
  size_t position(size_t k) const;  // from 1; past the list: one after the last field
  size_t width(size_t k) const;     // 0 past the list
  std::string text(const ByteRecord& record, size_t k) const { return record.text(position(k), width(k)); }

 private:
  std::vector<size_t> positions_;  // positions_[k - 1] is field k's, the last one the end
};

}  // namespace ridu2
