// The state table from NASTATES.DAT, section to QTH, the key lookup and the
// county award item from a COUNTY.DAT written byte by byte.
#include <gtest/gtest.h>

#include "record/state_tables.h"
#include "tests/record_fixture.h"

namespace ridu2 {
namespace {

// Loads small hand-written data files and checks what the lookups make of them. loadFrom writes a
// text as NASTATES.DAT, points a fresh Suite at its directory and returns the filled table, which
// the tests then read or hand to sectionToQth. The county tests need no state file: their fixture
// fills suite.lookupTable directly, and the row of a state there leads to its header in
// COUNTY.DAT.
StateTable loadFrom(const std::string& content) {
  test::TempDir dir;
  test::writeFile(dir / "NASTATES.DAT", content);
  Suite suite;
  suite.dataDirectory = dir.path();
  StateTable table;
  loadStateTable(suite, table);
  return table;
}

TEST(StateTable, PairsWithRemarksAndEnd) {
  StateTable table = loadFrom(
      "REM state codes\r\n"
      "CT,\"Connecticut, state\"\r\n"
      "Remarks follow,MA,Massachusetts\r\n"
      "NH,New Hampshire\r\n"
      "End of list\r\n"
      "VT,Vermont\r\n");
  ASSERT_EQ(table.count(), 3);
  // Slot 0 holds the count as text with a leading blank, so the pairs start at 1. The REM line
  // gives no pair, the text before MA is dropped, and VT after the end line is not loaded.
  EXPECT_EQ(table.codes[0], " 3");
  EXPECT_EQ(table.codes[1], "CT");
  EXPECT_EQ(table.names[1], "Connecticut, state");
  EXPECT_EQ(table.codes[2], "MA");
  EXPECT_EQ(table.names[2], "Massachusetts");
  EXPECT_EQ(table.codes[3], "NH");
  EXPECT_EQ(table.names[3], "New Hampshire");
  EXPECT_TRUE(table.codes[4].empty());
}

TEST(StateTable, WithoutEndKeepsWhatWasRead) {
  StateTable table = loadFrom("CT,Connecticut\nMA,Massachusetts\nNH");
  // A last line without a comma still counts as a pair, with an empty name.
  EXPECT_EQ(table.count(), 3);
  EXPECT_EQ(table.codes[3], "NH");
  EXPECT_EQ(table.names[3], "");
  EXPECT_EQ(loadFrom("").count(), 0);
  EXPECT_EQ(loadFrom("").codes[0], " 0");
}

TEST(StateTable, MoreThanTwoHundredPairsKeepsTheFirstTwoHundred) {
  std::string content;
  for (int i = 1; i <= 250; ++i) content += "C" + std::to_string(i) + ",Name " + std::to_string(i) + "\n";
  StateTable table = loadFrom(content + "END\n");
  EXPECT_EQ(table.count(), 200);
  EXPECT_EQ(table.codes[200], "C200");
  EXPECT_EQ(table.names[200], "Name 200");
}

TEST(StateTable, MissingFileLeavesTheTableEmpty) {
  test::TempDir dir;
  Suite suite;
  suite.dataDirectory = dir.path();
  StateTable table;
  loadStateTable(suite, table);
  EXPECT_EQ(table.count(), 0);
  // count() is 0 here as for an empty file, but the empty file leaves the text " 0" in slot 0.
  EXPECT_TRUE(table.codes[0].empty());
}

TEST(StateTable, SectionToQthFromTheLastWordOfTheExchange) {
  StateTable table = loadFrom("CT,Connecticut\nEMA,Eastern Massachusetts\n1A,Not a section\nEND\n");
  // The whole last word must match, ignoring case and outer blanks: CT59 is one word and finds
  // nothing, and in CT 59 the last word is 59.
  struct Case {
    const char* received;
    const char* qth;  // "" = unchanged ("old")
  } cases[] = {
      {"59 1A CT", "Connecticut"}, {"59 1A ct", "Connecticut"}, {"  ema  ", "Eastern Massachusetts"},
      {"CT59", "old"},             {"59 1A", "Not a section"},  {"", "old"},
      {"59 1A CT ", "Connecticut"}, {"CT 59", "old"},
  };
  for (const auto& c : cases) {
    TransferRecord record;
    record.qth() = "old";
    record.reportReceived() = c.received;
    sectionToQth(table, record);
    EXPECT_EQ(record.qth(), c.qth) << c.received;
  }
}

class CountyTableTest : public ::testing::Test {
 protected:
  // State number k = lookup row + 1; header k: number field = first county
  // entry, text field = number of counties; entry e is record e + 50.
  void SetUp() override {
    suite.dataDirectory = dir.path();
    suite.lookupTable[6][0] = "CT";  // state 7
    suite.lookupTable[7][0] = "DE";  // state 8, no counties
    suite.lookupTable[8][0] = "FL";  // state 9, header past the end of the file
    suite.lookupTable[9][0] = "GA";  // state 10, header before the first entry
    std::string file;
    // Fifty headers come first, so entry 3 is record 53. State 7 names first entry 3 and 2
    // counties, which are entries 3 and 4; state 9 points to record 9050 in a file of 54, state 10
    // to record -30.
    for (int k = 1; k <= 50; ++k) {
      std::string number = "0", counties = "0";
      if (k == 7) number = "3", counties = "2";
      if (k == 9) number = "9000", counties = "5";
      if (k == 10) number = "-80", counties = "99999999";
      file += record(number, counties);
    }
    for (int e = 1; e <= 4; ++e) {
      static const char* names[] = {"", "", "  Fairfield  ", "HARTFORD"};
      file += record("", names[e - 1]);
    }
    test::writeFile(dir / "COUNTY.DAT", file);
  }
  static std::string record(const std::string& number, const std::string& text) {
    return fitWidth(number, 4) + "xx" + fitWidth(text, 20);
  }
  test::TempDir dir;
  Suite suite;
  CountyTable counties;
};

TEST_F(CountyTableTest, CountyItemByStateAndName) {
  counties.open(suite);
  ASSERT_TRUE(counties.isOpen());
  // The county matches without regard to case or outer blanks, the state only without regard to
  // blanks: ct finds nothing. The item is /u and the entry number, so HARTFORD, entry 4, gives
  // /u4.
  struct Case {
    const char* state;
    const char* county;
    const char* item;
  } cases[] = {
      {"CT", "hartford", "/u4"}, {" CT ", "FAIRFIELD", "/u3"}, {"CT", "Litchfield", ""}, {"CT", "  ", ""},
      {"", "Hartford", ""},      {"ct", "Hartford", ""},       {"DE", "Kent", ""},        {"ZZ", "Hartford", ""},
      {"FL", "Dade", ""},        {"GA", "Fulton", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(counties.countyItem(suite, c.state, c.county), c.item) << c.state << "/" << c.county;
  counties.close();
  EXPECT_FALSE(counties.isOpen());
  EXPECT_EQ(counties.countyItem(suite, "CT", "Hartford"), "");
}

TEST_F(CountyTableTest, WithoutTheFileEveryCountyIsEmpty) {
  std::filesystem::remove(dir / "COUNTY.DAT");
  counties.open(suite);
  EXPECT_FALSE(counties.isOpen());
  EXPECT_EQ(counties.countyItem(suite, "CT", "Hartford"), "");
}

TEST_F(CountyTableTest, KeyLookup) {
  // 99 shows whether the lookup wrote a result: blank text leaves it alone, while an unknown key
  // sets it to 0.
  int result = 99;
  std::string text = "   ";
  keyLookup(suite, text, result);
  EXPECT_EQ(result, 99);
  EXPECT_EQ(text, "");
  text = "  CT ";
  keyLookup(suite, text, result);
  EXPECT_EQ(result, 7);
  EXPECT_EQ(text, "CT");
  text = "XX";
  keyLookup(suite, text, result);
  EXPECT_EQ(result, 0);
  suite.lookupTable[51][0] = "ROW52";  // rows past 50 are not keys
  text = "ROW52";
  keyLookup(suite, text, result);
  EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace ridu2
