#include "suite/bytes.h"

#include <cstring>

#include "suite/text.h"

namespace ridu2 {

std::string ByteRecord::text(size_t pos, size_t width) const { return field(bytes_, pos, width); }

std::string ByteRecord::raw(size_t pos, size_t width) const {
  std::string out(width, '\0');
  for (size_t i = 0; i < width; ++i)
    if (pos >= 1 && pos - 1 + i < bytes_.size()) out[i] = bytes_[pos - 1 + i];
  return out;
}

uint8_t ByteRecord::byte(size_t pos) const {
  return static_cast<uint8_t>(raw(pos, 1)[0]);
}

char ByteRecord::character(size_t pos) const { return text(pos, 1)[0]; }

uint16_t ByteRecord::leU16(size_t pos) const {
  std::string b = raw(pos, 2);
  return static_cast<uint16_t>(static_cast<uint8_t>(b[0]) | (static_cast<uint8_t>(b[1]) << 8));
}

int16_t ByteRecord::le16(size_t pos) const { return static_cast<int16_t>(leU16(pos)); }

int32_t ByteRecord::le32(size_t pos) const {
  std::string b = raw(pos, 4);
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[i]);
  return static_cast<int32_t>(v);
}

float ByteRecord::single(size_t pos) const { return singleFromBytes(raw(pos, 4)); }

double ByteRecord::dbl(size_t pos) const {
  std::string b = raw(pos, 8);
  uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[i]);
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
  if (record.size() < pos - 1 + bytes.size()) record.resize(pos - 1 + bytes.size(), ' ');
  record.replace(pos - 1, bytes.size(), bytes);
}

}  // namespace ridu2
