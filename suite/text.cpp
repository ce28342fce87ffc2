/*
 * Byte-wise trimming, padding, cutting, case change and escaping of text. The trimming and cutting
 * functions mostly copy the result of a view helper into a new string, while the in-place ones
 * change the caller's. Only the blank character is trimmed, not tabs, and case changes touch ASCII
 * letters alone, so bytes above 127 stay as they are.
 */
#include "suite/text.h"

namespace ridu2 {

std::string trimLeft(std::string_view s) { return std::string(trimLeftView(s)); }

std::string trimRight(std::string_view s) { return std::string(trimRightView(s)); }

std::string trim(std::string_view s) { return std::string(trimView(s)); }

void trimLeftInPlace(std::string& s) {
  size_t b = 0;
  while (b < s.size() && s[b] == ' ') ++b;
  s.erase(0, b);
}

void trimRightInPlace(std::string& s) { s.resize(trimRightView(s).size()); }

void trimInPlace(std::string& s) {
  // Right end first: a text of blanks only is then already empty, and the erase at the front moves
  // fewer bytes.
  trimRightInPlace(s);
  trimLeftInPlace(s);
}

std::string fitWidth(std::string_view s, size_t width) {
  std::string out;
  appendFitted(out, s, width);
  return out;
}

void appendFitted(std::string& out, std::string_view s, size_t width) {
  // substr stops at the end of s, so kept is never longer than width and the subtraction below
  // cannot wrap. "AB" at width 5 gets 3 blanks.
  const std::string_view kept = s.substr(0, width);
  out.append(kept);
  out.append(width - kept.size(), ' ');
}

std::string cut(std::string_view s, size_t n) { return std::string(s.substr(0, n)); }

std::string tail(const std::string& text, size_t width) {
  if (text.size() <= width) return text;
  // Too narrow for the dots, so the bare end is given. Otherwise they count towards width:
  // "ABCDEFGH" at 6 becomes "...FGH".
  if (width < 3) return text.substr(text.size() - width);
  return "..." + text.substr(text.size() - (width - 3));
}

std::string mid(std::string_view s, size_t pos, size_t width) { return std::string(midView(s, pos, width)); }

std::string_view midView(std::string_view s, size_t pos, size_t width) {
  // Tested before substr, which throws on a start past the end; position 0 would wrap to a huge
  // start.
  if (pos < 1 || pos > s.size()) return {};
  return s.substr(pos - 1, width);
}

std::string field(std::string_view s, size_t pos, size_t width) {
  return fitWidth(mid(s, pos, width), width);
}

std::string toUpper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = asciiUpper(c);
  return out;
}

std::string toLower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && equalsNoCase(s.substr(0, prefix.size()), prefix);
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (asciiUpper(a[i]) != asciiUpper(b[i])) return false;
  return true;
}

std::string collapseBlanks(std::string_view s) {
  std::string t = trim(s), out;
  out.reserve(t.size());
  // A blank is dropped when the last character kept is one too.
  for (char c : t)
    if (!(c == ' ' && !out.empty() && out.back() == ' ')) out.push_back(c);
  return out;
}

std::string zerosToBlanks(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c == '\0') c = ' ';
  return out;
}

std::string blanksToZeros(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c == ' ') c = '0';
  return out;
}

std::string untilZero(std::string_view s) {
  // Without a zero byte find gives npos, and substr then takes the whole text.
  size_t z = s.find('\0');
  return std::string(s.substr(0, z));
}

std::string hexDigits(unsigned char byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  return {kHex[byte >> 4], kHex[byte & 15]};
}

std::string escapedBytes(std::string_view s, std::string_view alsoEscaped) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    // Unsigned, so a byte such as 0xE9 compares as 233 and is escaped.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 32 && byte <= 126 && alsoEscaped.find(c) == std::string_view::npos) out.push_back(c);
    else out += "\\x" + hexDigits(byte);
  }
  return out;
}


bool allDigits(std::string_view s) {
  // The loop alone would accept an empty text.
  if (s.empty()) return false;
  for (char c : s)
    if (!isDigit(c)) return false;
  return true;
}

}  // namespace ridu2
