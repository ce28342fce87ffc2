// Text lines of a source file, as they stand or brought to n columns.
#include "readers/text_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/test_support.h"

namespace ridu2 {
namespace {

// With 0 columns the lines keep their own length. The folder is declared before the reader, so it
// is removed only after the reader has gone.
std::vector<std::string> linesOf(const std::string& bytes, size_t columns,
                                 LinePadding padding = LinePadding::toColumns) {
  test::TempDir dir;
  test::writeFile(dir / "t.txt", bytes);
  TextLines lines(dir / "t.txt", columns, padding);
  std::vector<std::string> out;
  std::string line;
  while (lines.next(line)) out.push_back(line);
  return out;
}

TEST(TextLines, LinesEndAtCrLfLfOrCr) {
  // CR LF counts as one ending, and a last line without an ending is still given.
  EXPECT_EQ(linesOf("one\r\ntwo\nthree\rfour", 0), (std::vector<std::string>{"one", "two", "three", "four"}));
  EXPECT_EQ(linesOf("a\r\n\r\nb\r\n", 0), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_TRUE(linesOf("", 0).empty());
}

TEST(TextLines, LinesBroughtToExactlyNColumns) {
  std::string longLine(100, 'x');
  // The E marks column 80, the last one kept; the twenty characters after it are dropped.
  longLine[79] = 'E';
  auto lines = linesOf("short\r\n" + longLine + "\r\n\r\n", 80);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "short" + std::string(75, ' '));
  EXPECT_EQ(lines[1], std::string(79, 'x') + "E");
  EXPECT_EQ(lines[2], std::string(80, ' '));
}

TEST(TextLines, BytesOfEveryValuePassUnchanged) {
  std::string bytes;
  // The three values left out have a meaning of their own: CR and LF end a line, 26 ends the text.
  // The zero byte stays in.
  for (int c = 0; c < 256; ++c)
    if (c != '\r' && c != '\n' && c != 26) bytes.push_back(static_cast<char>(c));
  auto lines = linesOf(bytes, 0);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], bytes);
}

TEST(TextLines, TheTextEndsAtAnEndOfFileCharacter) {
  EXPECT_EQ(linesOf("one\r\ntwo\r\n\x1a", 0), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(linesOf("one\r\ntw\x1ao\r\nthree\r\n", 0), (std::vector<std::string>{"one", "tw"}));
  EXPECT_TRUE(linesOf("\x1aone\r\n", 0).empty());
  // The character found in a later buffer of the file ends it there too.
  std::string big(200000, 'x');
  // The literal is split because "a" is a hex digit and would otherwise be taken into the \x
  // escape.
  EXPECT_EQ(linesOf(big + "\r\n\x1a" + "after\r\n", 0), (std::vector<std::string>{big}));
}

TEST(TextLines, ALineIsKeptNoLongerThanItsColumns) {
  const std::string huge(3 << 20, 'y');
  // The rest of the 3 MiB line is skipped, not handed out as further lines, so "next" comes
  // second.
  EXPECT_EQ(linesOf(huge + "\r\nnext", 80), (std::vector<std::string>{std::string(80, 'y'), "next" + std::string(76, ' ')}));
  // Without padding a long line is still cut at 80, but a short one isn't filled.
  EXPECT_EQ(linesOf(huge + "\r\nnext", 80, LinePadding::none), (std::vector<std::string>{std::string(80, 'y'), "next"}));
}

}  // namespace
}  // namespace ridu2
