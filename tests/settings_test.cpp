/*
 * Writes settings files into a temporary folder and loads them back, checking that values survive,
 * that a malformed line is reported by its position and that a missing file clears old values.
 */
#include <gtest/gtest.h>

#include "suite/errors.h"
#include "suite/settings.h"
#include "tests/test_support.h"

namespace ridu2 {
namespace {

TEST(Settings, EveryByteRoundTrips) {
  test::TempDir dir;
  Settings s;
  std::string all;
  // Covers NUL, line breaks, quotes and backslashes, which a line-based text file can hold only in
  // escaped form.
  for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
  s.text[0] = all;
  s.text[151] = "SSB";
  s.text[300] = "quote \" and backslash \\";
  s.display[1] = 15;
  // Together with 32767 below, this tests both ends of the 16-bit signed range.
  s.display[30] = -32768;
  s.numeric[37] = 32767;
  SaveSettings(dir / "SETTINGS.DAT", s);
  Settings back;
  LoadSettings(dir / "SETTINGS.DAT", back);
  EXPECT_EQ(back.text, s.text);
  EXPECT_EQ(back.display, s.display);
  EXPECT_EQ(back.numeric, s.numeric);
}

TEST(Settings, MalformedLineNamesFileAndLine) {
  test::TempDir dir;
  // One fault per line: missing quotes, index above 300, value beyond 16 bits, unknown table,
  // missing equals sign, unclosed quote, unknown escape, index that is no number.
  const char* bad[] = {"text.1 = SSB", "text.301 = \"x\"", "display.1 = 70000", "colour.1 = 1",
                       "text.1 \"x\"", "text.1 = \"x", "text.1 = \"\\q\"", "numeric.x = 1"};
  for (const char* line : bad) {
    test::writeFile(dir / "SETTINGS.DAT", std::string("# fine\ntext.2 = \"ok\"\n") + line + "\n");
    Settings s;
    try {
      LoadSettings(dir / "SETTINGS.DAT", s);
      ADD_FAILURE() << "accepted: " << line;
    } catch (const RunTimeError& e) {
      EXPECT_NE(std::string(e.what()).find("SETTINGS.DAT line 3"), std::string::npos) << e.what();
    }
  }
}

TEST(Settings, MissingFileGivesEmptyTables) {
  test::TempDir dir;
  Settings s;
  s.text[5] = "x";
  LoadSettings(dir / "SETTINGS.DAT", s);
  EXPECT_EQ(s.text[5], "");
}

}  // namespace
}  // namespace ridu2
