// The VELDRA log reader (kinds 50 and 51) through the real record pipeline:
// records of 205 and 272 bytes behind their header marks, the fixed-width
// name, QTH and mode of the 205-byte record, blanks in dates and times.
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

// Runs the same checks over two record layouts that differ in length, columns and start mark. A
// Version bundles those differences, so a test can loop over both and build its records by field
// name. The records go behind a header ending in that version's mark, and the result is read from
// the log or, for contacts made to fail with the call Q12, from the rejected transfer records. The
// rejected ones matter because they still show the padding and cutting done by the reader.
constexpr int kVeldra205 = 50, kVeldra272 = 51;

// There is no power column here, so values meant for both layouts must leave power out.
constexpr Field k205Fields[] = {
    {"date", 1, 6},       {"time", 7, 4},         {"call", 11, 10},
    {"name", 21, 15},     {"report sent", 36, 3}, {"report received", 39, 3},
    {"frequency", 42, 7}, {"mode", 52, 6},        {"city", 75, 20},
    {"state", 95, 2},     {"qsl sent", 123, 1},   {"qsl received", 124, 1},
    {"comment", 151, 22},
};
constexpr Field k272Fields[] = {
    {"date", 9, 6},       {"time", 15, 4},        {"call", 23, 11},
    {"name", 34, 15},     {"report sent", 49, 3}, {"report received", 52, 3},
    {"frequency", 55, 9}, {"mode", 67, 6},        {"city", 88, 20},
    {"state", 108, 2},    {"qsl sent", 136, 1},   {"qsl received", 137, 1},
    {"comment", 180, 22}, {"power", 239, 4},
};

// All that a test needs to build and import one layout. The kind selects the reader's version, and
// the length, fields and mark must agree with it.
struct Version {
  int kind;
  size_t length;
  FieldTable fields;
  // The bytes directly before the first record. It is a string with its own length because one of
  // the marks contains a zero byte.
  std::string mark;
};
// The blank belongs to the mark and not to the record, so the first record starts after it and its
// date stands at position 1.
const Version k205{kVeldra205, 205, FieldTable{k205Fields}, "\r "};
// The explicit 3 keeps the zero byte and the blank, which a plain literal would lose.
const Version k272{kVeldra272, 272, FieldTable{k272Fields}, std::string("\r\0 ", 3)};

std::string record(const Version& v, FieldValues values) { return test::record(v.fields, v.length, values); }

// The harness is passed in and not created here, so the caller can still look at it after the
// import.
std::vector<StoredContact> importRecords(ReaderHarness& h, const Version& v, const std::vector<std::string>& records) {
  h.import(v.kind, blockFile(headerEndingWith(v.mark), records));
  return h.stored();
}

TEST(VeldraReader, FieldsGoToTheirSlotsInBothVersions) {
  // The call with its leading blank is 11 characters, which fills the field of the long record and
  // is one more than the short record has; both must come out as W1/K9QQX. The QSL letters T and f
  // become Y and N, and the comment loses its leading blanks and lands in the flags. The second
  // record checks that the reader steps on by the right length.
  for (const Version* v : {&k205, &k272}) {
    ReaderHarness h;
    auto stored = importRecords(h, *v,
                                {record(*v, {{"date", "070495"},
                                             {"time", "2305"},
                                             {"call", " W1/K9QQX/P"},
                                             {"name", "JOHN"},
                                             {"report sent", "599"},
                                             {"report received", "57"},
                                             {"frequency", " 14.025"},
                                             {"mode", "CW"},
                                             {"city", "BOSTON"},
                                             {"state", "MA"},
                                             {"qsl sent", "T"},
                                             {"qsl received", "f"},
                                             {"comment", "  NICE QSO"}}),
                                 record(*v, {{"call", "DL1ABC"}})});
    ASSERT_EQ(stored.size(), 2u) << v->kind;
    expectContact(stored[0],
                  {.call = "W1/K9QQX",
                   .date = "07/04/95",
                   .time = "23:05",
                   .frequency = "14.025",
                   .reportSent = "599",
                   .reportReceived = "57",
                   .name = "JOHN",
                   .qth = "BOSTON, MA",
                   .qslSent = "Y",
                   .qslReceived = "N",
                   .mode = "CW",
                   .flags = "NICE QSO"},
                  v->kind);
    EXPECT_EQ(stored[1].call, "DL1ABC") << v->kind;
  }
}

// Position 239 lies beyond the end of a 205-byte record, so this is checked for the long layout
// alone.
TEST(VeldraReader, PowerOnlyIn272ByteRecords) {
  ReaderHarness h;
  auto stored = h.importedContacts(
      kVeldra272, blockFile(headerEndingWith(k272.mark), {record(k272, {{"call", "DL1ABC"}, {"power", "100"}})}));
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].power, "100");
}

TEST(VeldraReader, BlanksInDatesAndTimesBecomeZeros) {
  for (const Version* v : {&k205, &k272}) {
    ReaderHarness h;
    // Each blank stands for a missing digit in its own place: " 1 595" is read as 010595 and gives
    // 01/05/95, and " 5 7" is read as 0507 and gives 05:07.
    auto stored = importRecords(h, *v, {record(*v, {{"call", "DL1ABC"}, {"date", " 1 595"}, {"time", " 5 7"}})});
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].date, "01/05/95") << v->kind;
    EXPECT_EQ(stored[0].time, "05:07") << v->kind;
  }
}

TEST(VeldraReader, TheFixedWidthsOfThe205ByteRecord) {
  // A rejected contact shows the transfer record as the reader filled it.
  struct Case {
    const char* city;
    const char* state;
    std::string qth205, qth272;
  };
  // The short layout joins city, comma and state and then fits the result to 20 characters, so a
  // city without a state keeps its comma and a 20-character city pushes the state out. The long
  // layout has no fixed width: the last case gives 24 characters. It adds the comma only when both
  // parts are there, and with no city it drops the state as well.
  const Case cases[] = {
      {"BOSTON", "MA", "BOSTON, MA          ", "BOSTON, MA"},
      {"", "MA", "MA                  ", ""},
      {"BOSTON", "", "BOSTON,             ", "BOSTON"},
      {"", "", std::string(20, ' '), ""},
      {"A VERY LONG CITY NAM", "MA", "A VERY LONG CITY NAM", "A VERY LONG CITY NAM, MA"},
  };
  for (const Case& c : cases) {
    ReaderHarness h205, h272;
    // The call Q12 sends each contact to the rejected list, where the trailing blanks can still be
    // compared.
    FieldValues values = {{"call", "Q12"}, {"city", c.city}, {"state", c.state}};
    h205.import(kVeldra205, blockFile(headerEndingWith(k205.mark), {record(k205, values)}));
    h272.import(kVeldra272, blockFile(headerEndingWith(k272.mark), {record(k272, values)}));
    ASSERT_EQ(h205.control.rejected.size(), 1u);
    ASSERT_EQ(h272.control.rejected.size(), 1u);
    EXPECT_EQ(h205.control.rejected[0].qth(), c.qth205) << c.city << "|" << c.state;
    EXPECT_EQ(h272.control.rejected[0].qth(), c.qth272) << c.city << "|" << c.state;
  }

  ReaderHarness h;
  // The name field is 15 wide but only 12 characters are kept, so BARTHOLOMEW JR ends after its
  // blank; the mode is cut from 6 to 4. Shorter values are filled with blanks to the same widths.
  h.import(kVeldra205, blockFile(headerEndingWith(k205.mark),
                                 {record(k205, {{"call", "Q12"}, {"name", "BARTHOLOMEW JR"}, {"mode", "RTTY-2"}}),
                                  record(k205, {{"call", "Q12"}, {"name", "AL"}, {"mode", "CW"}})}));
  ASSERT_EQ(h.control.rejected.size(), 2u);
  EXPECT_EQ(h.control.rejected[0].name(), "BARTHOLOMEW ");
  EXPECT_EQ(h.control.rejected[0].mode(), "RTTY");
  EXPECT_EQ(h.control.rejected[1].name(), "AL          ");
  EXPECT_EQ(h.control.rejected[1].mode(), "CW  ");
}

TEST(VeldraReader, TheMarkIsFoundWithinOneBlockOnly) {
  // CR at the end of block 2 and a blank at the start of block 3 is no mark;
  // neither is a lone CR; the mark in block 4 is.
  std::string header =
      headerEndingWith("\r", 128) + test::wholeBlock(" \r\nno mark here") + std::string(70, 'H') + "\r ";
  ReaderHarness h;
  auto stored = h.importedContacts(
      kVeldra205, blockFile(header, {record(k205, {{"call", "DL1ABC"}}), record(k205, {{"call", "DL2ABC"}})}));
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].call, "DL1ABC");
  EXPECT_EQ(stored[1].call, "DL2ABC");

  // The 272-byte version needs its zero byte: CR blank alone is not its mark.
  ReaderHarness other;
  other.import(kVeldra272, blockFile(headerEndingWith("\r "), {record(k272, {{"call", "DL1ABC"}})}));
  EXPECT_TRUE(other.stored().empty());
}

TEST(VeldraReader, BadFilesEndCleanlyKeepingWhatWasStored) {
  const std::string one = record(k272, {{"call", "DL1ABC"}});
  const std::string header = headerEndingWith(k272.mark);
  // The second case of a cut file is one byte short of a full record, 271 of 272, and that is
  // enough for it not to be stored. Byte 26 ends the file when it stands where the next record
  // would begin, even with a whole record behind it. The three equal records are each stored.
  const std::vector<test::EndingCase> cases = {
      {"zero bytes", "", 0},
      {"only byte 26", "\x1a", 0},
      {"the mark only in block 1", test::firstBlock() + std::string(600, 'H'), 0},
      {"the file ends inside the second record", header + one + one.substr(0, 271), 1},
      {"26 after the first record", header + one + "\x1a" + one, 1},
      {"three records", header + one + one + one, 3},
  };
  test::expectCleanEndings(kVeldra272, cases);
}

// A log of each record length, for the identify test.
std::string sampleFile(const Version& v, const test::SampleContacts& contacts) {
  std::vector<std::string> records;
  for (const test::SampleContact& c : contacts)
    records.push_back(record(v, {{"date", c.mmddyy().erase(5, 1).erase(2, 1)}, {"time", c.hhmm()}, {"call", c.call},
                                 {"name", c.name}, {"report sent", c.sent}, {"report received", c.received},
                                 {"frequency", c.mhzText()}, {"mode", c.mode}, {"city", c.qth}, {"state", "MA"},
                                 {"qsl sent", "Y"}, {"qsl received", "N"}, {"comment", "NICE QSO"}}));
  return blockFile(headerEndingWith(v.mark), records);
}
// The version is bound as the first argument and copied into the callable, which leaves the
// contacts as the one parameter. k205 and k272 must stay defined above these lines, as objects in
// one source file are initialized from top to bottom.
const test::KindSample kSample205{kVeldra205, std::bind_front(sampleFile, k205)};
const test::KindSample kSample272{kVeldra272, std::bind_front(sampleFile, k272)};

}  // namespace
}  // namespace ridu2
