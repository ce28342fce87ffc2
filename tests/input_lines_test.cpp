// Text lines read from an input file: every line end (CR, LF, CR LF), found
// wherever it stands, also where the file's buffer ends, and lines longer
// than what is kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "suite/files.h"
#include "tests/test_support.h"

namespace ridu2 {
namespace {

std::vector<std::string> linesOf(const std::string& bytes, size_t longest = std::string::npos) {
  test::TempDir dir;
  test::writeFile(dir / "LINES.TXT", bytes);
  InputFile input(dir / "LINES.TXT");
  std::vector<std::string> lines;
  std::string line;
  while (input.readLine(line, longest)) lines.push_back(line);
  return lines;
}

using Lines = std::vector<std::string>;

TEST(InputLines, EveryLineEnd) {
  struct Case {
    const char* what;
    std::string bytes;
    Lines expected;
  } cases[] = {
      {"LF, CR and CR LF", "a\nb\rc\r\nd", {"a", "b", "c", "d"}},
      {"LF then CR: two line ends", "a\n\rb", {"a", "", "b"}},
      {"empty lines", "\r\n\r\n", {"", ""}},
      {"a last line without an end", "a\r\nb", {"a", "b"}},
      {"nothing", "", {}},
      {"bytes of every kind but line ends stay", std::string("\0\t\x0b\x0c\x0e\x80\xff", 7) + "\n",
       {std::string("\0\t\x0b\x0c\x0e\x80\xff", 7)}},
  };
  for (const Case& c : cases) EXPECT_EQ(linesOf(c.bytes), c.expected) << c.what;
}

// The line ends are looked for many bytes at a time: one at every place
// within and across those steps, each kind after bytes of every other value.
TEST(InputLines, ALineEndIsFoundWhereverItStands) {
  std::string filler;
  for (int b = 0; b < 256; ++b)
    if (b != '\r' && b != '\n') filler += static_cast<char>(b);
  for (size_t length = 0; length <= 40; ++length) {
    const std::string line = filler.substr(length * 11 % (filler.size() - length), length);
    for (const char* end : {"\n", "\r", "\r\n"})
      EXPECT_EQ(linesOf(line + end + line + end + "x"), (Lines{line, line, "x"}))
          << length << " bytes before " << static_cast<int>(end[0]);
  }
}

// The buffer holds 64 KB: a CR LF split by its edge is one line end, a line
// across it one line, and what is longer than kept is cut, its rest skipped.
TEST(InputLines, AcrossTheBufferAndLongerThanKept) {
  constexpr size_t kBuffer = 1 << 16;
  const std::string first(kBuffer - 1, 'a');
  EXPECT_EQ(linesOf(first + "\r\nb"), (Lines{first, "b"}));
  EXPECT_EQ(linesOf(first + "xyz\nb"), (Lines{first + "xyz", "b"}));
  const std::string longLine(3 * kBuffer + 5, 'q');
  EXPECT_EQ(linesOf(longLine + "\r\n" + "next", 10), (Lines{std::string(10, 'q'), "next"}));
}

}  // namespace
}  // namespace ridu2
