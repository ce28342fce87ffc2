// The QM3KTL log reader (kinds 8 to 10, layouts of 78, 93 and 126 bytes)
// through the real record pipeline: the first record at the first blank at or
// after the header's CR, the name-and-QTH split, the zone and award items.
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

using Layout = test::KindLayout;

// Positions count from 1 and byte 1 belongs to no field: it is the blank at which the reader finds
// the first record. The fields then run without a gap, so the last one, at 78, ends the 78-byte
// record.
constexpr Field kLayout1[] = {
    {"call", 2, 10},        {"date", 12, 8}, {"time", 20, 5},          {"band", 25, 5},     {"report received", 30, 7},
    {"report sent", 37, 7}, {"mode", 44, 3}, {"name and qth", 47, 30}, {"qsl sent", 77, 1}, {"qsl received", 78, 1},
};
// Call and mode are each one byte wider than in layout 1, which moves the date from 12 to 13 and
// the name from 47 to 49. Bytes 87 to 90 and byte 93 belong to no field.
constexpr Field kLayout2[] = {
    {"call", 2, 11},        {"date", 13, 8}, {"time", 21, 5},          {"band", 26, 5},     {"report received", 31, 7},
    {"report sent", 38, 7}, {"mode", 45, 4}, {"name and qth", 49, 30}, {"qsl sent", 79, 1}, {"qsl received", 80, 1},
    {"award", 81, 6},       {"zone", 91, 2},
};
// Matches layout 2 up to position 49. The name and QTH field is 25 bytes wider, so each later
// field moves by 25, as the zone does from 91 to 116.
constexpr Field kLayout3[] = {
    {"call", 2, 11},
    {"date", 13, 8},
    {"time", 21, 5},
    {"band", 26, 5},
    {"report received", 31, 7},
    {"report sent", 38, 7},
    {"mode", 45, 4},
    {"name and qth", 49, 55},
    {"qsl sent", 104, 1},
    {"qsl received", 105, 1},
    {"award", 106, 6},
    {"zone", 116, 2},
};
// Each entry gives the source kind, the record length in bytes and the field table. The length
// must cover the bytes after the last named field too, or the second record of a file would start
// in the wrong place.
const Layout kLayouts[] = {
    {8, 78, FieldTable{kLayout1}}, {9, 93, FieldTable{kLayout2}}, {10, 126, FieldTable{kLayout3}}};
const Layout& kOne = kLayouts[0];
const Layout& kTwo = kLayouts[1];
const Layout& kThree = kLayouts[2];

// The header's line ends in CR LF; the first record's own first byte is the blank.
const std::string kHeader = headerEndingWith("\r\n");

// Returns everything the harness has stored so far, not just this import's contacts, so each case
// needs a fresh harness for its counts to hold.
std::vector<StoredContact> importRecords(ReaderHarness& h, const Layout& layout,
                                         const std::vector<std::string>& records, const std::string& header = kHeader) {
  h.import(layout.kind, blockFile(header, records));
  return h.stored();
}

// The two reports carry different values, 579 and 599, so a reader that swapped the neighbouring
// fields would fail. The first call has a leading blank and the second has none; both must be
// stored without one. The second record also shows that a contact with a blank date, time and name
// is still stored.
TEST(Qm3ktlReader, FieldsGoToTheirSlotsInEveryLayout) {
  for (const Layout& layout : kLayouts) {
    ReaderHarness h;
    auto stored = importRecords(h, layout,
                                {record(layout, {{"call", " DL1ABC"},
                                                 {"date", "19950704"},
                                                 {"time", "23:05"},
                                                 {"band", "  20"},
                                                 {"report received", "579"},
                                                 {"report sent", "599"},
                                                 {"mode", "SSB"},
                                                 {"name and qth", "HANS BERLIN"},
                                                 {"qsl sent", "T"},
                                                 {"qsl received", "f"}}),
                                 record(layout, {{"call", "K9QQX"}, {"band", "40"}, {"mode", "CW"}})});
    // Must be an ASSERT, since the lines below index both contacts.
    ASSERT_EQ(stored.size(), 2u) << layout.kind;
    expectContact(stored[0],
                  {.call = "DL1ABC",
                   .date = "07/04/95",
                   .time = "23:05",
                   .frequency = "14.2",
                   .reportSent = "599",
                   .reportReceived = "579",
                   .name = "HANS",
                   .qth = "BERLIN",
                   .qslSent = "Y",
                   .qslReceived = "N",
                   .mode = "SSB",
                   .flags = ""},
                  layout.kind);
    EXPECT_EQ(stored[1].call, "K9QQX") << layout.kind;
    EXPECT_EQ(stored[1].frequency, "7") << layout.kind;
  }
}

// Looks at a rejected contact because the helper that reads stored contacts back trims trailing
// blanks. The call Q12 gets the record rejected, and the control keeps the transfer record with
// its report at the full 7 bytes: one blank, 59, four blanks.
TEST(Qm3ktlReader, ReportsKeepTheirBlanks) {
  ReaderHarness h;
  h.import(kOne.kind, blockFile(kHeader, {record(kOne, {{"call", "Q12"}, {"report sent", " 59"}})}));
  ASSERT_EQ(h.control.rejected.size(), 1u);
  EXPECT_EQ(h.control.rejected[0].reportSent(), " 59    ");
}

TEST(Qm3ktlReader, NameAndQthSplitAtTheFirstBlankCommaOrDashWithinTwelve) {
  struct Case {
    const char* text;
    const char* name;
    const char* qth;
  };
  // The separator itself is dropped, along with blanks that follow it. A comma at position 12
  // still splits, but with no separator in the first 12 characters the name takes exactly 12 and
  // the rest becomes the QTH, so the M of the 13-letter word moves over. A separator at position 1
  // leaves the name empty.
  const Case cases[] = {
      {"SMITH,BOSTON MA", "SMITH", "BOSTON MA"},
      {"JOHN-PAUL DENVER", "JOHN", "PAUL DENVER"},
      {"JOHN   PARIS", "JOHN", "PARIS"},
      {"ABCDEFGHIJKL OSLO", "ABCDEFGHIJKL", "OSLO"},  // the blank at 13: no separator within 12
      {"ABCDEFGHIJKLM OSLO", "ABCDEFGHIJKL", "M OSLO"},
      {"ABCDEFGHIJK,OSLO", "ABCDEFGHIJK", "OSLO"},
      {" BOSTON", "", "BOSTON"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    auto stored = importRecords(h, kOne, {record(kOne, {{"call", "DL1ABC"}, {"name and qth", c.text}})});
    ASSERT_EQ(stored.size(), 1u) << c.text;
    EXPECT_EQ(stored[0].name, c.name) << c.text;
    EXPECT_EQ(stored[0].qth, c.qth) << c.text;
  }
}

// Layout 1 has neither field, so only the other two are tried.
TEST(Qm3ktlReader, ZoneAndAwardItems) {
  struct Case {
    const Layout* layout;
    const char* zone;
    const char* award;
    const char* flags;
  };
  // The zone item comes first, and only for 1 to 40: the cases with 0 and 41 give none. An award
  // of 0, blanks or letters gives no item either.
  const Case cases[] = {
      {&kTwo, "14", "  1234", "/q14 /t  1234"},  // layout 2 keeps the award's blanks
      {&kThree, "14", "  1234", "/q14 /t1234"},
      {&kTwo, "0", "12", "/t12"},
      {&kThree, "41", "  12  ", "/t12"},
      {&kTwo, "40", "0", "/q40"},
      {&kThree, "1", "", "/q1"},
      {&kTwo, "", "ABC", ""},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    auto stored =
        importRecords(h, *c.layout, {record(*c.layout, {{"call", "DL1ABC"}, {"zone", c.zone}, {"award", c.award}})});
    ASSERT_EQ(stored.size(), 1u) << c.flags;
    EXPECT_EQ(stored[0].flags, c.flags) << c.layout->kind << " " << c.zone << " " << c.award;
  }
}

TEST(Qm3ktlReader, TheFirstRecordBeginsAtTheFirstBlankAtOrAfterTheCarriageReturn) {
  struct Case {
    const char* what;
    std::string header;
  };
  // Blocks are 128 bytes, so these headers make the search for the blank cross a block edge or
  // start in a later block. In the last case the header is 424 bytes long, which puts its CR in
  // the fourth block.
  const Case cases[] = {
      {"bytes without blanks between CR and the record", headerEndingWith("\r\nxyz")},
      {"CR among the last two bytes of its block", headerEndingWith("\r\n", 128)},
      {"CR the last byte of its block", headerEndingWith("\r", 128) + "\nq"},
      {"CR in a later block", headerEndingWith("\r\n", 128 * 3 + 40)},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    // The second record checks the spacing: a start found even one byte off would shift both
    // calls.
    auto stored = importRecords(h, kThree, {record(kThree, {{"call", "DL1ABC"}}), record(kThree, {{"call", "DL2ABC"}})},
                                c.header);
    ASSERT_EQ(stored.size(), 2u) << c.what;
    EXPECT_EQ(stored[0].call, "DL1ABC") << c.what;
    EXPECT_EQ(stored[1].call, "DL2ABC") << c.what;
  }
}

TEST(Qm3ktlReader, BadFilesEndCleanlyKeepingWhatWasStored) {
  const std::string one = record(kTwo, {{"call", "DL1ABC"}});
  // The number is how many contacts must remain stored. The 50 bytes of the cut record include its
  // whole call, yet it must be neither stored nor rejected. Byte 26 ends the reading even though a
  // complete record follows it.
  const std::vector<test::EndingCase> cases = {
      {"zero bytes", "", 0},
      {"only byte 26", "\x1a", 0},
      {"no CR after block 1", test::firstBlock() + std::string(400, 'H'), 0},
      {"the file ends inside the second record", kHeader + one + one.substr(0, 50), 1},
      {"26 inside the rest", kHeader + one + "\x1a" + one, 1},
  };
  test::expectCleanEndings(kTwo.kind, cases);
}

// A log in each layout, for the identify test.
std::string sampleFile(const Layout& layout, const test::SampleContacts& contacts) {
  std::vector<std::string> records;
  // The name comes back whole only if it has at most 12 characters and no blank, comma or dash,
  // because the reader splits the joined text there.
  for (const test::SampleContact& c : contacts)
    records.push_back(record(layout, {{"call", std::string(" ") + c.call},
                                      {"date", c.yyyymmdd()},
                                      {"time", c.hh_mm()},
                                      {"band", test::rightAligned(c.metresText(), 4)},
                                      {"report received", c.received},
                                      {"report sent", c.sent},
                                      {"mode", c.mode},
                                      {"name and qth", std::string(c.name) + " " + c.qth},
                                      {"qsl sent", "T"},
                                      {"qsl received", "F"}}));
  return blockFile(kHeader, records);
}
// bind_front keeps its own copy of the layout and leaves the contacts as the one argument still to
// be given.
const test::KindSample kSamples[] = {{kOne.kind, std::bind_front(sampleFile, kOne)},
                                     {kTwo.kind, std::bind_front(sampleFile, kTwo)},
                                     {kThree.kind, std::bind_front(sampleFile, kThree)}};

}  // namespace
}  // namespace ridu2
