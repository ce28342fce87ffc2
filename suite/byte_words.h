// Eight bytes of a text looked at as one 64-bit word: which of them are a
// given byte, which have their top bit set, and the word with its letters in
// upper case. A scanner that reads a word where it would read eight bytes one
// by one does a handful of operations instead of eight compares and branches.
// Byte i of the text is byte i of the word (its bits 8i to 8i+7), whatever the
// machine's byte order.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ridu2::byte_words {

inline constexpr uint64_t kOnes = 0x0101010101010101ull;
inline constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
inline constexpr uint64_t kHigh = 0x8080808080808080ull;

// The eight bytes at `p`, byte i of the text as byte i of the word.
inline uint64_t load(const char* p) {
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

// The first `n` bytes at `p` (n from 0 to 8) as a word, zeros after them,
// reading no byte past them. Read from the text itself, not from a buffer
// just filled: a word loaded over bytes stored a moment before waits until
// the stores are done.
inline uint64_t loadFirst(const char* p, size_t n) {
  if (n >= 8) return load(p);
  auto byteAt = [p](size_t i) { return uint64_t{static_cast<unsigned char>(p[i])} << (8 * i); };
  if (n >= 4) {
    uint32_t low, high;  // overlapping when n < 8: the same bytes in both
    std::memcpy(&low, p, sizeof low);
    std::memcpy(&high, p + n - 4, sizeof high);
    if constexpr (std::endian::native == std::endian::big) low = __builtin_bswap32(low), high = __builtin_bswap32(high);
    return uint64_t{low} | uint64_t{high} << (8 * (n - 4));
  }
  if (n == 0) return 0;
  return byteAt(0) | byteAt(n / 2) | byteAt(n - 1);  // bytes 0, 1 and 2 of one to three
}

// Stores the first `n` bytes of `word` (n from 0 to 8) at `p`, byte i of the
// word as byte i of the text.
inline void storeFirst(char* p, uint64_t word, size_t n) {
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  std::memcpy(p, &word, n < 8 ? n : 8);
}

// The top bit of each byte of `word` that is zero, and no other bit (exact:
// no carry runs from one byte into the next).
constexpr uint64_t zeroBytes(uint64_t word) { return ~(((word & kLow7) + kLow7) | word | kLow7); }

// The top bit of each byte of `word` that is `byte`.
constexpr uint64_t bytesEqual(uint64_t word, unsigned char byte) { return zeroBytes(word ^ (kOnes * byte)); }

// The top bit of each byte of `word` at or above 0x80.
constexpr uint64_t highBytes(uint64_t word) { return word & kHigh; }

// The index of the first byte marked in `marks` (a result of the above; not 0).
inline size_t firstMarked(uint64_t marks) { return static_cast<size_t>(std::countr_zero(marks)) / 8; }

// The first `n` bytes of a word (n from 0 to 8) as a mask.
constexpr uint64_t firstBytes(size_t n) { return n >= 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * n)) - 1; }

// `word` with its bytes 'a' to 'z' as 'A' to 'Z'; every other byte as it is.
constexpr uint64_t upperCase(uint64_t word) {
  const uint64_t low7 = word & kLow7;
  const uint64_t fromA = low7 + kOnes * (0x80 - 'a');       // top bit set where low7 >= 'a'
  const uint64_t pastZ = low7 + kOnes * (0x80 - 'z' - 1);   // top bit set where low7 > 'z'
  const uint64_t lower = fromA & ~pastZ & ~word & kHigh;    // and the byte itself below 0x80
  return word ^ (lower >> 2);                               // 0x80 >> 2 is the case bit 0x20
}

// The top bit of each byte of `word` that is a digit, '0' to '9': its high
// half is 3 and its low half at most 9 (which adding 6 leaves below 16).
constexpr uint64_t digitBytes(uint64_t word) {
  const uint64_t highHalfIs3 = bytesEqual(word & (kOnes * 0xF0), 0x30);
  const uint64_t lowHalfPast9 = ((word & (kOnes * 0x0F)) + kOnes * 6) & (kOnes * 0x10);
  return highHalfIs3 & ~(lowHalfPast9 << 3);
}

// The number the first `n` bytes of `word` write in decimal (n from 1 to 8,
// each of them a digit), without a loop: the digits are moved to the top of
// the word, then joined in pairs, in fours and in eights.
constexpr uint64_t digitsValue(uint64_t word, size_t n) {
  // An eight-digit number, the leading digit in byte 0: zeros, then the n digits.
  uint64_t digits = (word & (kOnes * 0x0F)) << (8 * (8 - n));
  digits = (digits * 10 + (digits >> 8)) & 0x00FF00FF00FF00FFull;     // two digits in each 16 bits
  digits = (digits * 100 + (digits >> 16)) & 0x0000FFFF0000FFFFull;   // four in each 32 bits
  return (digits * 10000 + (digits >> 32)) & 0xFFFFFFFFull;           // all eight
}

// Sixteen bytes looked at once, as bits: bit i of a result stands for byte i.
// With SSE2 (every x86-64) one compare per byte value does all sixteen;
// elsewhere two words do, as above.

// The first `n` bits (n from 0 to 16) of a sixteen-byte result as a mask.
constexpr uint32_t firstOf16(size_t n) { return n >= 16 ? 0xFFFFu : (1u << n) - 1; }

// The top bits of the bytes of a word as bits 0 to 7.
constexpr uint32_t topBitsOf(uint64_t marks) {
  return static_cast<uint32_t>(((marks & kHigh) >> 7) * 0x0102040810204080ull >> 56);
}

// Which of the sixteen bytes at `p` are one of `Bytes`, a word at a time.
template <unsigned char... Bytes>
uint32_t bytesAmong16ByWords(const char* p) {
  const uint64_t low = load(p), high = load(p + 8);
  return topBitsOf((bytesEqual(low, Bytes) | ...)) | topBitsOf((bytesEqual(high, Bytes) | ...)) << 8;
}
// Which of them are at or above 0x80, a word at a time.
inline uint32_t highBytes16ByWords(const char* p) { return topBitsOf(load(p)) | topBitsOf(load(p + 8)) << 8; }

#if defined(__SSE2__)
template <unsigned char... Bytes>
inline uint32_t bytesAmong16(const char* p) {
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i among = (_mm_setzero_si128() | ... | _mm_cmpeq_epi8(block, _mm_set1_epi8(static_cast<char>(Bytes))));
  return static_cast<uint32_t>(_mm_movemask_epi8(among));
}
inline uint32_t highBytes16(const char* p) {
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))));
}
#else
template <unsigned char... Bytes>
inline uint32_t bytesAmong16(const char* p) {
  return bytesAmong16ByWords<Bytes...>(p);
}
inline uint32_t highBytes16(const char* p) { return highBytes16ByWords(p); }
#endif

}  // namespace ridu2::byte_words
