// Fixtures of random-access sources: records of fields laid back to back by a
// width list (column lists B and C, the log record's widths), filled from
// {field number, value} pairs, and files of records of one length.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "readers/fields.h"
#include "suite/bytes.h"
#include "suite/text.h"

namespace ridu2::test {

// A record of `length` bytes of `filler` with each value cut or padded with
// blanks to the width of its field.
inline std::string laidRecord(const LaidFields& fields, size_t length,
                              std::initializer_list<std::pair<size_t, std::string_view>> values, char filler = ' ') {
  std::string record(length, filler);
  for (const auto& [k, value] : values) putBytes(record, fields.position(k), fitWidth(value, fields.width(k)));
  return record;
}

// `record` cut or padded with `filler` to `length` bytes.
inline std::string sized(std::string record, size_t length, char filler = ' ') {
  record.resize(length, filler);
  return record;
}

}  // namespace ridu2::test
