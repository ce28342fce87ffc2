// The prefix table's buckets: the candidates of a callsign are the entries of
// an empty prefix, of its first character and of its first two, whichever
// table was built last and however many indexes are alive.
#include "record/prefix_index.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace ridu2 {
namespace {

// The candidate entry numbers of `call`, lists joined: "0:..|1:...|2:...".
std::string candidatesOf(const PrefixIndex& index, std::string_view call) {
  std::string out;
  const auto lists = index.candidates(call);
  for (size_t i = 0; i < lists.size(); ++i) {
    out += (i ? "|" : "") + std::to_string(i) + ":";
    for (const PrefixIndex::Candidate& candidate : lists[i]) out += std::to_string(candidate.entry) + " ";
  }
  return out;
}

TEST(PrefixIndex, EachTableGivesItsOwnCandidates) {
  const std::vector<std::string_view> first{"K", "DL", "", "KH6", "D", "DL"};
  const std::vector<std::string_view> second{"K", "DL", "", "KH6", "D", "DK"};  // one prefix differs
  struct Case {
    const std::vector<std::string_view>* table;
    const char* call;
    const char* candidates;
  };
  const Case cases[] = {
      {&first, "DL1ABC", "0:3 |1:5 |2:2 6 "},  {&second, "DL1ABC", "0:3 |1:5 |2:2 "},
      {&second, "DK2XY", "0:3 |1:5 |2:6 "},    {&first, "DK2XY", "0:3 |1:5 |2:"},
      {&first, "KH6AA", "0:3 |1:1 |2:4 "},     {&first, "W1AW", "0:3 |1:|2:"},
      {&first, "", "0:3 |1:|2:"},              {&second, "K", "0:3 |1:1 |2:"},
  };
  PrefixIndex kept;
  kept.build(first);
  for (const Case& c : cases) {
    PrefixIndex index;
    EXPECT_TRUE(index.empty());
    index.build(*c.table);
    EXPECT_FALSE(index.empty());
    EXPECT_EQ(candidatesOf(index, c.call), c.candidates) << c.call;
    // An index built before keeps its table whatever was built since.
    EXPECT_EQ(candidatesOf(kept, "DL1ABC"), "0:3 |1:5 |2:2 6 ");
  }
  PrefixIndex none;
  none.build({});
  EXPECT_EQ(candidatesOf(none, "DL1ABC"), "0:|1:|2:");
}

}  // namespace
}  // namespace ridu2
