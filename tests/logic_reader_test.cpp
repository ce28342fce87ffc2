// The LOGIC reader (source kinds 47 and 48) through the real record pipeline:
// table files built from the record layout, contacts read back from the log
// files; the two versions, the QSL codes, the state, the end-of-file character
// and damaged files.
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

using test::FieldValues;
using test::ReaderHarness;
using test::StoredContact;

// The kind number is the import's source kind and also what the helpers below choose the record
// layout by, so one number keeps a test's file and the reader it is given to in step.
constexpr int kVersion3 = 47, kVersion4 = 48;

// The contact record as the format describes it.
constexpr Field kRecordFields[] = {
    {"flag", 1, 1},          {"call", 2, 12},           {"date", 14, 8},       {"time", 22, 4},
    {"report sent", 34, 3},  {"report received", 37, 3}, {"name", 40, 12},     {"qth", 56, 16},
    {"mode", 72, 4},         {"frequency", 76, 7},      {"band", 83, 5},       {"state", 88, 2},
    {"qsl sent", 95, 1},     {"qsl received", 96, 1},   {"comment", 97, 80},   {"power 3", 202, 4},
    {"power 4", 205, 4},
};
// The two power fields share byte 205: "power 3" fills 202 to 205 and "power 4" fills 205 to 208.
// A record may therefore set only the one of its own version, or the second value written damages
// the first.
constexpr FieldTable kRecord{kRecordFields};

// Version 4 is three bytes longer, as much as its power field starts later (205 against 202). A
// kind other than 47 gets the longer record.
size_t lengthOf(int kind) { return kind == kVersion3 ? 225 : 228; }

// Starts from a contact with callsign, date, time and mode filled in, then lays `values` over it,
// so a test names just the fields it is about and a callsign in `values` replaces Q1ABC.
std::string contact(int kind, FieldValues values) {
  return test::withValues(kRecord, test::record(kRecord, lengthOf(kind),
                               {{"call", "Q1ABC"}, {"date", "19950704"}, {"time", "1432"}, {"mode", "SSB"}}), values);
}

// The records follow the header's line end directly, partway into a block, and the result ends
// with the end-of-file character. Tests below rely on that when they cut bytes off the end.
std::string logicFile(const std::vector<std::string>& records) {
  return test::blockFile(test::headerEndingWith("LOGIC TABLE\r\n"), records);
}

// The values are chosen to need converting: a blank before a lower-case callsign, a date to be
// turned into month/day/year, QSL codes in both cases and a power with a leading blank.
TEST(LogicReader, ReadsEveryFieldOfBothVersions) {
  for (int kind : {kVersion3, kVersion4}) {
    ReaderHarness h;
    auto stored =
        h.importedContacts(kind, logicFile({contact(kind, {{"call", " dl1abc"},
                                                           {"report sent", "579"},
                                                           {"report received", "559"},
                                                           {"name", "Hans"},
                                                           {"qth", "Berlin"},
                                                           {"frequency", "14.025"},
                                                           {"qsl sent", "f"},
                                                           {"qsl received", "F"},
                                                           {"comment", "Nice signal CQZ: 05"},
                                                           {kind == kVersion3 ? "power 3" : "power 4", " 100"}})}));
    // Stops the test here when nothing was stored, since stored[0] would then read past the end of
    // the vector.
    ASSERT_EQ(stored.size(), 1u) << kind;
    expectContact(stored[0],
                  {.call = "DL1ABC",
                   .date = "07/04/95",
                   .time = "14:32",
                   .frequency = "14.025",
                   .reportSent = "579",
                   .reportReceived = "559",
                   .name = "Hans",
                   .qth = "Berlin",
                   .qslSent = "Y",
                   .qslReceived = "Y",
                   .mode = "SSB",
                   .power = "100",
                   // Version 4 cuts the zone off the comment.
                   .flags = kind == kVersion3 ? "Nice signal CQZ: 05" : "Nice signal"},
                  kind);
  }
}

// All rows are read as version 3 from a single file. A row that gives no mode expects SSB, which
// comes from contact().
TEST(LogicReader, FieldConversions) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> values;
    std::string frequency, mode, qth, qslSent, qslReceived, power;
  };
  // With no frequency the band supplies one: 20 gives 14.2 and 40 gives 7. A state is added only
  // to a QTH of at most 13 characters, so "Thirteen Char" grows to 17 characters with ", OH" while
  // the 14 of "Fourteen Chars" stay alone. Of the QSL codes tried, F counts as Y, while R, X and
  // blank count as N.
  const Case cases[] = {
      {"band 20 on USB", {{"band", "   20"}, {"mode", "USB"}}, "14.2", "USB", "", "N", "N", "0"},
      {"band 40 on CW", {{"band", "40"}, {"mode", "CW"}}, "7", "CW", "", "N", "N", "0"},
      {"a frequency wins over the band", {{"band", "40"}, {"frequency", "7.012"}}, "7.012", "SSB", "", "N", "N", "0"},
      {"no frequency, no band", {}, "", "SSB", "", "N", "N", "0"},
      {"state after the QTH", {{"qth", "Springfield"}, {"state", "il"}}, "", "SSB", "Springfield, IL", "N", "N", "0"},
      {"13 characters take a state", {{"qth", "Thirteen Char"}, {"state", "OH"}}, "", "SSB", "Thirteen Char, OH", "N",
       "N", "0"},
      {"14 characters take none", {{"qth", "Fourteen Chars"}, {"state", "OH"}}, "", "SSB", "Fourteen Chars", "N", "N",
       "0"},
      {"a state alone", {{"state", "OH"}}, "", "SSB", "OH", "N", "N", "0"},
      {"QSL requested", {{"qsl sent", "R"}, {"qsl received", "r"}}, "", "SSB", "", "N", "N", "0"},
      {"QSL sent only", {{"qsl sent", "F"}, {"qsl received", "X"}}, "", "SSB", "", "Y", "N", "0"},
      {"a power with decimals", {{"power 3", "5.50"}}, "", "SSB", "", "N", "N", "5.5"},
  };
  std::vector<std::string> records;
  for (const Case& c : cases) records.push_back(test::withValues(kRecord, contact(kVersion3, {}), c.values));
  ReaderHarness h;
  auto stored = h.importedContacts(kVersion3, logicFile(records));
  // Results are matched to rows by position, so a single dropped contact would shift each later
  // comparison; the count has to agree before the loop indexes both lists.
  ASSERT_EQ(stored.size(), std::size(cases));
  for (size_t i = 0; i < stored.size(); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(stored[i].frequency, c.frequency) << c.what;
    EXPECT_EQ(stored[i].mode, c.mode) << c.what;
    EXPECT_EQ(stored[i].qth, c.qth) << c.what;
    EXPECT_EQ(stored[i].qslSent, c.qslSent) << c.what;
    EXPECT_EQ(stored[i].qslReceived, c.qslReceived) << c.what;
    EXPECT_EQ(stored[i].power, c.power) << c.what;
  }
}

TEST(LogicReader, RecordsRunAcrossBlocksUntilTheEndOfFileCharacter) {
  for (int kind : {kVersion3, kVersion4}) {
    std::vector<std::string> records;
    // Neither 225 nor 228 is a multiple of 128, so the records start at changing places within the
    // blocks. The numbered names show a record lost, doubled or out of order.
    for (int i = 0; i < 12; ++i) records.push_back(contact(kind, {{"name", "Op" + std::to_string(i)}}));
    // More blocks after the end-of-file character are not read.
    std::string file = logicFile(records) + test::wholeBlock() + contact(kind, {{"call", "Q9ZZZ"}});
    ReaderHarness h;
    auto stored = h.importedContacts(kind, file);
    // A thirteenth contact would be Q9ZZZ, read from behind the end-of-file character.
    ASSERT_EQ(stored.size(), 12u) << kind;
    for (int i = 0; i < 12; ++i) EXPECT_EQ(stored[static_cast<size_t>(i)].name, "Op" + std::to_string(i)) << kind;
  }
}

TEST(LogicReader, TheHeaderEndsAtTheFirstCarriageReturnFromBlock2) {
  // Block 1 holds a CR and blanks of its own; the header's CR falls on the
  // last byte of block 2 and the first record's flag opens block 3.
  std::string file = test::firstBlock() + test::wholeBlock("HEADER", 'H').substr(0, 127) + "\r" +
                     contact(kVersion3, {}) + "\x1a";
  ReaderHarness h;
  auto stored = h.importedContacts(kVersion3, file);
  ASSERT_EQ(stored.size(), 1u);
  // The callsign shows that the record starts at the right byte, which the count alone does not: a
  // start one byte late would read 1ABC.
  EXPECT_EQ(stored[0].call, "Q1ABC");
}

TEST(LogicReader, EscapeIsCheckedOncePerBlock) {
  std::vector<std::string> records;
  for (int i = 0; i < 20; ++i) records.push_back(contact(kVersion4, {}));
  ReaderHarness h;
  // Two checks pass and the third stops the reading, after 68 + 2 * 128 = 324 bytes of records.
  // That is more than one record of 228 bytes and less than the 456 of two.
  h.control.stopAtEscapeCheck = 3;
  auto stored = h.importedContacts(kVersion4, logicFile(records));
  // 68 bytes of records in block 2, one check before each further block:
  // by the third check blocks 3 and 4 have given one whole record.
  EXPECT_EQ(stored.size(), 1u);
  EXPECT_EQ(h.control.escapeChecks, 3);
}

TEST(LogicReader, BadInputEndsCleanly) {
  struct Case {
    const char* what;
    std::string file;
    size_t stored;
  };
  std::string binary;
  // The bytes 0 to 255 come eight times over. From block 2 on, the first carriage return is at
  // offset 269 and the end-of-file character at 282, too close together for a whole record.
  for (int i = 0; i < 2048; ++i) binary += static_cast<char>(i % 256);
  // Cutting 30 bytes takes the end-of-file character and the last 29 bytes of the second record,
  // leaving 196 of its 225. Cutting one byte takes the end-of-file character alone, and both
  // records still count.
  const std::string two = logicFile({contact(kVersion3, {}), contact(kVersion3, {{"call", "Q2ABC"}})});
  const Case cases[] = {
      {"an empty file", "", 0},
      {"one block only", test::firstBlock(), 0},
      {"no carriage return after block 1", test::firstBlock() + std::string(1000, 'x'), 0},
      {"one huge line", test::firstBlock() + std::string(100000, 'Q') + "\r\n", 0},
      {"binary bytes 0-255", binary, 0},
      {"a file that ends inside the second record", two.substr(0, two.size() - 30), 1},
      {"no end-of-file character", two.substr(0, two.size() - 1), 2},
  };
  for (const Case& c : cases) {
    // A new harness for each case keeps the contacts stored by one file out of the next one's
    // count.
    ReaderHarness h;
    auto stored = h.importedContacts(kVersion3, c.file);
    EXPECT_EQ(stored.size(), c.stored) << c.what;
  }
  // Every byte value in every field.
  std::vector<std::string> records;
  for (int i = 0; i < 30; ++i) {
    std::string r(225, ' ');
    // Byte 0, the flag, stays blank. As 13 has no factor in common with 256, the other 224 bytes
    // of a record all differ at this point, and i * 37 shifts the pattern from record to record.
    for (size_t k = 1; k < r.size(); ++k) r[k] = static_cast<char>((i * 37 + static_cast<int>(k) * 13) % 256);
    // The end-of-file character has to go, or the table would end early: the first record already
    // has it at k = 2, where 2 * 13 = 26.
    for (char& b : r)
      if (b == '\x1a') b = 'x';
    records.push_back(r);
  }
  ReaderHarness h;
  h.import(kVersion3, logicFile(records));
  // Only the records read are counted, because how many of these contacts would be stored depends
  // on the checks that follow the reading.
  EXPECT_EQ(h.run.recordsRead, 30);
}

TEST(LogicReader, ImportCommandReadsKind48) {
  // Goes through the import command instead of the harness, so the kind number has to reach the
  // version 4 reader from there; the power, at byte 205, shows that it did.
  auto run = test::importByCommand(kVersion4, logicFile({contact(kVersion4, {{"power 4", "50"}})}));
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  ASSERT_EQ(run.stored.size(), 1u);
  EXPECT_EQ(run.stored[0].power, "50");
}

// A log table of each version, for the identify test.
std::string sampleFile(int kind, const test::SampleContacts& contacts) {
  std::vector<std::string> records;
  // Each record carries the power in its own version's field, for the two overlap.
  for (const test::SampleContact& c : contacts)
    records.push_back(contact(kind, {{"call", c.call}, {"date", c.yyyymmdd()}, {"time", c.hhmm()},
                                     {"report sent", c.sent}, {"report received", c.received}, {"name", c.name},
                                     {"qth", c.qth}, {"mode", c.mode}, {"frequency", c.mhzText()},
                                     {"band", c.metresText() + "M"}, {"state", "MA"}, {"qsl sent", "Y"},
                                     {"qsl received", "N"}, {kind == kVersion3 ? "power 3" : "power 4", "100"}}));
  return logicFile(records);
}
// Binding the kind leaves a function that takes the contacts alone, so both versions share
// sampleFile and differ only in record length and power field.
const test::KindSample kSample3{kVersion3, std::bind_front(sampleFile, kVersion3)};
const test::KindSample kSample4{kVersion4, std::bind_front(sampleFile, kVersion4)};

}  // namespace
}  // namespace ridu2
