// Text helpers shared by every layer. Text is bytes: std::string holding 8-bit
// characters, never reinterpreted as UTF-8. Positions count from 1 where the
// formats count from 1; nothing here throws on a position past the end.
#pragma once

#include <bit>
#include <string>
#include <string_view>

#include "suite/byte_words.h"

namespace ridu2 {

std::string trimLeft(std::string_view s);
std::string trimRight(std::string_view s);
std::string trim(std::string_view s);
// The same as views into `s`: nothing is copied (the per-contact paths).
inline std::string_view trimLeftView(std::string_view s) {
  size_t b = 0;
  while (b < s.size() && s[b] == ' ') ++b;
  return s.substr(b);
}
// Trailing blanks are looked at eight bytes at a time: fields padded with
// blanks to their width are trimmed per contact, many of them per record.
inline std::string_view trimRightView(std::string_view s) {
  using namespace byte_words;
  size_t e = s.size();
  for (; e >= 8; e -= 8) {
    const uint64_t nonBlank = ~bytesEqual(load(s.data() + e - 8), ' ') & kHigh;
    if (nonBlank != 0) return s.substr(0, e - static_cast<size_t>(std::countl_zero(nonBlank)) / 8);
  }
  while (e > 0 && s[e - 1] == ' ') --e;
  return s.substr(0, e);
}
inline std::string_view trimView(std::string_view s) { return trimLeftView(trimRightView(s)); }
// The same on `s` in place, keeping its buffer.
void trimLeftInPlace(std::string& s);
void trimRightInPlace(std::string& s);
void trimInPlace(std::string& s);

// `s` padded with blanks on the right, or cut, to exactly `width` characters.
std::string fitWidth(std::string_view s, size_t width);
// The same appended to `out`, without a temporary (the log record is built this way).
void appendFitted(std::string& out, std::string_view s, size_t width);
// The first `n` characters of `s` (all of it when shorter).
std::string cut(std::string_view s, size_t n);
// The last `width` characters of a long text, marked as cut by "..." in front.
std::string tail(const std::string& text, size_t width);
// Characters `pos` (from 1) to `pos + width - 1`; past the end they are missing.
std::string mid(std::string_view s, size_t pos, size_t width = std::string::npos);
// The same characters as a view into `s`: nothing is copied.
std::string_view midView(std::string_view s, size_t pos, size_t width = std::string::npos);
// Like `mid`, but padded with blanks to `width`: a position past the end gives blanks.
std::string field(std::string_view s, size_t pos, size_t width);

std::string toUpper(std::string_view s);
std::string toLower(std::string_view s);
bool startsWithNoCase(std::string_view s, std::string_view prefix);
bool equalsNoCase(std::string_view a, std::string_view b);

// Removes leading and trailing blanks and reduces each run of blanks to one.
std::string collapseBlanks(std::string_view s);

// Replaces every zero byte with a blank.
std::string zerosToBlanks(std::string_view s);

// Replaces every blank with the digit "0" (dates and times written with blanks).
std::string blanksToZeros(std::string_view s);

// The whole of `s` up to (not including) its first zero byte.
std::string untilZero(std::string_view s);

// A byte as two upper-case hexadecimal digits ("E9"), for escapes and messages.
std::string hexDigits(unsigned char byte);

// `s` with every byte outside 32-126, and every byte of `alsoEscaped`, written
// as \xHH: plain ASCII that a terminal shows as it is and that reads back
// without doubt.
std::string escapedBytes(std::string_view s, std::string_view alsoEscaped = "\\");

// Copies `n` bytes from `from` to `to`; up to kShortText bytes with at most
// two fixed-size moves, each inside both texts: the records formed per
// contact copy many short texts, and a call per text costs more than the copy.
inline constexpr size_t kShortText = 32;
inline void copyShortText(char* to, const char* from, size_t n) {
  if (n > kShortText) {
    __builtin_memcpy(to, from, n);
  } else if (n >= 16) {
    __builtin_memcpy(to, from, 16);
    __builtin_memcpy(to + n - 16, from + n - 16, 16);
  } else if (n >= 8) {
    __builtin_memcpy(to, from, 8);
    __builtin_memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    __builtin_memcpy(to, from, 4);
    __builtin_memcpy(to + n - 4, from + n - 4, 4);
  } else {
    for (size_t i = 0; i < n; ++i) to[i] = from[i];
  }
}

// Inline: the readers and keys ask for every character they read.
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
// `c` upper case when it is an ASCII letter; every other byte as it is.
inline char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
// Whether `s` is not empty and all digits.
bool allDigits(std::string_view s);
inline bool isUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace ridu2
