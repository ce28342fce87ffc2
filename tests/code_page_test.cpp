// Code page 437 and the texts of other programs: UTF-8 and Latin-1 in, UTF-8
// out, and the way back gives every byte again.
#include <gtest/gtest.h>

#include <string>

#include "suite/code_page.h"

namespace ridu2 {
namespace {

// Checks the conversions between code page 437 and Unicode in both directions. toCp437() accepts
// UTF-8 or Latin-1 and has to tell them apart from the bytes alone, while appendCp437AsUtf8() and
// cp437ToUtf8() lead back to UTF-8. The last test looks up single characters, where not every one
// that can be shown has a way back.
TEST(CodePage, TextsOfOtherProgramsAsCodePage437) {
  struct Case {
    const char* what;
    std::string text, cp437;
  };
  // A character cut off at the end still counts as UTF-8 and gives one "?", but a lone E9 at the
  // end is read as Latin-1. The overlong C0 AF also falls back to Latin-1, giving "A" and "?".
  const Case cases[] = {
      {"ASCII as it is", "DL1ABC Hans <x>", "DL1ABC Hans <x>"},
      {"UTF-8 letters code page 437 has", "J\xC3\xBCrgen Pet\xC3\xA4j\xC3\xA4vesi IBA\xC3\x91" "EZ Gro\xC3\x9F",
       "J\x81rgen Pet\x84j\x84vesi IBA\xA5" "EZ Gro\xE1"},
      {"UTF-8 letters it lacks: the plain letter", "\xC5\x81\xC3\xB3" "d\xC5\xBA \xC3\x98ster \xC3\x80",
       "L\xA2" "dz Oster A"},
      {"a decomposed accent is dropped", "Mu\xCC\x88ller", "Muller"},
      {"typographic quotes and dashes", "\xE2\x80\x9CHi\xE2\x80\x9D \xE2\x80\x93 it\xE2\x80\x99s",
       "\"Hi\" - it's"},
      {"a character without a plain letter", "\xD0\x9C\xD0\xB8\xD1\x80 \xE2\x82\xAC", "??? ?"},
      {"Greek code page 437 has", "\xCE\xB1\xCE\xA9", "\xE0\xEA"},
      {"Latin-1 (not UTF-8)", "D\xF6renberg Gro\xDF" "er Jos\xE9", "D\x94renberg Gro\xE1" "er Jos\x82"},
      {"Latin-1 with a Windows quote", "\x93Ol\xE9\x94", "\"Ol\x82\""},
      {"a value cut inside its last character", "RAN\xEF\xBF", "RAN?"},
      {"a lone lead byte at the end is Latin-1", "Andr\xE9", "Andr\x82"},
      {"an overlong form is not UTF-8", "\xC0\xAF", "A?"},
      {"no control byte comes out of a character", "\xC2\xA7 \xE2\x80\xA2", "? *"},
  };
  for (const Case& c : cases) EXPECT_EQ(toCp437(c.text), c.cp437) << c.what;
}

TEST(CodePage, EveryByteAboveAsciiGoesToUtf8AndBack) {
  // The counter is an int because an 8-bit one would wrap around before reaching 256 and the loop
  // would never end.
  for (int byte = 128; byte < 256; ++byte) {
    const std::string cp437(1, static_cast<char>(byte));
    std::string utf8;
    appendCp437AsUtf8(utf8, cp437);
    EXPECT_EQ(utf8, cp437ToUtf8(static_cast<uint8_t>(byte)));
    EXPECT_GE(utf8.size(), 2u) << byte;
    // This holds only if no two of these bytes share a character.
    EXPECT_EQ(toCp437(utf8), cp437) << byte;
  }
  std::string mixed;
  appendCp437AsUtf8(mixed, "Ren\x82 <1>");
  EXPECT_EQ(mixed, "Ren\xC3\xA9 <1>");
}

TEST(CodePage, CharactersOfTheScreen) {
  EXPECT_EQ(unicodeOfCp437(0x82), U'\u00E9');
  EXPECT_EQ(unicodeOfCp437(0xC4), U'\u2500');
  // Byte 1 stands for the picture the screen shows, not for a control character.
  EXPECT_EQ(unicodeOfCp437(0x01), U'\u263A');
  EXPECT_EQ(unicodeOfCp437('A'), U'A');
  EXPECT_EQ(cp437OfUnicode(U'\u00E9'), '\x82');
  EXPECT_EQ(cp437OfUnicode(U'\u263A'), std::nullopt);  // only bytes 128-255 come back
  EXPECT_EQ(cp437OfUnicode(U'\u20AC'), std::nullopt);
}

}  // namespace
}  // namespace ridu2
