// Item reading: the item forms, the separators, and items longer than the
// reader keeps, which are cut and their rest skipped (also across the input
// file's buffer).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "suite/items.h"
#include "tests/test_support.h"

namespace ridu2 {
namespace {

std::vector<std::string> itemsOf(const std::string& bytes, size_t longest = kLongestItem) {
  test::TempDir dir;
  test::writeFile(dir / "ITEMS.TXT", bytes);
  InputFile input(dir / "ITEMS.TXT");
  ItemReader reader(input, longest);
  std::vector<std::string> items;
  std::string item;
  while (reader.next(item)) items.push_back(item);
  return items;
}

TEST(ItemReader, FormsAndSeparators) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> expected;
  } cases[] = {
      {"commas and line ends", "a,b\r\nc\nd\re", {"a", "b", "c", "d", "e"}},
      {"leading blanks and tabs skipped, trailing kept", "  a ,\tb", {"a ", "b"}},
      {"a quoted item keeps its comma", "\"x, y\",z", {"x, y", "z"}},
      {"text after the closing quote dropped", "\"x\" tail,z", {"x", "z"}},
      {"a quote open to the line end", "\"open\nnext", {"open", "next"}},
      {"an empty item between commas", "a,,b", {"a", "", "b"}},
      {"nothing but blanks", "  \r\n ", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(itemsOf(c.bytes), c.expected) << c.name;
}

TEST(ItemReader, AnItemLongerThanTheReaderKeepsIsCutAndItsRestSkipped) {
  EXPECT_EQ(itemsOf("abcdefgh,ij", 3), (std::vector<std::string>{"abc", "ij"}));
  EXPECT_EQ(itemsOf("\"abcdefgh\" x,ij", 3), (std::vector<std::string>{"abc", "ij"}));
  // Far longer than the input file's buffer, so the rest spans many fills.
  const std::string longItem(300000, 'x');
  EXPECT_EQ(itemsOf(longItem + ",next\r\n\"" + longItem + "\",last"),
            (std::vector<std::string>{std::string(kLongestItem, 'x'), "next", std::string(kLongestItem, 'x'), "last"}));
}

// The separators are looked for several bytes at a time: one found at every
// place within and across those steps, after bytes of every value but the
// separators (a byte one above or below a separator included).
TEST(ItemReader, ASeparatorIsFoundWhereverItStands) {
  std::string filler;
  for (int b = 1; b < 256; ++b)
    if (b != ',' && b != '\r' && b != '\n' && b != '"' && b != ' ' && b != '\t') filler += static_cast<char>(b);
  for (size_t length = 1; length <= 40; ++length) {
    const std::string item = filler.substr(length * 7 % (filler.size() - length), length);
    for (const char* separator : {",", "\r\n", "\n", "\r"})
      EXPECT_EQ(itemsOf(item + separator + "b" + separator + item),
                (std::vector<std::string>{item, "b", item}))
          << length << " bytes before " << static_cast<int>(separator[0]);
  }
}

}  // namespace
}  // namespace ridu2
