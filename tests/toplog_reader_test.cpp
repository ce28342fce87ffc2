// The TOPLOG reader (source kind 49) through the real record pipeline: table
// files whose records begin at the blank of CR, zero byte, blank, built from
// the record layout and read back from the log files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/block_fixture.h"
#include "tests/field_table.h"
#include "tests/kind_samples.h"
#include "tests/reader_test_support.h"

namespace ridu2 {
namespace {

using test::FieldValues;
using test::ReaderHarness;
using test::StoredContact;

// Builds TOPLOG table files in memory, imports them and compares the stored contacts with what was
// written. Values are laid into 139-byte records by field name, the records are put behind a
// header that ends in the start mark, and the harness runs the import. The mark and the records
// overlap by one byte: the header supplies CR and the zero byte, and the first record supplies the
// blank. Most tests change only a few fields of one valid default contact, while others change the
// header or cut the file.
constexpr int kToplog = 49;

// The contact record as the format describes it.
constexpr Field kRecordFields[] = {
    {"date", 2, 8},           {"time", 10, 4},        {"frequency", 14, 3},   {"mode", 17, 3},
    {"call", 20, 13},         {"report sent", 33, 3}, {"report received", 36, 3}, {"qsl sent", 39, 1},
    {"qsl received", 40, 1},  {"name", 41, 12},       {"qth", 60, 19},        {"cq zone", 110, 2},
    {"itu zone", 112, 2},     {"l item", 120, 2},
};
// Positions count from 1. Byte 1 is the blank flag, which is why the date starts at 2 and no field
// covers byte 1.
constexpr FieldTable kRecord{kRecordFields};
constexpr size_t kLength = 139;
// The length is given because the zero byte would otherwise end the literal after the CR.
const std::string kMarkBeforeBlank("\r\0", 2);  // the blank is the first record's flag

// The given values are laid over a contact that is already valid, so contact({}) can be stored as
// it is and a test names only what it is about.
std::string contact(FieldValues values) {
  return test::withValues(
      kRecord, test::record(kRecord, kLength, {{"call", "Q1ABC"}, {"date", "95/07/04"}, {"time", "1432"}}), values);
}

// An empty header means the default one. A header passed in must stop just before the blank, since
// the first record brings that byte itself.
std::string toplogFile(const std::vector<std::string>& records, const std::string& header = {}) {
  return test::blockFile(header.empty() ? test::headerEndingWith("TOPLOG" + kMarkBeforeBlank) : header, records);
}

// Besides the copying, this pins the conversions: 95/07/04 is year first and comes out as
// 07/04/95, the call and the QSL letters are raised to capitals, and the blanks before 20 and 5
// are dropped. The three items are joined into the flags text in the order q, i, l.
TEST(ToplogReader, ReadsEveryField) {
  ReaderHarness h;
  auto stored = h.importedContacts(kToplog, toplogFile({contact({{"frequency", " 20"},
                                                                 {"mode", "CW"},
                                                                 {"call", "dl1abc"},
                                                                 {"report sent", "599"},
                                                                 {"report received", "579"},
                                                                 {"qsl sent", "y"},
                                                                 {"qsl received", "n"},
                                                                 {"name", "Hans"},
                                                                 {"qth", "Berlin"},
                                                                 {"cq zone", "14"},
                                                                 {"itu zone", " 5"},
                                                                 {"l item", "23"}})}));
  ASSERT_EQ(stored.size(), 1u);
  expectContact(stored[0], {.call = "DL1ABC",
                            .date = "07/04/95",
                            .time = "14:32",
                            .frequency = "20",
                            .reportSent = "599",
                            .reportReceived = "579",
                            .name = "Hans",
                            .qth = "Berlin",
                            .qslSent = "Y",
                            .qslReceived = "N",
                            .mode = "CW",
                            .flags = "/q14/i5/l23"});
}

TEST(ToplogReader, ItemsAndDates) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> values;
    std::string date, flags;
  };
  // An item left blank adds nothing to the flags, not even its letter, and the l item may hold
  // letters. In the last case the date parts are found by position, so 00-02-29 reads the same as
  // it would with slashes.
  const Case cases[] = {
      {"the second item only", {{"itu zone", "5"}}, "07/04/95", "/i5"},
      {"the first and the last", {{"cq zone", "3"}, {"l item", "AB"}}, "07/04/95", "/q3/lAB"},
      {"no items", {}, "07/04/95", ""},
      {"other separators", {{"date", "00-02-29"}}, "02/29/00", ""},
  };
  std::vector<std::string> records;
  for (const Case& c : cases) {
    // The cases share one file, so their order here is the order of the stored contacts compared
    // below. Three of them have the same call, date and time, and each is still expected to be
    // stored.
    records.push_back(test::withValues(kRecord, contact({}), c.values));
  }
  ReaderHarness h;
  auto stored = h.importedContacts(kToplog, toplogFile(records));
  // The loop below indexes the cases by stored contact, so a different count has to stop the test
  // here.
  ASSERT_EQ(stored.size(), std::size(cases));
  for (size_t i = 0; i < stored.size(); ++i) {
    EXPECT_EQ(stored[i].date, cases[i].date) << cases[i].what;
    EXPECT_EQ(stored[i].flags, cases[i].flags) << cases[i].what;
  }
}

TEST(ToplogReader, TheRecordsBeginAtTheBlankOfTheMark) {
  struct Case {
    const char* what;
    std::string header;  // block 1 onwards, up to the blank that opens the first record
  };
  // These move the mark across the block boundaries. With 128 the zero byte is the last byte of
  // block 2 and the blank opens block 3; in the last case the CR ends block 2 and the zero byte
  // opens block 3. In the second case the CR, LF, blank of block 2 must be passed over, and the
  // true mark follows 50 bytes into block 3.
  const Case cases[] = {
      {"in block 2", test::headerEndingWith(kMarkBeforeBlank, 70)},
      // A CR without a zero byte and a blank does not start the records.
      {"after a CR that is no mark", test::firstBlock() + test::wholeBlock("HEADER\r\n ") +
                                         test::wholeBlock().substr(0, 50) + kMarkBeforeBlank},
      {"split over blocks 2 and 3", test::headerEndingWith(kMarkBeforeBlank, 128)},
      {"split after the CR", test::headerEndingWith("\r", 128) + std::string(1, '\0')},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    auto stored = h.importedContacts(kToplog, toplogFile({contact({}), contact({{"call", "Q2ABC"}})}, c.header));
    // Two records are used because a start that is off by some bytes would also shift the second
    // call out of its column.
    ASSERT_EQ(stored.size(), 2u) << c.what;
    EXPECT_EQ(stored[0].call, "Q1ABC") << c.what;
    EXPECT_EQ(stored[1].call, "Q2ABC") << c.what;
  }
}

TEST(ToplogReader, TheEndOfFileCharacterAndBadInputEndCleanly) {
  std::vector<std::string> records;
  for (int i = 0; i < 10; ++i) records.push_back(contact({{"name", "Op" + std::to_string(i)}}));
  const std::string file = toplogFile(records);
  struct Case {
    const char* what;
    std::string file;
    size_t stored;
  };
  // The first case would give 11 contacts if reading went on past the end-of-file character.
  // Cutting 50 bytes leaves the tenth record incomplete, so it is dropped and the nine before it
  // stay. The mark in block 1 is written over its first three bytes, with the block length kept at
  // 3 + 125 = 128, and it must not count because the search begins at block 2.
  const Case cases[] = {
      {"more blocks after the end-of-file character", file + test::wholeBlock() + records[0], 10},
      {"a file that ends inside the last record", file.substr(0, file.size() - 50), 9},
      {"an empty file", "", 0},
      {"a header without the mark", test::firstBlock() + std::string(3000, '\r'), 0},
      {"a mark in block 1 only", std::string("\r\0 ", 3) + file.substr(3, 125) + std::string(500, 'x'), 0},
      {"one huge line", std::string(200000, 'x') + "\r\n", 0},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    EXPECT_EQ(h.importedContacts(kToplog, c.file).size(), c.stored) << c.what;
  }
  // Records of arbitrary bytes with the right length: each must be consumed as one record,
  // whatever its fields hold.
  std::vector<std::string> noise;
  for (int i = 0; i < 15; ++i) {
    std::string r(kLength, ' ');
    // Byte 0 is left alone, as it is the blank flag that also completes the mark for the first
    // record.
    for (size_t k = 1; k < r.size(); ++k) {
      r[k] = static_cast<char>((i * 29 + static_cast<int>(k) * 19) % 256);
      // The pattern does reach the end-of-file character, for example at i = 4, k = 130: 116 +
      // 2470 = 2586, which is 26 modulo 256. Left in, it would end the file before the fifteenth
      // record.
      if (r[k] == '\x1a') r[k] = 'z';
    }
    noise.push_back(r);
  }
  ReaderHarness h;
  h.import(kToplog, toplogFile(noise));
  // This counts records read, so nothing is claimed about how many of them are stored.
  EXPECT_EQ(h.run.recordsRead, 15);
}

// The same kind of file goes through the command instead of the harness; the status is asserted
// first so that a failed run prints its error text.
TEST(ToplogReader, ImportCommandReadsKind49) {
  auto run = test::importByCommand(kToplog, toplogFile({contact({{"cq zone", "33"}})}));
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  ASSERT_EQ(run.stored.size(), 1u);
  EXPECT_EQ(run.stored[0].flags, "/q33");
}

// A log table, for the identify test: the band in metres.
const test::KindSample kSample{kToplog, [](const test::SampleContacts& contacts) {
  // The date gets its slashes one after the other, and the second index already counts the first
  // slash: 950704, 95/0704, 95/07/04. The metres are right-aligned in three columns, as in " 20".
  std::vector<std::string> records;
  for (const test::SampleContact& c : contacts)
    records.push_back(contact({{"date", c.yymmdd().insert(2, "/").insert(5, "/")}, {"time", c.hhmm()},
                               {"frequency", test::rightAligned(c.metresText(), 3)}, {"mode", c.mode},
                               {"call", c.call}, {"report sent", c.sent}, {"report received", c.received},
                               {"qsl sent", "Y"}, {"qsl received", "N"}, {"name", c.name}, {"qth", c.qth},
                               {"cq zone", "05"}, {"itu zone", "08"}}));
  return toplogFile(records);
}};

}  // namespace
}  // namespace ridu2
