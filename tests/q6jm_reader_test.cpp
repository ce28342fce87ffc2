// The Q6JM reader (source kind 32) through the real record pipeline: records
// from byte 126 of block 2 on, built from the record layout, read back from the
// log files; the field conversions, the end-of-file character and damaged files.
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

constexpr int kQ6jm = 32;

// The contact record as the format describes it.
constexpr Field kRecordFields[] = {
    {"qsl sent", 1, 1},        {"qsl received", 2, 1}, {"date", 3, 8},       {"report sent", 11, 3},
    {"report received", 14, 3}, {"mode", 17, 3},       {"power", 20, 4},     {"time", 24, 4},
    {"call", 29, 14},          {"frequency", 47, 9},   {"comment", 56, 45},  {"award", 114, 6},
    {"name", 134, 30},         {"qth", 164, 30},       {"state", 194, 2},
};
// An entry gives a field's name, its first position counted from 1, and its length, so the date
// takes positions 3 to 10. Positions 28, 43 to 46, 101 to 113, 120 to 133 and 196 to 255 belong to
// no field here.
constexpr FieldTable kRecord{kRecordFields};
// The last field ends at position 195, but the next record starts only after 255 bytes. As 255 is
// not a multiple of 128, successive records start at different places in the file's blocks.
constexpr size_t kLength = 255;

// Builds one record in two passes: a default call, date and time first, then the caller's values
// over them. A test therefore names only the fields it is about, and contact({}) is already a
// record that gets stored.
std::string contact(FieldValues values) {
  return test::withValues(
      kRecord, test::record(kRecord, kLength, {{"call", "Q1ABC"}, {"date", "07-04-95"}, {"time", "1432"}}), values);
}

// Block 1 and the first 125 bytes of block 2 are the header; a CR and blanks in
// it must not move the start.
std::string q6jmFile(const std::vector<std::string>& records) {
  std::string header = test::firstBlock() + "Q6JM LOG\r\n \r\n ";
  // 128 + 125 = 253 bytes, so the first record begins at byte 254, which is byte 126 of block 2.
  // The byte sums in the tests below rest on this size.
  header.resize(128 + 125, 'H');
  // The file built here ends in one end-of-file character right after the last record; tests that
  // need a file without it replace or cut off the last byte.
  return test::blockFile(header, records);
}

TEST(Q6jmReader, ReadsEveryField) {
  ReaderHarness h;
  // Several values differ from what is stored: the call loses its control character and becomes
  // capitals, the "n" becomes "N", the frequency loses its leading blank, only the first word of
  // the name is kept, the state joins the QTH, and the award goes before the comment as "/t123 ".
  auto stored = h.importedContacts(kQ6jm, q6jmFile({contact({{"qsl sent", "Y"},
                                                             {"qsl received", "n"},
                                                             {"report sent", "599"},
                                                             {"report received", "579"},
                                                             {"mode", "CW"},
                                                             {"power", "100"},
                                                             {"call", "dl1abc\x01"},
                                                             {"frequency", " 14.025"},
                                                             {"comment", "Nice fist"},
                                                             {"award", "123"},
                                                             {"name", "John Smith"},
                                                             {"qth", "Columbus"},
                                                             {"state", "OH"}})}));
  ASSERT_EQ(stored.size(), 1u);
  expectContact(stored[0], {.call = "DL1ABC",
                            .date = "07/04/95",
                            .time = "14:32",
                            .frequency = "14.025",
                            .reportSent = "599",
                            .reportReceived = "579",
                            .name = "John",
                            .qth = "Columbus OH",
                            .qslSent = "Y",
                            .qslReceived = "N",
                            .mode = "CW",
                            .power = "100",
                            .flags = "/t123 Nice fist"});
}

TEST(Q6jmReader, FieldConversions) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> values;
    std::string name, qth, flags;
  };
  // Names are cut to twelve letters: Maximilianus just fits, Bartholomeusz loses its z. An award
  // counts only as a number other than 0, and without a comment "/t7" has no blank after it.
  const Case cases[] = {
      {"an empty QTH with a state", {{"state", "OH"}}, "", "OH", ""},
      {"a QTH without a state", {{"qth", "Ohio City"}}, "", "Ohio City", ""},
      {"a long first name", {{"name", "Maximilianus Bob"}}, "Maximilianus", "", ""},
      {"a first name of thirteen letters", {{"name", "Bartholomeusz"}}, "Bartholomeus", "", ""},
      {"an award of 0", {{"award", "0"}, {"comment", "hello"}}, "", "", "hello"},
      {"an award that is not a number", {{"award", "ABC"}, {"comment", "hello"}}, "", "", "hello"},
      {"an award without a comment", {{"award", "  7"}}, "", "", "/t7"},
  };
  std::vector<std::string> records;
  for (const Case& c : cases) {
    records.push_back(test::withValues(kRecord, contact({}), c.values));
  }
  ReaderHarness h;
  auto stored = h.importedContacts(kQ6jm, q6jmFile(records));
  // Contacts are compared with the cases by index, so a rejected record must stop the test here,
  // before the pairs shift.
  ASSERT_EQ(stored.size(), std::size(cases));
  for (size_t i = 0; i < stored.size(); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(stored[i].name, c.name) << c.what;
    EXPECT_EQ(stored[i].qth, c.qth) << c.what;
    EXPECT_EQ(stored[i].flags, c.flags) << c.what;
  }
}

// A time written as a number lacks its leading zeros: it is padded on the left.
TEST(Q6jmReader, TimesOfFewerThanFourDigits) {
  struct Case {
    std::string time, stored;
  };
  // Blanks on the left count as missing digits, so " 932" gives 09:32. An empty time is not filled
  // with zeros, which would make it midnight; only blanks and the colon remain.
  const Case cases[] = {
      {"1432", "14:32"}, {"932", "09:32"}, {" 932", "09:32"}, {"32", "00:32"}, {"5", "00:05"}, {"", "  :"},
  };
  std::vector<std::string> records;
  for (const Case& c : cases) records.push_back(contact({{"time", c.time}}));
  ReaderHarness h;
  auto stored = h.importedContacts(kQ6jm, q6jmFile(records));
  ASSERT_EQ(stored.size(), std::size(cases));
  for (size_t i = 0; i < stored.size(); ++i)
    EXPECT_EQ(stored[i].time, cases[i].stored) << "time '" << cases[i].time << "'";
}

TEST(Q6jmReader, AnEndOfFileCharacterEndsTheImportEvenWhenMoreBlocksFollow) {
  std::vector<std::string> records;
  for (int i = 0; i < 7; ++i) records.push_back(contact({{"comment", "contact " + std::to_string(i)}}));
  ReaderHarness h;
  // The seven records end at byte 253 + 7 * 255 = 2038 and the end-of-file character is byte 2039.
  // The contact added behind it is a full 255 bytes, so Q9ZZZ could turn up as an eighth if
  // reading went on.
  auto stored = h.importedContacts(kQ6jm, q6jmFile(records) + test::wholeBlock() + contact({{"call", "Q9ZZZ"}}));
  ASSERT_EQ(stored.size(), 7u);
  EXPECT_EQ(stored[6].flags, "contact 6");
}

// The file is read in its own 128-byte blocks, the first from byte 254 on: the
// second record (bytes 509-763) begins in the block of bytes 385-512 and has
// its positions up to 132 in the block of bytes 513-640. An end-of-file
// character there stops the reading before that record is whole.
TEST(Q6jmReader, TheEndOfFileCharacterIsLookedForInTheFilesOwnBlocks) {
  struct Case {
    size_t position;  // of the end-of-file character in the second record
    size_t stored;
  };
  // Position p of the second record is byte 508 + p of the file. Position 132 is byte 640, the
  // last of its block, so the record is lost; position 133 is byte 641, in the block that also
  // holds the record's end at byte 763, and the record is kept. All four positions lie between the
  // award and the name, so no field is damaged.
  const Case cases[] = {{129, 1}, {131, 1}, {132, 1}, {133, 2}};
  for (const Case& c : cases) {
    std::string second = contact({{"call", "W1AW"}});
    second[c.position - 1] = '\x1a';
    std::string file = q6jmFile({contact({{"call", "DL1ABC"}}), second});
    file.back() = 'Z';  // no end-of-file character after the records
    // With the replaced byte this makes 300 bytes of Z after the second record, so the file does
    // not simply run out there.
    file += std::string(299, 'Z');
    ReaderHarness h;
    auto stored = h.importedContacts(kQ6jm, file);
    ASSERT_EQ(stored.size(), c.stored) << c.position;
    EXPECT_EQ(stored.back().call, c.stored == 1 ? "DL1ABC" : "W1AW") << c.position;
  }
}

TEST(Q6jmReader, BadInputEndsCleanly) {
  const std::string two = q6jmFile({contact({}), contact({{"call", "Q2ABC"}})});
  std::string binary;
  // Byte 26 is the end-of-file character; it is replaced by 0 so that nothing ends the reading
  // before the bytes run out.
  for (int i = 0; i < 3000; ++i) binary += static_cast<char>(i % 256 == 26 ? 0 : i % 256);
  struct Case {
    const char* what;
    std::string file;
    size_t stored;
  };
  // The file cut by 100 bytes keeps 664 of its 764, which leaves 156 bytes of the second record,
  // and a partial record is not stored. Losing just the end-of-file character costs no contact, as
  // both records are still whole.
  const Case cases[] = {
      {"an empty file", "", 0},
      {"block 1 only", test::firstBlock(), 0},
      {"a header shorter than its size", q6jmFile({}).substr(0, 200), 0},
      {"a file that ends inside the second record", two.substr(0, two.size() - 100), 1},
      {"no end-of-file character", two.substr(0, two.size() - 1), 2},
      {"one huge line", std::string(100000, 'A') + "\r\n", 0},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    EXPECT_EQ(h.importedContacts(kQ6jm, c.file).size(), c.stored) << c.what;
  }
  ReaderHarness h;
  h.import(kQ6jm, binary);
  // After the header 2747 bytes remain, enough for 10 whole records; the 197 left over are not
  // counted. The check is on records read, whether or not such bytes make a contact.
  EXPECT_EQ(h.run.recordsRead, (3000 - 253) / 255);
}

TEST(Q6jmReader, ImportCommandReadsKind32) {
  auto run = test::importByCommand(kQ6jm, q6jmFile({contact({{"name", "Ann"}})}));
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  ASSERT_EQ(run.stored.size(), 1u);
  EXPECT_EQ(run.stored[0].name, "Ann");
}

// A log table, for the identify test.
const test::KindSample kSample{kQ6jm, [](const test::SampleContacts& contacts) {
  // The QSL marks, power and state are the same in each record, and the rest comes from the sample
  // contact. The date is written with dashes, as in the default record.
  std::vector<std::string> records;
  for (const test::SampleContact& c : contacts)
    records.push_back(contact({{"qsl sent", "Y"}, {"qsl received", "N"}, {"date", c.mmddyy('-')},
                               {"report sent", c.sent}, {"report received", c.received}, {"mode", c.mode},
                               {"power", "100"}, {"time", c.hhmm()}, {"call", c.call}, {"frequency", c.mhzText()},
                               {"name", c.name}, {"qth", c.qth}, {"state", "MA"}}));
  return q6jmFile(records);
}};

}  // namespace
}  // namespace ridu2
