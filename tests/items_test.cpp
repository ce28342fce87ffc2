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

}  // namespace
}  // namespace ridu2
