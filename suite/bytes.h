// A bounded binary or fixed-column record. Every position counts from 1 as the
// formats count; a read past the end gives blanks (text) or zero bytes
// (numbers), never an error. Numbers are little-endian. A record built from
// bytes keeps its own copy of them, so one built from a temporary stays valid;
// one made `over` bytes reads them in place, without a copy, and must not
// outlive them (the shared record mechanisms hand each record to a reader so).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

namespace ridu2 {

class ByteRecord {
 public:
  ByteRecord() = default;
  explicit ByteRecord(std::string_view bytes) : owned_(bytes), bytes_(owned_), owns_(true) {}
  static ByteRecord over(std::string_view bytes) {
    ByteRecord record;
    record.bytes_ = bytes;
    return record;
  }
  ByteRecord(const ByteRecord& other) : owned_(other.owned_), bytes_(other.bytes_), owns_(other.owns_) { repoint(); }
  ByteRecord(ByteRecord&& other) noexcept
      : owned_(std::move(other.owned_)), bytes_(other.bytes_), owns_(other.owns_) {
    repoint();
    other.repoint();
  }
  ByteRecord& operator=(const ByteRecord& other) {
    if (this != &other) *this = ByteRecord(other);
    return *this;
  }
  ByteRecord& operator=(ByteRecord&& other) noexcept {
    owned_ = std::move(other.owned_);
    bytes_ = other.bytes_;
    owns_ = other.owns_;
    repoint();
    other.repoint();
    return *this;
  }

  size_t size() const { return bytes_.size(); }
  std::string_view bytes() const { return bytes_; }

  // `width` characters from `pos`, padded with blanks past the end.
  std::string text(size_t pos, size_t width) const;
  // The same into `out`, reusing its buffer.
  void textInto(std::string& out, size_t pos, size_t width) const;
  // Of positions `pos` to `pos + width - 1`, those the record holds.
  std::string_view within(size_t pos, size_t width) const {  // inline: every field of every record asks
    if (pos < 1 || pos > bytes_.size()) return {};
    return bytes_.substr(pos - 1, width);
  }
  // One byte as an unsigned number (0 past the end).
  uint8_t byte(size_t pos) const;
  char character(size_t pos) const;  // blank past the end
  int16_t le16(size_t pos) const;
  uint16_t leU16(size_t pos) const;
  int32_t le32(size_t pos) const;
  float single(size_t pos) const;
  double dbl(size_t pos) const;

 private:
  uint64_t littleEndian(size_t pos, size_t width) const;  // zero bytes past the end
  void repoint() {
    if (owns_) bytes_ = owned_;
  }
  std::string owned_;
  std::string_view bytes_;
  bool owns_ = false;
};

std::string le16Bytes(int16_t v);
std::string le32Bytes(int32_t v);
std::string singleBytes(float v);
// The same written at `at`, into a record being formed: no string per number.
inline void putLe16(char* at, uint16_t v) {
  at[0] = static_cast<char>(v & 0xFF);
  at[1] = static_cast<char>(v >> 8);
}
inline void putLe32(char* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
// The bits of a single-precision number (what singleBytes writes).
inline uint32_t floatBits(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}
std::string doubleBytes(double v);
float singleFromBytes(std::string_view fourBytes);

// Writes `bytes` into `record` at `pos` (from 1), growing it with blanks if needed.
void putBytes(std::string& record, size_t pos, std::string_view bytes);

}  // namespace ridu2
