// The Q1MYD reader (source kind 16) through the real record pipeline, with a
// county table of known entry numbers: contact records built from the layout
// below, other records skipped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/state_tables.h"
#include "suite/text.h"
#include "tests/field_table.h"
#include "tests/kind_samples.h"
#include "tests/random_fixture.h"
#include "tests/reader_test_support.h"

namespace ridu2 {
namespace {

using test::ReaderHarness;
using test::StoredContact;

constexpr int kQ1myd = 16;
// The county field ends at position 69, so a record carries two more bytes after it. Records have
// no line ends and follow each other directly, so a wrong length would shift every later record.
constexpr size_t kLength = 71;

// Each entry is a name, a start position counted from 1 and a width. The dashes that mark a
// contact fall on positions 3 and 6 of the date.
constexpr Field kLayout[] = {
    {"date", 1, 10}, {"time", 12, 4},  {"call", 17, 10},   {"name", 28, 10},
    {"state", 39, 4}, {"number", 49, 6}, {"county", 56, 14},
};
constexpr FieldTable kFields{kLayout};

using Values = std::initializer_list<std::pair<std::string_view, std::string_view>>;

std::string contact(Values values, char filler = ' ') { return kFields.build(values, kLength, filler); }

// COUNTY.DAT whose state OH lists two counties as entries 1234 and 1235.
void writeCountyTable(ReaderHarness& h) {
  LoadLookupTable(h.suite);
  std::string oh = "OH";
  // keyLookup writes the state's position in the table here. It must be above 0, or the loop below
  // would give no state the two counties.
  int state = 0;
  keyLookup(h.suite, oh, state);
  ASSERT_GT(state, 0);
  // A table record is 26 characters: 4 for the number, 2 blanks and 20 for the text.
  auto record = [](const std::string& number, const std::string& text) {
    return fitWidth(number, 4) + "  " + fitWidth(text, 20);
  };
  std::string file;
  // The 51 state records come first, each with its first entry number and its count of counties.
  // Only OH has a count above 0.
  for (int k = 1; k <= 51; ++k) file += k == state ? record("1234", "2") : record("2", "0");
  // Entry numbers go on from the state records, so entry e is record e + 50 of the file. Blank
  // records fill entries 2 to 1233, which puts FRANKLIN at record 1284, entry 1234, and Greene
  // right after it as 1235.
  for (int e = 2; e < 1234; ++e) file += record("", "");
  file += record("", "FRANKLIN") + record("", "Greene");
  test::writeFile(h.dataDir() / "COUNTY.DAT", file);
}

std::vector<StoredContact> importRecords(ReaderHarness& h, const std::string& bytes) {
  writeCountyTable(h);
  h.import(kQ1myd, bytes);
  return h.stored();
}

TEST(Q1mydReader, FieldsAndTheCountyItem) {
  ReaderHarness h;
  // The county matches whatever its case: "greene" finds Greene and "Franklin" finds FRANKLIN. The
  // second record is filled with zero bytes and has no time, so it also shows that an empty time
  // is stored as two blanks and a colon.
  auto stored = importRecords(h, contact({{"date", "07-04-1995"},
                                          {"time", "1432"},
                                          {"call", "W8ABC"},
                                          {"name", "Bob"},
                                          {"state", "OH"},
                                          {"number", "57"},
                                          {"county", "greene"}}) +
                                     contact({{"date", "07-05-1995"}, {"call", "W8XYZ"}, {"state", "OH"},
                                              {"county", "Franklin"}, {"number", "123456"}}, '\0'));
  ASSERT_EQ(stored.size(), 2u);
  expectContact(stored[0], {.call = "W8ABC",
                            .date = "07/04/95",
                            .time = "14:32",
                            .frequency = "28",
                            .name = "Bob",
                            .qth = "OH",
                            .mode = "",
                            .flags = "/u1235/t57"});
  // Zero bytes read as blanks.
  EXPECT_EQ(stored[1].flags, "/u1234/t123456");
  EXPECT_EQ(stored[1].time, "  :");
}

TEST(Q1mydReader, CountiesAndStatesTheTableDoesNotHold) {
  struct Case {
    std::string state, county, number;
    std::string flags;
  };
  // The /u item needs a known state and a county listed under that state. Greene exists in the
  // table, but only for OH, so CT gets none. The /t item is written in every case, even with an
  // empty number.
  const Case cases[] = {
      {"OH", "Summit", "57", "/t57"},
      {"CT", "Greene", "57", "/t57"},
      {"ZZ", "Greene", "", "/t"},
      {"", "Greene", "5", "/t5"},
      {"OH", "", "5", "/t5"},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    auto stored = importRecords(h, contact({{"date", "07-04-1995"}, {"call", "W8ABC"}, {"state", c.state},
                                            {"county", c.county}, {"number", c.number}}));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].flags, c.flags) << c.state << " " << c.county;
  }
}

TEST(Q1mydReader, RecordsWithoutTheDateDashesAreSkipped) {
  ReaderHarness h;
  // The first three records lack a dash at position 3 or 6 and are passed over without being
  // counted. Q12 has a good date but fails the call check, so it is counted and rejected. The last
  // record is only 21 of 71 bytes long, yet it holds date, time and call and is stored. That makes
  // three records read.
  auto stored = importRecords(h, contact({{"date", "Date  Time"}, {"call", "Call"}}) +
                                     contact({{"date", "07/04/1995"}, {"call", "W8AAA"}}) +
                                     contact({{"date", "07-04 1995"}, {"call", "W8BBB"}}) +
                                     contact({{"date", "07-04-1995"}, {"call", "Q12"}}) +
                                     contact({{"date", "07-04-1995"}, {"call", "W8CCC"}}) + "07-04-1995 1432 W8DDD");
  EXPECT_EQ(test::callsOf(stored), (std::vector<std::string>{"W8CCC", "W8DDD"}));
  ASSERT_EQ(h.control.rejected.size(), 1u);
  EXPECT_EQ(h.run.recordsRead, 3);
}

TEST(Q1mydReader, WithoutACountyTableThereIsNoCountyItem) {
  ReaderHarness h;
  // The states are loaded as in the other tests, so the lack of a county item comes from the
  // absent COUNTY.DAT alone.
  LoadLookupTable(h.suite);
  std::filesystem::remove(h.dataDir() / "COUNTY.DAT");
  auto stored = h.importedContacts(
      kQ1myd,
      contact({{"date", "07-04-1995"}, {"call", "W8ABC"}, {"state", "OH"}, {"county", "Greene"}, {"number", "57"}}));
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].flags, "/t57");
}

// A ten-metre contest log, for the identify test.
const test::KindSample kSample{kQ1myd, [](const test::SampleContacts& contacts) {
  std::string file;
  int number = 1;
  for (const test::SampleContact& c : contacts)
    file += contact({{"date", c.mmddyyyy('-')}, {"time", c.hhmm()}, {"call", c.call}, {"name", c.name},
                     {"state", "OH"}, {"number", std::to_string(number++)}, {"county", "FRANKLIN"}});
  return file;
}};

}  // namespace
}  // namespace ridu2
