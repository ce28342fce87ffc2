/*
 * Maps code page 437 bytes to Unicode by table lookup, and brings outside text back to single
 * bytes through a chain of ever looser matches. appendAsCp437 copies the leading ASCII, tests the
 * rest once for UTF-8, then decodes it by sequence or maps it byte by byte; both routes hand each
 * non-ASCII character to appendCharacter. That one asks cp437OfUnicode first, which searches a
 * sorted copy of kHigh made on first use. kHigh therefore serves both directions, and a change to
 * it alters both.
 */
#include "suite/code_page.h"

#include <algorithm>
#include <array>
#include <utility>

namespace ridu2 {

namespace {

// Indexed by byte - 128: byte 130 reads entry 2, U+00E9. The characters must stay distinct,
// because the way back finds only the lowest byte of a repeated one.
constexpr char16_t kHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};
constexpr char16_t kLow[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// Windows-1252 characters of the bytes 128-159 (0 where it defines none).
constexpr char16_t kWindows[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The plain letters of U+00C0-U+017F (Latin-1 letters and Latin Extended-A).
constexpr std::string_view kPlainLatin =
    "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty"
    "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiIiJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUu"
    "WwYyYZzZzZzs";

// Punctuation of other programs that has a plain counterpart.
constexpr std::pair<char16_t, char> kPlainPunctuation[] = {
    {0x00A6, '|'}, {0x00A9, 'C'}, {0x00AE, 'R'}, {0x00B4, '\''}, {0x00B8, ','}, {0x02C6, '^'}, {0x02DC, '~'},
    {0x2010, '-'}, {0x2011, '-'}, {0x2012, '-'}, {0x2013, '-'},  {0x2014, '-'}, {0x2015, '-'}, {0x2018, '\''},
    {0x2019, '\''}, {0x201A, ','}, {0x201B, '\''}, {0x201C, '"'}, {0x201D, '"'}, {0x201E, '"'}, {0x2020, '+'},
    {0x2021, '+'}, {0x2022, '*'}, {0x2026, '.'}, {0x2030, '%'},  {0x2039, '<'}, {0x203A, '>'}, {0x2212, '-'},
};

// The code page 437 bytes 128-255 ordered by their characters, for the way back.
const std::array<std::pair<char32_t, uint8_t>, 128>& byCharacter() {
  // Built once, on the first call; the reference handed out stays valid for the rest of the
  // program.
  static const std::array<std::pair<char32_t, uint8_t>, 128> table = [] {
    std::array<std::pair<char32_t, uint8_t>, 128> t{};
    for (size_t i = 0; i < 128; ++i) t[i] = {kHigh[i], static_cast<uint8_t>(128 + i)};
    // Pairs compare by character first, which is the order the binary search in cp437OfUnicode
    // needs.
    std::sort(t.begin(), t.end());
    return t;
  }();
  return table;
}

// Writes one to three bytes, enough for the tables here, whose characters all lie below U+10000.
// U+2592 becomes E2 96 92.
void appendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out.push_back(static_cast<char>(u));
  } else if (u < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (u >> 6)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (u >> 12)));
    out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
  }
}

// The byte that stands for `u` in the log: its own, a plain letter, or "?".
// Combining accents (text written decomposed) are dropped: the letter before stays.
void appendCharacter(std::string& out, char32_t u) {
  if (u < 0x80) {
    out.push_back(static_cast<char>(u));
    return;
  }
  // Decomposed text such as "e" followed by U+0301 thus gives a plain "e" and not "e?".
  if (u >= 0x0300 && u <= 0x036F) return;
  // The exact byte is tried before the plain letters, so U+00E9 stays byte 130 although
  // kPlainLatin has an "e" for it.
  if (auto c = cp437OfUnicode(u)) {
    out.push_back(*c);
    return;
  }
  // The string is indexed by distance from U+00C0: U+0160 reads position 160, an "S". A character
  // added or removed in the middle would shift all the letters after it.
  if (u >= 0x00C0 && u < 0x00C0 + kPlainLatin.size()) {
    out.push_back(kPlainLatin[u - 0x00C0]);
    return;
  }
  for (const auto& [code, plain] : kPlainPunctuation)
    if (code == u) {
      out.push_back(plain);
      return;
    }
  out.push_back('?');
}

// The length of the UTF-8 sequence at `s[i]`, 0 when none starts there. A
// sequence of two bytes or more cut by the end of the text (a length counted
// in characters, not bytes) counts as `cut`.
size_t sequenceLength(std::string_view s, size_t i, bool& cut) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = b(i);
  size_t length;
  // Only the second byte has narrower bounds, after four leads: E0 and F0 could otherwise begin
  // overlong forms, ED surrogates, and F4 values past U+10FFFF. C0 and C1 get length 0, since they
  // can only begin overlong forms.
  unsigned char low = 0x80, high = 0xBF;  // the bounds of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
  else return 0;
  for (size_t k = 1; k < length; ++k) {
    if (i + k >= s.size()) {
      // A lone lead byte at the end is a Latin-1 letter ("Jos\xE9") rather
      // than the start of a character.
      if (k < 2) return 0;
      // The length returned is what remains of the text, so a caller that adds it lands exactly on
      // the end. The caller sets `cut` to false beforehand; here it is only ever raised.
      cut = true;
      return s.size() - i;
    }
    const unsigned char c = b(i + k);
    if (k == 1 ? c < low || c > high : c < 0x80 || c > 0xBF) return 0;
  }
  return length;
}

bool isUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    bool cut = false;
    const size_t length = sequenceLength(s, i, cut);
    // One bad sequence rejects the whole text, so the two readings are never mixed within one
    // call.
    if (length == 0) return false;
    i += length;
  }
  return true;
}

// Checks nothing itself: `length` must come from sequenceLength with `cut` still false. C3 A9
// gives (3 << 6) | 0x29 = U+00E9.
char32_t decodeSequence(std::string_view s, size_t i, size_t length) {
  const auto b = [&](size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[i + k])); };
  switch (length) {
    case 2: return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3: return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    default: return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
  }
}

}  // namespace

char32_t unicodeOfCp437(uint8_t byte) {
  if (byte < 32) return kLow[byte];
  if (byte < 127) return byte;
  return byte == 127 ? 0x2302 : kHigh[byte - 128];
}

std::string cp437ToUtf8(uint8_t byte) {
  std::string out;
  appendUtf8(out, unicodeOfCp437(byte));
  return out;
}

// Differs from cp437ToUtf8 below 32 and at 127: a line feed stays a line feed here, while
// cp437ToUtf8(10) gives the glyph U+25D9.
void appendCp437AsUtf8(std::string& out, std::string_view text) {
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 128) out.push_back(c);
    else appendUtf8(out, kHigh[byte - 128]);
  }
}

std::optional<char> cp437OfUnicode(char32_t code) {
  const auto& table = byCharacter();
  // The 0 sorts below every stored byte (128 and up), so the search lands on the entry for `code`
  // itself if there is one.
  auto found = std::lower_bound(table.begin(), table.end(), std::pair<char32_t, uint8_t>{code, 0});
  if (found == table.end() || found->first != code) return std::nullopt;
  return static_cast<char>(found->second);
}

void appendAsCp437(std::string& out, std::string_view text) {
  size_t i = 0;
  while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
  out.append(text.substr(0, i));
  if (i == text.size()) return;
  if (isUtf8(text.substr(i))) {
    while (i < text.size()) {
      if (static_cast<unsigned char>(text[i]) < 0x80) {
        out.push_back(text[i++]);
        continue;
      }
      bool cut = false;
      // Cannot be 0 here, as isUtf8 has walked the same sequences; a 0 would keep the loop from
      // advancing.
      const size_t length = sequenceLength(text, i, cut);
      // A cut sequence must not be decoded: E2 82 at the end has length 2 and would be read as a
      // two-byte character, U+0082.
      appendCharacter(out, cut ? U'?' : decodeSequence(text, i, length));
      i += length;
    }
    return;
  }
  // Latin-1 bytes from 0xA0 up equal their Unicode numbers and need no table. Byte 0x96 goes
  // through kWindows to U+2013 and ends as "-"; 0x81 has no entry and gives "?".
  for (; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) out.push_back(text[i]);
    else if (byte < 0xA0) appendCharacter(out, kWindows[byte - 0x80] ? kWindows[byte - 0x80] : U'?');
    else appendCharacter(out, byte);
  }
}

std::string toCp437(std::string_view text) {
  std::string out;
  // Enough for the whole result, since each byte or sequence read adds at most one byte.
  out.reserve(text.size());
  appendAsCp437(out, text);
  return out;
}

}  // namespace ridu2
