// The Q3WN log reader (kinds 25 to 28, versions 1 to 4 from the reader
// variant) through the real record pipeline: the four record layouts, the
// QSL code, and a variant that names no version.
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
using test::record;
using test::StoredContact;

// The QTH has a width of 0 so that each version's table knows the same common names. A test can
// then give a QTH to any version, and in this one it comes back empty.
constexpr Field kVersion1[] = {
    {"date", 1, 8},
    {"time", 9, 5},
    {"call", 19, 12},
    {"band", 31, 3},
    {"mode", 34, 3},
    {"report sent", 37, 3},
    {"report received", 40, 3},
    {"name", 43, 8},
    {"comment", 51, 15},
    {"qsl code", 66, 1},
    {"qth", 1, 0},  // none
};
// The call starts at 24 here instead of 19 and the band has four columns, so the fields behind
// them all lie elsewhere than in version 1.
constexpr Field kVersion2[] = {
    {"date", 1, 8},      {"time", 9, 5},         {"call", 24, 12},           {"band", 36, 4},
    {"mode", 40, 3},     {"report sent", 43, 3}, {"report received", 46, 3}, {"name", 49, 8},
    {"comment", 57, 20}, {"qth", 79, 2},         {"qsl code", 90, 1},
};
// From the mode on, the fields lie two bytes further than in version 2. The comment is two bytes
// shorter in return, so it still ends at 76, and the QTH and QSL code keep their places at 79 and
// 90.
constexpr Field kVersion3[] = {
    {"date", 1, 8},      {"time", 9, 5},         {"call", 24, 12},           {"band", 36, 4},
    {"mode", 42, 3},     {"report sent", 45, 3}, {"report received", 48, 3}, {"name", 51, 8},
    {"comment", 59, 18}, {"qth", 79, 2},         {"qsl code", 90, 1},
};
// The call is one byte shorter than in versions 2 and 3, 24 to 34, while the band stays at 36,
// which leaves byte 35 unused. This is the one layout with a power field.
constexpr Field kVersion4[] = {
    {"date", 1, 8},      {"time", 9, 5},         {"call", 24, 11},           {"band", 36, 4},
    {"mode", 42, 3},     {"report sent", 45, 3}, {"report received", 48, 3}, {"name", 51, 9},
    {"comment", 60, 18}, {"qth", 79, 16},        {"power", 110, 4},          {"qsl code", 114, 1},
};

using Version = test::KindLayout;
// Each entry holds the kind, the record length and the columns. The order matters because tests
// pick a version by index, kind minus 25. The lengths go beyond the last field: version 1 ends its
// fields at 66 in a record of 75.
const Version kVersions[] = {{25, 75, FieldTable{kVersion1}},
                             {26, 99, FieldTable{kVersion2}},
                             {27, 109, FieldTable{kVersion3}},
                             {28, 137, FieldTable{kVersion4}}};

const std::string kHeader = headerEndingWith("\r\n\n");

// One set of values goes through all four layouts, and only the form of the date and the missing
// QTH of version 1 differ. Blanks around the call and the reports are dropped, "23.05" becomes
// "23:05", and the band " 20.7" on SSB still counts as 20 m.
TEST(Q3wnReader, FieldsGoToTheirSlotsInEveryVersion) {
  for (const Version& v : kVersions) {
    const bool first = v.kind == 25;
    ReaderHarness h;
    auto stored = h.importedContacts(
        v.kind, blockFile(kHeader, {record(v, {{"date", first ? "95-01-05" : "19950105"},
                                               {"time", "23.05"},
                                               {"call", " DL1ABC"},
                                               {"band", " 20.7"},
                                               {"mode", "SSB"},
                                               {"report sent", " 59"},
                                               {"report received", "57 "},
                                               {"name", "HANS"},
                                               {"comment", "NICE QSO"},
                                               {"qth", "MA"},
                                               {"qsl code", "x"}}),
                                    record(v, {{"call", "K9QQX"}, {"band", "40"}, {"mode", "CW"}})}));
    ASSERT_EQ(stored.size(), 2u) << v.kind;
    expectContact(stored[0],
                  {.call = "DL1ABC",
                   .date = "01/05/95",
                   .time = "23:05",
                   .frequency = "14.2",
                   .reportSent = "59",
                   .reportReceived = "57",
                   .name = "HANS",
                   .qth = first ? "" : "MA",
                   .qslSent = "Y",
                   .qslReceived = "Y",
                   .mode = "SSB",
                   .flags = "NICE QSO"},
                  v.kind);
    // The second record has no date, time or reports and is stored all the same. Its 40 m on CW
    // must give "7", not the first record's "14.2".
    EXPECT_EQ(stored[1].frequency, "7") << v.kind;
  }
}

TEST(Q3wnReader, Version4TakesElevenCallsignBytesAndThePower) {
  const Version& v = kVersions[3];
  std::string r = record(v, {{"call", "DL1ABCDEFGH"}, {"power", "100"}});
  // Index 34 is byte 35. The call fills its eleven bytes completely, so a reader that took twelve,
  // as in versions 2 and 3, would return it with a "Z" at the end.
  r[34] = 'Z';  // byte 35 belongs to no field
  ReaderHarness h;
  auto stored = h.importedContacts(v.kind, blockFile(kHeader, {r}));
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].call, "DL1ABCDEFGH");
  EXPECT_EQ(stored[0].power, "100");
}

// X in either case sets both QSL fields. S, B and D set only the sent one, while R and an empty
// code set neither.
TEST(Q3wnReader, QslCode) {
  struct Case {
    const char* code;
    const char* sent;
    const char* received;
  };
  const Case cases[] = {{"X", "Y", "Y"}, {"x", "Y", "Y"}, {"S", "Y", "N"}, {"B", "Y", "N"},
                        {"d", "Y", "N"}, {"R", "N", "N"}, {"", "N", "N"}};
  for (const Case& c : cases) {
    ReaderHarness h;
    auto stored =
        h.importedContacts(25, blockFile(kHeader, {record(kVersions[0], {{"call", "DL1ABC"}, {"qsl code", c.code}})}));
    ASSERT_EQ(stored.size(), 1u) << c.code;
    EXPECT_EQ(stored[0].qslSent, c.sent) << c.code;
    EXPECT_EQ(stored[0].qslReceived, c.received) << c.code;
  }
}

TEST(Q3wnReader, TheVersionComesFromTheReaderVariant) {
  // This is a copy of the row, so the variants set in the loop do not reach the dispatch table
  // that other tests use.
  DispatchRow row = *dispatchRow(26);
  const std::string file = blockFile(kHeader, {record(kVersions[1], {{"call", "DL1ABC"}})});
  // The file is a good version 2 log throughout, so only the variant decides. 0 and 5 lie just
  // outside versions 1 to 4, and "2.5" must not pass as 2.
  const std::pair<const char*, size_t> cases[] = {{"2", 1}, {"", 0}, {"0", 0}, {"5", 0}, {"X", 0}, {"2.5", 0}};
  for (const auto& [variant, expected] : cases) {
    ReaderHarness h;
    // The harness's import looks after these steps elsewhere. Here the reader is run directly with
    // the changed row, so writing the file, making the context and the checkpoint before reading
    // back are done by hand.
    test::writeFile(h.source(), file);
    ImportContext context = h.context(h.source());
    row.variant = variant;
    runReader(row, context);
    h.database->checkpoint();
    EXPECT_EQ(h.stored().size(), expected) << variant;
    // The expected count serves twice because it is 0 or 1: with a bad variant the reader must
    // leave before it starts its progress display.
    EXPECT_EQ(h.control.progressStarts, static_cast<int>(expected)) << variant;
  }
}

TEST(Q3wnReader, BadFilesEndCleanlyKeepingWhatWasStored) {
  const std::string one = record(kVersions[2], {{"call", "DL1ABC"}});
  // The cut record has 20 bytes, enough for date and time but not for the call at 24, and is
  // dropped. The 500 junk bytes would fill four records of 109, so they would show up if reading
  // went on past byte 26.
  const std::vector<test::EndingCase> cases = {
      {"zero bytes", "", 0},
      {"only byte 26", "\x1a", 0},
      {"no CR after block 1", test::firstBlock() + std::string(300, 'H'), 0},
      {"the file ends inside the second record", kHeader + one + one.substr(0, 20), 1},
      {"26 and junk after the records", kHeader + one + one + "\x1a" + std::string(500, '\xff'), 2},
  };
  test::expectCleanEndings(27, cases);
}

// A log of each program version, for the identify test.
std::string sampleFile(const Version& v, const test::SampleContacts& contacts) {
  std::vector<std::string> records;
  for (const test::SampleContact& c : contacts) {
    // Version 1 writes YY-MM-DD, the others YYYYMMDD.
    const std::string date = v.kind == 25 ? c.yymmdd().insert(2, "-").insert(5, "-") : c.yyyymmdd();
    // The same names are given for every version. Where a layout has no QTH the value has no
    // columns to go to, so no version needs its own list here.
    records.push_back(record(v, {{"date", date},
                                 {"time", c.hh_mm('.')},
                                 {"call", c.call},
                                 {"band", c.metresText()},
                                 {"mode", c.mode},
                                 {"report sent", c.sent},
                                 {"report received", c.received},
                                 {"name", c.name},
                                 {"comment", "NICE QSO"},
                                 {"qth", "MA"},
                                 {"qsl code", "x"}}));
  }
  return blockFile(kHeader, records);
}
// bind_front keeps its own copy of the version, leaving a function that needs only the contacts.
// kVersions is defined above because variables of one file are set up in the order they stand.
const test::KindSample kSamples[] = {{25, std::bind_front(sampleFile, kVersions[0])},
                                     {26, std::bind_front(sampleFile, kVersions[1])},
                                     {27, std::bind_front(sampleFile, kVersions[2])},
                                     {28, std::bind_front(sampleFile, kVersions[3])}};

}  // namespace
}  // namespace ridu2
