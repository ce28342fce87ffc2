// The Q8YSV log reader (kinds 18 and 19) through the real record pipeline:
// one layout in records of 263 or 278 bytes, the record length chosen by the
// reader variant, the QTH of city and state.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/block_fixture.h"
#include "tests/field_table.h"
#include "tests/kind_samples.h"
#include "tests/reader_test_support.h"

namespace ridu2 {
namespace {

using test::blockFile;
using test::FieldValues;
using test::headerEndingWith;
using test::ReaderHarness;
using test::StoredContact;

// Builds Q8YSV log files in memory, imports them and compares the result with what was put in.
// Values given by field name are laid into records through the layout table, blockFile sets the
// records behind the header, and a ReaderHarness runs the import. Results are read at two places:
// the stored contacts, and control.rejected, which shows what the reader itself produced for a
// refused contact. The sample functions at the end use the same builders.
constexpr int kVersion1 = 18, kVersion2 = 19;

// Name, start and width. Positions 25-27, 73-92 and 99-101 belong to no field, and the last one
// used is 262, so one table serves the 263-byte record as well as the 278-byte one.
constexpr Field kFields[] = {
    {"date", 1, 8},           {"time", 9, 4},
    {"call", 13, 12},         {"frequency", 28, 7},
    {"mode", 35, 4},          {"name", 39, 12},
    {"city", 51, 14},         {"state", 65, 8},
    {"report sent", 93, 3},   {"report received", 96, 3},
    {"comment", 102, 159},    {"qsl sent", 261, 1},
    {"qsl received", 262, 1},
};
constexpr FieldTable kLayout{kFields};

const std::string kHeader = headerEndingWith("\r\n ");

std::string record(size_t length, FieldValues values) { return test::record(kLayout, length, values); }

TEST(Q8ysvReader, FieldsGoToTheirSlotsInBothVersions) {
  for (const auto& [kind, length] : {std::pair{kVersion1, size_t{263}}, std::pair{kVersion2, size_t{278}}}) {
    ReaderHarness h;
    // Some values carry a tab or leading blanks and the call is in small letters, so the expected
    // contact also proves the trimming and the change to capitals. The second record holds a call
    // alone and shows that the reader finds where it begins.
    auto stored = h.importedContacts(kind, blockFile(kHeader, {record(length, {{"date", "19950704"},
                                                                               {"time", "2305"},
                                                                               {"call", "dl1abc\t"},
                                                                               {"frequency", " 14.025"},
                                                                               {"mode", " CW"},
                                                                               {"name", " HANS"},
                                                                               {"city", "BERLIN"},
                                                                               {"state", "BE"},
                                                                               {"report sent", "599"},
                                                                               {"report received", " 57"},
                                                                               {"comment", "  NICE QSO"},
                                                                               {"qsl sent", "Y"},
                                                                               {"qsl received", "N"}}),
                                                               record(length, {{"call", "K9QQX"}})}));
    ASSERT_EQ(stored.size(), 2u) << kind;
    expectContact(stored[0],
                  {.call = "DL1ABC",
                   .date = "07/04/95",
                   .time = "23:05",
                   .frequency = "14.025",
                   .reportSent = "599",
                   .reportReceived = "57",
                   .name = "HANS",
                   .qth = "BERLIN, BE",
                   .qslSent = "Y",
                   .qslReceived = "N",
                   .mode = "CW",
                   .flags = "NICE QSO"},
                  kind);
    EXPECT_EQ(stored[1].call, "K9QQX") << kind;
  }
}

TEST(Q8ysvReader, TheQthOfCityAndState) {
  struct Case {
    const char* city;
    const char* state;
    std::string qth;
  };
  // The QTH is 20 characters wide: "BOSTON, MA" has 10 and gets 10 blanks. A state without a city
  // is dropped, which leaves the last case all blanks.
  const Case cases[] = {
      {"BOSTON", "MA", "BOSTON, MA          "},
      {"BOSTON", "", "BOSTON              "},
      {"", "MA", std::string(20, ' ')},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    // A rejected contact shows the transfer record as the reader filled it.
    h.import(kVersion1, blockFile(kHeader, {record(263, {{"call", "Q12"}, {"city", c.city}, {"state", c.state}})}));
    ASSERT_EQ(h.control.rejected.size(), 1u);
    EXPECT_EQ(h.control.rejected[0].qth(), c.qth) << c.city << "|" << c.state;
  }
}

TEST(Q8ysvReader, ALongCommentIsHandedOnWhole) {
  const std::string comment(159, 'C');
  ReaderHarness h;
  // 159 characters fill the comment field. Q12 is refused and shows the reader's own result;
  // DL1ABC is stored, which places the cut to 22 after the reader.
  h.import(kVersion1, blockFile(kHeader, {record(263, {{"call", "Q12"}, {"comment", comment}}),
                                          record(263, {{"call", "DL1ABC"}, {"comment", comment}})}));
  ASSERT_EQ(h.control.rejected.size(), 1u);
  EXPECT_EQ(h.control.rejected[0].flags(), comment);
  auto stored = h.stored();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].flags, comment.substr(0, 22));  // the log record's width
}

TEST(Q8ysvReader, AnyVariantOtherThanOneReads278ByteRecords) {
  // A copy of the row, so that changing its variant below leaves the dispatch table alone.
  DispatchRow row = *dispatchRow(kVersion2);
  const std::vector<std::string> records = {record(278, {{"call", "DL1ABC"}}), record(278, {{"call", "DL2ABC"}})};
  // "1 " with a trailing blank also selects 278 bytes: the variant is compared without trimming.
  for (const char* variant : {"2", "3", "", "1 "}) {
    ReaderHarness h;
    test::writeFile(h.source(), blockFile(kHeader, records));
    ImportContext context = h.context(h.source());
    row.variant = variant;
    runReader(row, context);
    h.database->checkpoint();
    auto stored = h.stored();
    ASSERT_EQ(stored.size(), 2u) << variant;
    // The first record starts at the same place for either length, so it is the second call that
    // proves the 278.
    EXPECT_EQ(stored[1].call, "DL2ABC") << variant;
  }
  // Read as 263-byte records the second one is cut wrongly.
  ReaderHarness h;
  // The second read starts 15 bytes early: it takes the last 15 bytes of record one and the first
  // 248 of record two, so the call is not at its place.
  h.import(kVersion1, blockFile(kHeader, records));
  EXPECT_EQ(h.stored().size(), 1u);
}

TEST(Q8ysvReader, BadFilesEndCleanlyKeepingWhatWasStored) {
  const std::string one = record(263, {{"call", "DL1ABC"}});
  // Description, file bytes and the number of contacts that must stay stored. 262 bytes are one
  // short of a record, and byte 26 ends the data even with a whole record behind it.
  const std::vector<test::EndingCase> cases = {
      {"zero bytes", "", 0},
      {"only byte 26", "\x1a", 0},
      {"no CR after block 1", test::firstBlock() + std::string(700, 'H'), 0},
      {"the file ends inside the second record", kHeader + one + one.substr(0, 262), 1},
      {"a record, 26 and another", kHeader + one + "\x1a" + one, 1},
  };
  test::expectCleanEndings(kVersion1, cases);
}

// A log of each version, for the identify test.
std::string sampleFile(size_t length, const test::SampleContacts& contacts) {
  std::vector<std::string> records;
  for (const test::SampleContact& c : contacts)
    records.push_back(record(length, {{"date", c.yyyymmdd()}, {"time", c.hhmm()}, {"call", c.call},
                                      {"frequency", test::rightAligned(c.mhzText(), 7)}, {"mode", c.mode},
                                      {"name", c.name}, {"city", c.qth}, {"state", "MA"}, {"report sent", c.sent},
                                      {"report received", c.received}, {"comment", "NICE QSO"}, {"qsl sent", "Y"},
                                      {"qsl received", "N"}}));
  return blockFile(kHeader, records);
}
// bind_front fixes the record length, which leaves a function of the contacts alone.
const test::KindSample kSample1{kVersion1, std::bind_front(sampleFile, 263)};
const test::KindSample kSample2{kVersion2, std::bind_front(sampleFile, 278)};

}  // namespace
}  // namespace ridu2
