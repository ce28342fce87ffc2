/*
 * Reads and writes numbers and texts at fixed positions of a byte record. Reads go through
 * within(), which clips the range to the bytes held; the callers then fill what is missing, with
 * blanks for text and zeros for numbers. Numbers are first gathered into an unsigned 64-bit value
 * and then narrowed or reinterpreted. The free functions go the other way, from a number to its
 * bytes, and putBytes places such bytes in a record.
 */
#include "suite/bytes.h"

#include <cstring>

#include "suite/text.h"

namespace ridu2 {

std::string ByteRecord::text(size_t pos, size_t width) const {
  std::string out;
  textInto(out, pos, width);
  return out;
}

void ByteRecord::textInto(std::string& out, size_t pos, size_t width) const {
  const std::string_view held = within(pos, width);
  out.assign(held);
  // The held part is never longer than width, so the count cannot wrap: 4 characters from position
  // 4 of a 5-byte record are two held and two blanks.
  out.append(width - held.size(), ' ');
}

uint64_t ByteRecord::littleEndian(size_t pos, size_t width) const {
  const std::string_view held = within(pos, width);
  uint64_t v = 0;
  // From the last byte down, so the first ends up lowest: 34 12 (hex) gives 0x1234. A number cut
  // off by the record's end keeps its low bytes.
  for (size_t i = held.size(); i > 0; --i) v = (v << 8) | static_cast<uint8_t>(held[i - 1]);
  return v;
}

uint8_t ByteRecord::byte(size_t pos) const { return static_cast<uint8_t>(littleEndian(pos, 1)); }

char ByteRecord::character(size_t pos) const {
  const std::string_view held = within(pos, 1);
  return held.empty() ? ' ' : held[0];
}

uint16_t ByteRecord::leU16(size_t pos) const { return static_cast<uint16_t>(littleEndian(pos, 2)); }

// The unsigned 16 bits are read as two's complement: FF FF gives -1.
int16_t ByteRecord::le16(size_t pos) const { return static_cast<int16_t>(leU16(pos)); }

int32_t ByteRecord::le32(size_t pos) const { return static_cast<int32_t>(static_cast<uint32_t>(littleEndian(pos, 4))); }

float ByteRecord::single(size_t pos) const {
  const uint32_t v = static_cast<uint32_t>(littleEndian(pos, 4));
  float f;
  // Copies the bit pattern instead of converting the value: 00 00 80 3F gives 1.0.
  std::memcpy(&f, &v, sizeof f);
  return f;
}

double ByteRecord::dbl(size_t pos) const {
  const uint64_t v = littleEndian(pos, 8);
  double d;
  std::memcpy(&d, &v, sizeof d);
  return d;
}

float singleFromBytes(std::string_view fourBytes) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i)
    v = (v << 8) | static_cast<uint8_t>(i < static_cast<int>(fourBytes.size()) ? fourBytes[i] : 0);
  float f;
  std::memcpy(&f, &v, sizeof f);
  return f;
}

namespace {
std::string littleEndian(uint64_t v, size_t width) {
  std::string out(width, '\0');
  // Width must not exceed 8, as a shift by 64 or more is undefined.
  for (size_t i = 0; i < width; ++i) out[i] = static_cast<char>((v >> (8 * i)) & 0xff);
  return out;
}
}  // namespace

std::string le16Bytes(int16_t v) { return littleEndian(static_cast<uint16_t>(v), 2); }
std::string le32Bytes(int32_t v) { return littleEndian(static_cast<uint32_t>(v), 4); }

std::string singleBytes(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return littleEndian(bits, 4);
}

std::string doubleBytes(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return littleEndian(bits, 8);
}

void putBytes(std::string& record, size_t pos, std::string_view bytes) {
  if (pos < 1) return;
  // Growth reaches just the end of the new bytes: two bytes put at position 5 of a 2-byte record
  // make it 6 long, with blanks at 3 and 4.
  if (record.size() < pos - 1 + bytes.size()) record.resize(pos - 1 + bytes.size(), ' ');
  record.replace(pos - 1, bytes.size(), bytes);
}

}  // namespace ridu2
