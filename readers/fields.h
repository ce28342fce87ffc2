// Fields of fixed-position records, declared once per layout in the terms of
// the format. A reader's layout is a FieldLayout: one row a field, named by an
// enumerator of the layout's own enum, with its first position counted from 1,
// its width, how its text is taken, its kind (text or a little-endian number)
// and, for a field stored as read, the transfer-record slot it is copied into.
// The rows are checked when the program is built: a name that is not in the
// enum does not compile, and the rows must stand in the enum's order, one per
// enumerator. Positions past the end of a record read as blanks or zero bytes
// (suite/bytes.h ByteRecord).
// Also a table of fields by name, which tests build records from, and field
// lists laid back to back by a list of widths (column lists B, C).
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "record/transfer_record.h"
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
// The same on `text` in place, reusing its buffer.
void takeInPlace(Take take, std::string& text);
// The field of `width` characters whose bytes the record holds are `held`
// (blanks stand for the rest), taken into `out`: one copy of what is kept,
// reusing its buffer.
void takeInto(Take take, std::string& out, std::string_view held, size_t width);

// How a field's bytes are read: as text, or as a little-endian number.
enum class Kind : uint8_t { text, byte, le16, leU16, le32, single, dbl };

constexpr size_t widthOf(Kind kind) {
  switch (kind) {
    case Kind::byte: return 1;
    case Kind::le16:
    case Kind::leU16: return 2;
    case Kind::le32:
    case Kind::single: return 4;
    case Kind::dbl: return 8;
    case Kind::text: break;
  }
  return 0;
}

// One row of a FieldLayout: {name, position, width[, take][, slot]} for text,
// {name, position, kind} for a number. A text row with a slot is copied into
// that slot as taken; a width of 0 is a field the layout does not have.
template <typename Name>
struct FieldRow {
  constexpr FieldRow(Name name, size_t position, size_t width, Take take = Take::asIs, int slot = 0)
      : name(name), position(position), width(width), take(take), slot(slot) {}
  constexpr FieldRow(Name name, size_t position, size_t width, int slot)
      : FieldRow(name, position, width, Take::asIs, slot) {}
  constexpr FieldRow(Name name, size_t position, Kind kind)
      : name(name), position(position), width(widthOf(kind)), kind(kind) {}

  Name name;
  size_t position;
  size_t width;
  Take take = Take::asIs;
  Kind kind = Kind::text;
  int slot = 0;
};

// The fields of a layout, indexed by `Name`, an enum whose enumerators count
// from 0 and end with `count`. Only built at compile time.
template <typename Name>
class FieldLayout {
 public:
  using Row = FieldRow<Name>;
  static constexpr size_t kFields = static_cast<size_t>(Name::count);

  consteval FieldLayout(const Row (&rows)[kFields]) : rows_(std::to_array(rows)) { check(rows_); }

  constexpr const Row& operator[](Name name) const { return rows_[static_cast<size_t>(name)]; }
  constexpr const std::array<Row, kFields>& rows() const { return rows_; }
  constexpr size_t position(Name name) const { return (*this)[name].position; }
  constexpr size_t width(Name name) const { return (*this)[name].width; }

  // The end of the last-ending field: the record length the layout covers.
  constexpr size_t length() const {
    size_t end = 0;
    for (const Row& row : rows_)
      if (row.width > 0 && row.position + row.width - 1 > end) end = row.position + row.width - 1;
    return end;
  }

  // A text field as the layout takes it.
  std::string text(const ByteRecord& record, Name name) const {
    std::string out;
    textInto(out, record, name);
    return out;
  }
  void textInto(std::string& out, const ByteRecord& record, Name name) const { takeField(out, record, (*this)[name]); }

  // A number field by its kind (a text field reads 0): whole, or as a real number.
  int64_t integer(const ByteRecord& record, Name name) const { return integerOf(record, (*this)[name]); }
  double number(const ByteRecord& record, Name name) const { return numberOf(record, (*this)[name]); }

  // Copies every field that has a slot into it, as taken.
  void copyInto(const ByteRecord& record, TransferRecord& into) const {
    for (const Row& row : rows_)
      if (row.slot != 0) takeField(into[row.slot], record, row);
  }

 private:
  template <typename RowOf>
  static void takeField(std::string& out, const ByteRecord& record, const RowOf& row) {
    takeInto(row.take, out, record.within(row.position, row.width), row.width);
  }
  template <typename RowOf>
  static int64_t integerOf(const ByteRecord& record, const RowOf& row) {
    switch (row.kind) {
      case Kind::byte: return record.byte(row.position);
      case Kind::le16: return record.le16(row.position);
      case Kind::leU16: return record.leU16(row.position);
      case Kind::le32: return record.le32(row.position);
      case Kind::single: return static_cast<int64_t>(record.single(row.position));
      case Kind::dbl: return static_cast<int64_t>(record.dbl(row.position));
      case Kind::text: break;
    }
    return 0;
  }
  template <typename RowOf>
  static double numberOf(const ByteRecord& record, const RowOf& row) {
    switch (row.kind) {
      case Kind::single: return record.single(row.position);
      case Kind::dbl: return record.dbl(row.position);
      default: return static_cast<double>(integerOf(record, row));
    }
  }

  // Stops the build when a row stands out of the enum's order, or a number
  // field has a slot.
  static consteval void check(const std::array<Row, kFields>& rows) {
    for (size_t i = 0; i < kFields; ++i) {
      if (static_cast<size_t>(rows[i].name) != i) throw "a row stands out of its enum's order";
      if (rows[i].slot != 0 && rows[i].kind != Kind::text) throw "only a text field is copied into a slot";
      if (rows[i].width > 0 && rows[i].position < 1) throw "positions count from 1";
    }
  }

  std::array<Row, kFields> rows_;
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
