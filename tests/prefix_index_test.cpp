// The prefix table's entries as read from the file, and its buckets: the
// candidates of a callsign are the entries of an empty prefix, of its first
// character, of its first two, of its first three, and of four or more that
// begin with its first four (bytes other than letters, digits and "/"
// sharing a bucket), whichever table was built last and however many indexes
// are alive.
#include "record/prefix_index.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "record/log_database.h"
#include "suite/files.h"
#include "tests/test_support.h"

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
  const std::vector<std::string_view> third{"KH6", "KH6X", "KH7", "K", "a:", "b:", "ab1", "KH", "KH6Y"};
  struct Case {
    const std::vector<std::string_view>* table;
    const char* call;
    const char* candidates;
  };
  const Case cases[] = {
      {&first, "DL1ABC", "0:3 |1:5 |2:2 6 |3:|4:"},  {&second, "DL1ABC", "0:3 |1:5 |2:2 |3:|4:"},
      {&second, "DK2XY", "0:3 |1:5 |2:6 |3:|4:"},    {&first, "DK2XY", "0:3 |1:5 |2:|3:|4:"},
      {&first, "KH6AA", "0:3 |1:1 |2:|3:4 |4:"},     {&first, "KH", "0:3 |1:1 |2:|3:|4:"},
      {&first, "W1AW", "0:3 |1:|2:|3:|4:"},          {&first, "", "0:3 |1:|2:|3:|4:"},
      {&second, "K", "0:3 |1:1 |2:|3:|4:"},
      // Prefixes of three characters, and of four and more by their first four.
      {&third, "KH6XY", "0:|1:4 |2:8 |3:1 |4:2 "},   {&third, "KH6YZ", "0:|1:4 |2:8 |3:1 |4:9 "},
      {&third, "KH6", "0:|1:4 |2:8 |3:1 |4:"},       {&third, "KH7", "0:|1:4 |2:8 |3:3 |4:"},
      {&third, "KH8", "0:|1:4 |2:8 |3:|4:"},
      // Other bytes share a bucket: "c:" and "ac" list "a:" and "b:", "ac1"
      // lists "ab1" ("b" is no upper-case letter), for the match to turn down.
      {&third, "c:Q", "0:|1:|2:5 6 |3:|4:"},         {&third, "ac1x", "0:|1:|2:5 6 |3:7 |4:"},
      {&third, "aB1", "0:|1:|2:|3:|4:"},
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
    EXPECT_EQ(candidatesOf(kept, "DL1ABC"), "0:3 |1:5 |2:2 6 |3:|4:");
  }
  PrefixIndex none;
  none.build({});
  EXPECT_EQ(candidatesOf(none, "DL1ABC"), "0:|1:|2:|3:|4:");
}

// A prefix table of `entries` 21-byte records (prefix, country, date, flag)
// after the 37 records before the first entry.
std::string prefixTable(const std::vector<std::string>& entries) {
  std::string bytes(37 * 21, ' ');
  for (const std::string& entry : entries) bytes += entry + std::string(21 - entry.size(), ' ');
  return bytes;
}

// The entries of the prefix table a read finds are those of the file as it is
// then, whatever was read before.
TEST(PrefixTable, EachReadGivesTheEntriesOfTheFileAsItIs) {
  test::TempDir dir;
  const std::filesystem::path file = dir / "LOGP.INX";
  struct Case {
    std::vector<std::string> records;
    const char* entries;  // prefix/country/day/flag, one after another
  };
  const Case cases[] = {
      {{"DL    230   ", "K     291   "}, "DL/230/0/ K/291/0/ "},
      {{"DL    230   ", "KH6   110   "}, "DL/230/0/ KH6/110/0/ "},
      {{"DL    230   "}, "DL/230/0/ "},
      {{"DL    230   ", "K     291   "}, "DL/230/0/ K/291/0/ "},
      {{}, ""},
  };
  for (const Case& c : cases) {
    test::writeFile(file, prefixTable(c.records));
    RandomFile table(file, 21, false);
    std::string read;
    for (const PrefixEntry& entry : readPrefixEntries(table))
      read += entry.prefix + "/" + std::to_string(entry.country) + "/" + std::to_string(entry.day) + "/" + entry.flag;
    EXPECT_EQ(read, c.entries);
  }
}

}  // namespace
}  // namespace ridu2
