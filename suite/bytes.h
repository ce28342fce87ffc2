// A bounded binary or fixed-column record. Every position counts from 1 as the
// formats count; a read past the end gives blanks (text) or zero bytes
// (numbers), never an error. Numbers are little-endian. The record keeps its
// own copy of the bytes, so one built from a temporary stays valid.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ridu2 {

class ByteRecord {
 public:
  ByteRecord() = default;
  explicit ByteRecord(std::string_view bytes) : bytes_(bytes) {}

  size_t size() const { return bytes_.size(); }
  std::string_view bytes() const { return bytes_; }

  // `width` characters from `pos`, padded with blanks past the end.
  std::string text(size_t pos, size_t width) const;
  // One byte as an unsigned number (0 past the end).
  uint8_t byte(size_t pos) const;
  char character(size_t pos) const;  // blank past the end
  int16_t le16(size_t pos) const;
  uint16_t leU16(size_t pos) const;
  int32_t le32(size_t pos) const;
  float single(size_t pos) const;
  double dbl(size_t pos) const;

 private:
  std::string raw(size_t pos, size_t width) const;  // zero bytes past the end
  std::string bytes_;
};

std::string le16Bytes(int16_t v);
std::string le32Bytes(int32_t v);
std::string singleBytes(float v);
std::string doubleBytes(double v);
float singleFromBytes(std::string_view fourBytes);

// Writes `bytes` into `record` at `pos` (from 1), growing it with blanks if needed.
void putBytes(std::string& record, size_t pos, std::string_view bytes);

}  // namespace ridu2
