// Country resolution (award items, prefix scan, dated entries, portable calls)
// and the slots of DXCC.INX read back byte by byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "record/award_summary.h"
#include "record/log_database.h"
#include "suite/keys.h"
#include "tests/record_fixture.h"
#include "tools/setup.h"

namespace ridu2 {
namespace {

using test::Prefix;

class AwardSummaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Sorted by leading-character class; Q1 twice: country 10 always, country
    // 20 after 01/01/95.
    data.prefixes = {
        {"3A", "260", ""},  {"DL", "230", ""},  {"K", "291", ""},        {"KH6", "110", ""},
        {"KL7", "6", ""},   {"Q1", "10", ""},   {"Q1", "20", "01/01/95", 'A'},
        {"Q2", "30", "01/01/95", 'D'},          {"Q3", "40", "01/01/95", 'D'}, {"Q3", "41", "01/01/96", 'A'},
        {"Q4", "50", "01/01/95", 'A'},          {"Q4", "51", "01/01/95", 'A'},
        {"Q5", "60", "01/01/95", 'D'},          {"Q5", "61", "01/01/96", 'D'},
        {"Q6", "70", "01/01/95", 'D'},          {"Q6", "71", "01/01/96", 'X'},
    };
    data.write(suite);
    ASSERT_TRUE(database.open());
  }

  int country(const std::string& call, const std::string& flags = "", const std::string& date = "07/04/95") {
    TransferRecord record = test::sampleContact(call);
    record.flags() = flags;
    record.date() = date;
    return countryNumber(suite, database, record);
  }

  // DXCC.INX as the next checkpoint leaves it.
  std::string awards() {
    database.checkpoint();
    return test::readFile(data.path("DXCC.INX"));
  }
  // Slot s of country record n, as stored.
  std::string slot(int n, int s) {
    std::string all = awards();
    size_t at = static_cast<size_t>(n - 1) * 440 + static_cast<size_t>(s - 1) * 20;
    return at + 20 <= all.size() ? all.substr(at, 20) : std::string();
  }
  void add(const std::string& call, const std::string& date, const std::string& qsl, int code, int32_t number,
           const std::string& flags = "/D5") {
    TransferRecord record = test::sampleContact(call);
    record.date() = date;
    record.qslReceived() = qsl;
    record.flags() = flags;
    addToAwardSummary(suite, database, record, code, number);
  }

  Suite suite;
  test::DataDirectory data;
  LogDatabase database{suite};
};

TEST_F(AwardSummaryTest, CountryFromTheAwardItems) {
  struct Case {
    const char* flags;
    int country;
  } cases[] = {
      {"/D291", 291},      {"/D291 /D110", 110}, {"/DX12", 230},    {"\\D291 /I05", 230}, {"\\D291", 291},
      {"/d12", 12},        {"/D", 230},          {"/q5/D7", 7},     {"/D7/DX", 7},        {"/g JO62/D17", 17},
      {"x/D0012y", 12},    {"/D0", 0},           {"/", 230},        {"/D1\\D2", 2},       {"/D99999999999", 2147483647},
      {"/q\\D5", 5},     {"/D12 \\D13", 13},
  };
  for (const auto& c : cases) EXPECT_EQ(country("DL1ABC", c.flags), c.country) << c.flags;
}

TEST_F(AwardSummaryTest, PrefixScanFromTheLastEntryOfTheClass) {
  struct Case {
    const char* call;
    int country;
  } cases[] = {
      {"KH6QQX", 110}, {"K1QQX", 291},   {"KL7AB", 6},       {"DL1ABC", 230},   {"3A2MD", 260},
      {"XX1ABC", 0},   {"", 0},          {"D1ABC", 0},       {"\x01" "ABC", 0}, {"\xff" "ABC", 0},
      {"KH6", 110},    {"kh6QQX", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(country(c.call), c.country) << c.call;
  EXPECT_EQ(country(std::string(12, '\0')), 0);
}

TEST_F(AwardSummaryTest, PortablePrefixFirst) {
  EXPECT_EQ(PortablePrefix("KH6/DL1ABC"), "KH6");
  EXPECT_EQ(country("KH6/DL1ABC"), 110);
  // No entry for the portable prefix: the call itself is looked up.
  EXPECT_EQ(PortablePrefix("K1ABC/XX"), "XX");
  EXPECT_EQ(country("K1ABC/XX"), 291);
  // A "/" at the end is no portable call.
  EXPECT_EQ(country("KL7AB/"), 6);
}

TEST_F(AwardSummaryTest, DatedEntriesAroundTheirDay) {
  struct Case {
    const char* call;
    const char* date;
    int country;
  } cases[] = {
      // A (Q1 20, after 01/01/95) and B (Q1 10, undated).
      {"Q1ABC", "12/31/94", 10}, {"Q1ABC", "01/01/95", 10}, {"Q1ABC", "01/02/95", 20},
      // One entry valid before its day, no B: 0 after it, still a match.
      {"Q2ABC", "12/31/94", 30}, {"Q2ABC", "01/01/95", 0},
      // A after 01/01/96, B before 01/01/95: when A does not hold, B's country
      // is the result, even outside B's own dates.
      {"Q3ABC", "06/01/95", 40},  {"Q3ABC", "12/31/94", 40}, {"Q3ABC", "06/01/96", 41},
      // Both "A" on the same day: A is used.
      {"Q4ABC", "06/01/95", 51}, {"Q4ABC", "06/01/94", 50},
      // Both "D": B (the earlier limit) is used.
      {"Q5ABC", "06/01/94", 60}, {"Q5ABC", "06/01/95", 61},
      // A flagged neither "A" nor "D" counts as valid after its day.
      {"Q6ABC", "06/01/94", 70}, {"Q6ABC", "06/01/96", 71},
  };
  for (const auto& c : cases) EXPECT_EQ(country(c.call, "", c.date), c.country) << c.call << " " << c.date;
}

TEST_F(AwardSummaryTest, SlotLayoutAndRecordBeyondTheEnd) {
  add("DL1ABCDEFGHIJK", "07/04/95", "Yes", 1, 0x01020304, "/D291");
  std::string all = awards();
  ASSERT_EQ(all.size(), 291u * 440);
  EXPECT_EQ(all.substr(0, 290 * 440), std::string(290 * 440, '\0'));
  std::string expected = std::string(1, '\x01') + "\x04\x03\x02\x01" + "DL1ABCDEFGHI" + "Y" + le16Bytes(DayNumber("07/04/95"));
  EXPECT_EQ(slot(291, 9), expected);  // 14.025 CW is slot 9
  EXPECT_EQ(slot(291, 8), std::string(20, '\0'));
}

// A slot names a contact number that the log header counts only from the next
// checkpoint on; a run killed before it must not leave the slot naming a record
// the next run will fill with another contact.
TEST_F(AwardSummaryTest, ChangedRecordsReachTheFileWithTheNextCheckpoint) {
  add("DL1ABC", "07/04/95", "Yes", 1, 1, "/D291");
  EXPECT_EQ(test::readFile(data.path("DXCC.INX")), "") << "written before the header counts the contact";
  EXPECT_EQ(slot(291, 9).substr(0, 5), std::string("\x01\x01\0\0\0", 5));  // slot() checkpoints first
  add("DL2ABC", "07/03/95", "Yes", 1, 2, "/D291");
  database.close();
  EXPECT_EQ(test::readFile(data.path("DXCC.INX")).substr(290 * 440 + 8 * 20 + 5, 6), "DL2ABC") << "written at close";
}

TEST_F(AwardSummaryTest, ReplacementRules) {
  struct Step {
    const char* date;
    const char* qsl;
    int32_t number;
    bool takes;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"confirmed later replaces unconfirmed earlier", {{"01/01/95", "No", 1, true}, {"01/05/95", "Yes", 2, true}}},
      {"unconfirmed never replaces confirmed", {{"01/05/95", "Yes", 1, true}, {"01/01/90", "No", 2, false}}},
      {"unconfirmed same day: the later stored", {{"01/05/95", "No", 1, true}, {"01/05/95", "No", 2, true}}},
      {"unconfirmed later keeps the earlier", {{"01/05/95", "No", 1, true}, {"01/06/95", "No", 2, false}}},
      {"earlier of equal standing replaces", {{"01/05/95", "Yes", 1, true}, {"01/04/95", "yes", 2, true}}},
      {"confirmed later keeps confirmed earlier", {{"01/05/95", "Yes", 1, true}, {"01/06/95", "Yes", 2, false}}},
      {"the same contact always replaces", {{"01/05/95", "Yes", 1, true}, {"01/06/95", "No", 1, true}}},
  };
  int country = 100;
  for (const auto& c : cases) {
    ++country;
    std::string expectedNumber;
    for (const auto& step : c.steps) {
      add("DL1ABC", step.date, step.qsl, 1, step.number, "/D" + std::to_string(country));
      if (step.takes) expectedNumber = le32Bytes(step.number);
      EXPECT_EQ(slot(country, 9).substr(1, 4), expectedNumber) << c.name << ", contact " << step.number;
    }
  }
}

TEST_F(AwardSummaryTest, AnotherLogFileIsAnotherContact) {
  add("DL1ABC", "01/05/95", "Yes", 1, 7);
  add("DL1ABC", "01/06/95", "No", 2, 7);  // same number, other log file: not the same contact
  EXPECT_EQ(slot(5, 9)[0], '\x01');
  EXPECT_EQ(slot(5, 9)[17], 'Y');
}

TEST_F(AwardSummaryTest, BlankSlotCountsAsEmpty) {
  // A slot whose first byte is a blank is empty, whatever else it holds.
  std::string record(440, '\0');
  for (size_t i = 160; i < 180; ++i) record[i] = 'Y';
  record[160] = ' ';
  test::writeFile(data.path("DXCC.INX"), std::string(4 * 440, '\0') + record);
  add("DL1ABC", "01/06/95", "No", 1, 3);
  EXPECT_EQ(slot(5, 9).substr(0, 5), std::string("\x01\x03\0\0\0", 5));
}

TEST_F(AwardSummaryTest, NoSlotOrNoCountryLeavesTheSummaryAlone) {
  TransferRecord record = test::sampleContact("XX1ABC");  // no prefix entry
  addToAwardSummary(suite, database, record, 1, 1);
  record = test::sampleContact("DL1ABC");
  record.frequency() = "99.9";  // no award band
  addToAwardSummary(suite, database, record, 1, 2);
  for (const char* flags : {"/D0", "/D1001", "/D99999999999"}) {
    record = test::sampleContact("DL1ABC");
    record.flags() = flags;
    addToAwardSummary(suite, database, record, 1, 3);
  }
  EXPECT_EQ(awards(), "");
  add("DL1ABC", "01/01/95", "No", 1, 4, "/D1000");
  EXPECT_EQ(awards().size(), 1000u * 440);
}

TEST_F(AwardSummaryTest, AClassTableOutsideTheFileFindsNothing) {
  for (auto& start : suite.settings.numeric) start = 30000;
  EXPECT_EQ(country("K1ABC"), 0);
  for (auto& start : suite.settings.numeric) start = -5;
  EXPECT_EQ(country("K1ABC"), 0);
  suite.settings.numeric[36] = 1;
  suite.settings.numeric[37] = 32767;  // class "Z" runs over every entry
  EXPECT_EQ(country("Z1ABC"), 0);
}

// The bucketed look-up finds what a scan of the whole class finds, over the
// prefix table setup builds from the country file and over class tables that
// cut its classes anywhere, for calls of every shape.
TEST(PrefixLookUp, BucketsFindTheEntryTheScanFinds) {
  test::TempDir dir;
  createDataDirectory(dir / "data");
  Suite suite;
  suite.dataDirectory = dir / "data";
  LoadSettings(suite.settingsFile(), suite.settings);
  LogDatabase database(suite);
  ASSERT_TRUE(database.open());
  ASSERT_GT(database.prefixEntries().size(), 1000u);

  std::mt19937 random(18);
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/ab:\0";
  std::vector<std::string> calls = {"", "K", "KH6/W1AW", "W1AW/KH6", "DL1ABC", "3A2XX", "VP2E", "/", "4U1ITU"};
  for (int i = 0; i < 20000; ++i) {
    std::string call;
    for (size_t n = random() % 9; n > 0; --n) call.push_back(alphabet[random() % alphabet.size()]);
    calls.push_back(call);
  }
  // Calls that begin with a prefix of the table, of every length: most of
  // them match, many only at a longer prefix of the same first characters.
  // The prefix alone, and with its third character turned into a byte that
  // shares the bucket of other bytes, or lower case.
  for (const PrefixEntry& entry : database.prefixEntries()) {
    calls.push_back(entry.prefix + "1A");
    calls.push_back(entry.prefix);
    if (entry.prefix.size() < 3) continue;
    for (char other : {':', static_cast<char>(entry.prefix[2] | 0x20)}) {
      std::string changed = entry.prefix + "1A";
      changed[2] = other;
      calls.push_back(changed);
    }
  }
  std::array<int16_t, 38> classStart{};
  std::copy(suite.settings.numeric.begin(), suite.settings.numeric.begin() + 38, classStart.begin());
  for (int table = 0; table < 3; ++table) {
    if (table == 1) std::reverse(classStart.begin(), classStart.end());  // ranges out of order
    if (table == 2)
      for (auto& start : classStart) start = static_cast<int16_t>(random() % 8000);
    const PrefixTableView scanned{database.prefixEntries(), classStart};
    const PrefixTableView bucketed{database.prefixEntries(), classStart, &database.prefixIndex()};
    for (const std::string& call : calls)
      for (const char* date : {"07/04/95", "01/01/24"})
        ASSERT_EQ(countryOf(bucketed, call, "", date), countryOf(scanned, call, "", date))
            << "call " << call << " on " << date << ", class table " << table;
  }
  database.close();
}

}  // namespace
}  // namespace ridu2
