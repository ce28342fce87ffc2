// Block-stream files for the reader tests: block 1 (which readers never look
// at), a header from block 2 on that ends in the format's mark, then records
// built from {field, value} pairs through a field table, written back to back
// so that they run across the 128-byte blocks, then an optional tail.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "readers/fields.h"
#include "tests/field_table.h"

namespace ridu2::test {

inline constexpr size_t kBlock = 128;
inline constexpr char kEndOfFile = '\x1a';

using FieldValues = std::initializer_list<std::pair<std::string_view, std::string_view>>;

// Block 1 holds a header line of its own, CR LF included, so that a reader
// that looked at block 1 would start in the wrong place.
inline std::string firstBlock() {
  std::string block = "LOG FILE\r\n\r \r";
  block += std::string(1, '\0') + " ";
  block.resize(kBlock, 'h');
  return block;
}

// `text` padded with `filler` to a whole block (cut when longer).
inline std::string wholeBlock(std::string_view text = {}, char filler = 'H') {
  std::string block(text.substr(0, std::min(text.size(), kBlock)));
  block.resize(kBlock, filler);
  return block;
}

// Block 1, then `length` bytes from block 2 on whose last bytes are `end`
// (the format's mark and whatever it skips after it); the data follow.
inline std::string headerEndingWith(std::string_view end, size_t length = 60) {
  std::string header = firstBlock();
  header.append(length > end.size() ? length - end.size() : 0, 'H');
  header += end;
  return header;
}

// A record of `length` bytes of blanks with the values in their fields.
inline std::string record(const FieldTable& layout, size_t length, FieldValues values) {
  return layout.build(values, length);
}

// The record layout of one source kind: its record length and its fields.
struct KindLayout {
  int kind;
  size_t length;
  FieldTable fields;
};

inline std::string record(const KindLayout& layout, FieldValues values) {
  return record(layout.fields, layout.length, values);
}

// `record` with `values` ({field, value} pairs of any container) written over
// what its fields hold.
template <typename Values>
std::string withValues(const FieldTable& layout, std::string record, const Values& values) {
  for (const auto& [name, value] : values) layout.put(record, name, value);
  return record;
}

// The header, the records back to back and the tail.
inline std::string blockFile(std::string header, const std::vector<std::string>& records,
                             std::string_view tail = std::string_view(&kEndOfFile, 1)) {
  for (const std::string& r : records) header += r;
  header += tail;
  return header;
}

}  // namespace ridu2::test
