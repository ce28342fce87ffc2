// Code page 437, the character set of the log's texts, the record form and the
// screen, and its conversions to and from the Unicode texts of other programs.
// The one table of the 256 characters lives here; the terminal, the awards page
// and the ADIF import and export all convert through it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ridu2 {

// The Unicode character a code page 437 byte shows; bytes 0-31 and 127 are
// the glyphs the screen draws for them (a blank for 0).
char32_t unicodeOfCp437(uint8_t byte);

// Code page 437 byte -> UTF-8 text of that character.
std::string cp437ToUtf8(uint8_t byte);

// Code page 437 text as UTF-8, appended to `out`: bytes below 128 as they
// are, every other byte as its character.
void appendCp437AsUtf8(std::string& out, std::string_view text);

// The code page 437 byte of a Unicode character beyond ASCII (128-255 only,
// never a control byte); nullopt when code page 437 lacks it.
std::optional<char> cp437OfUnicode(char32_t code);

// The text of another program as code page 437, appended to `out`. A text
// that is valid UTF-8 (or only cut inside its last character, by a length
// that counted characters) is read as UTF-8, any other as Latin-1 with the Windows letters in 128-159. Each
// character becomes its code page 437 byte, else the nearest plain letter
// (the letter without its accent), else "?". ASCII stays as it is.
void appendAsCp437(std::string& out, std::string_view text);
std::string toCp437(std::string_view text);

}  // namespace ridu2
