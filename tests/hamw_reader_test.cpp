// The HAMW reader (source kinds 42 and 43) through the real record pipeline:
// table files of both versions built from the record layouts, contacts read
// back from the log files; version 2's counts of seconds, items and damaged files.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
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

// The kind passed to the import tells the reader which record layout to expect; the tests build
// files of both versions with the same header.
constexpr int kVersion1 = 42, kVersion2 = 43;

// The records as the format describes them.
constexpr Field kFields1[] = {
    {"date", 2, 8},          {"time", 10, 4},         {"call", 15, 10},          {"mode", 43, 4},
    {"frequency", 48, 10},   {"power", 68, 4},        {"report received", 72, 3}, {"report sent", 75, 3},
    {"name", 78, 12},        {"qth", 90, 15},         {"qsl sent", 132, 1},      {"qsl received", 133, 1},
    {"comment", 134, 44},
};
// The first field starts at character 2, so character 1 belongs to none. The fields end at 177,
// short of the 201 characters of a record.
constexpr FieldTable kRecord1{kFields1};
// Version 2 stores the sent report before the received one, the reverse of version 1. Date and
// time are counts of seconds written as text, which is why the date is 19 characters wide. Grid
// and award are new, and there is no comment field.
constexpr Field kFields2[] = {
    {"date", 2, 19},        {"time", 21, 10},         {"call", 31, 10},           {"mode", 62, 5},
    {"frequency", 67, 10},  {"power", 96, 4},         {"report sent", 100, 3},    {"report received", 103, 3},
    {"name", 106, 15},      {"qth", 121, 15},         {"grid", 189, 5},           {"qsl sent", 196, 1},
    {"qsl received", 197, 1}, {"award", 198, 5},
};
constexpr FieldTable kRecord2{kFields2};

// Starts from a contact that is valid by itself and lays the given values over it, so a test names
// only the fields it is about.
std::string contact1(FieldValues values) {
  return test::withValues(
      kRecord1, test::record(kRecord1, 201, {{"call", "Q1ABC"}, {"date", "19950704"}, {"time", "1432"}}), values);
}

// The same default contact as in version 1, written in seconds: 804816000 / 86400 is 9315 days
// after 1 January 1970, which is 4 July 1995, and 52320 is 14 * 3600 + 32 * 60, or 14:32. Tests
// that leave date and time alone rely on these values.
std::string contact2(FieldValues values) {
  return test::withValues(
      kRecord2, test::record(kRecord2, 311, {{"call", "Q1ABC"}, {"date", "804816000"}, {"time", "52320"}}), values);
}

std::string hamwFile(const std::vector<std::string>& records) {
  return test::blockFile(test::headerEndingWith("HAMW\r\n", 90), records);
}

// The callsign is trimmed and put in capitals, as are the QSL letters. The comment goes to the
// flags slot without its leading blanks, and the control character inside it becomes a blank.
TEST(HamwReader, Version1ReadsEveryField) {
  ReaderHarness h;
  auto stored = h.importedContacts(kVersion1, hamwFile({contact1({{"call", " dl1abc"},
                                                                  {"mode", "SSB"},
                                                                  {"frequency", "14.025000"},
                                                                  {"power", "100"},
                                                                  {"report received", "57"},
                                                                  {"report sent", "59"},
                                                                  {"name", "Hans"},
                                                                  {"qth", "Berlin"},
                                                                  {"qsl sent", "y"},
                                                                  {"qsl received", "n"},
                                                                  {"comment", "  good\x01signal"}})}));
  ASSERT_EQ(stored.size(), 1u);
  expectContact(stored[0], {.call = "DL1ABC",
                            .date = "07/04/95",
                            .time = "14:32",
                            .frequency = "14.02500",  // cut to 8 characters
                            .reportSent = "59",
                            .reportReceived = "57",
                            .name = "Hans",
                            .qth = "Berlin",
                            .qslSent = "Y",
                            .qslReceived = "N",
                            .mode = "SSB",
                            .power = "100",
                            .flags = "good signal"});
}

// Some text is shortened: the name keeps its first word, and the period ending the QTH is dropped.
// Grid and award have no slots of their own; they are joined in the flags as "/g" and "/t" with
// their numbers, grid first.
TEST(HamwReader, Version2ReadsEveryField) {
  ReaderHarness h;
  auto stored = h.importedContacts(kVersion2, hamwFile({contact2({{"call", "dl1abc"},
                                                                  {"mode", "CW"},
                                                                  {"frequency", "  7.0125"},
                                                                  {"power", "5.5"},
                                                                  {"report sent", "599"},
                                                                  {"report received", "579"},
                                                                  {"name", "John Smith"},
                                                                  {"qth", "Boston."},
                                                                  {"grid", "12345"},
                                                                  {"qsl sent", "y"},
                                                                  {"qsl received", "Y"},
                                                                  {"award", "77"}})}));
  ASSERT_EQ(stored.size(), 1u);
  expectContact(stored[0], {.call = "DL1ABC",
                            .date = "07/04/95",
                            .time = "14:32",
                            .frequency = "7.0125",
                            .reportSent = "599",
                            .reportReceived = "579",
                            .name = "John",
                            .qth = "Boston",
                            .qslSent = "Y",
                            .qslReceived = "Y",
                            .mode = "CW",
                            .power = "5.5",
                            .flags = "/g12345/t77"});
}

// Date and time are converted independently. Text that is not a number counts as 0, giving
// 01/01/70 and 00:00. A count too large for 32 bits is held at the highest one, in January 2038,
// and the lowest falls in December 1901, stored as "01". A negative time wraps into the day
// before: -60 is 86340 seconds into a day, or 23:59. A grid of 0 or one that is not a number adds
// no flag, and empty power and frequency fields are stored as "0".
TEST(HamwReader, Version2CountsOfSecondsAndItems) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> values;
    std::string date, time, flags, power, frequency;
  };
  const std::string lowest = std::to_string(std::numeric_limits<int32_t>::min());
  const Case cases[] = {
      {"the first day", {{"date", "0"}, {"time", "0"}}, "01/01/70", "00:00", "", "0", "0"},
      {"1 January 2000", {{"date", "946684800"}, {"time", "86399"}}, "01/01/00", "23:59", "", "0", "0"},
      {"29 February 1996", {{"date", "825552000"}}, "02/29/96", "14:32", "", "0", "0"},
      {"29 February 2000", {{"date", "951782400"}}, "02/29/00", "14:32", "", "0", "0"},
      {"a date with a fraction", {{"date", "804816000.6"}}, "07/04/95", "14:32", "", "0", "0"},
      {"a negative count", {{"date", "-86400"}, {"time", "-60"}}, "12/31/69", "23:59", "", "0", "0"},
      {"the lowest 32-bit count", {{"date", lowest}}, "12/13/01", "14:32", "", "0", "0"},
      {"a count beyond 32 bits", {{"date", "99999999999999"}}, "01/19/38", "14:32", "", "0", "0"},
      {"a date that is not a number", {{"date", "yesterday"}, {"time", "noon"}}, "01/01/70", "00:00", "", "0", "0"},
      {"a grid of 0", {{"grid", "0"}, {"award", "12"}}, "07/04/95", "14:32", "/t12", "0", "0"},
      {"a grid that is not a number", {{"grid", "FN42"}}, "07/04/95", "14:32", "", "0", "0"},
      {"an award of blanks", {{"grid", "7"}, {"award", "     "}}, "07/04/95", "14:32", "/g7", "0", "0"},
      {"power and frequency in double precision", {{"power", "1500"}, {"frequency", "144.3005"}}, "07/04/95",
       "14:32", "", "1500", "144.3005"},
  };
  std::vector<std::string> records;
  for (const Case& c : cases) {
    // Each case changes only the fields it names. A case without a time therefore expects the
    // default 14:32, and one without a date 07/04/95.
    records.push_back(test::withValues(kRecord2, contact2({}), c.values));
  }
  ReaderHarness h;
  auto stored = h.importedContacts(kVersion2, hamwFile(records));
  // One import covers all the cases, so a dropped record would shift the rest; the count must
  // match before contacts are compared with cases by position.
  ASSERT_EQ(stored.size(), std::size(cases));
  for (size_t i = 0; i < stored.size(); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(stored[i].date, c.date) << c.what;
    EXPECT_EQ(stored[i].time, c.time) << c.what;
    EXPECT_EQ(stored[i].flags, c.flags) << c.what;
    EXPECT_EQ(stored[i].power, c.power) << c.what;
    EXPECT_EQ(stored[i].frequency, c.frequency) << c.what;
  }
}

// The first contact fills name and grid and then fails the callsign check. The second leaves both
// blank, so "Bob" or "/g5" in its slots would mean that values survived the rejection.
TEST(HamwReader, NothingCarriesOverFromARejectedContact) {
  ReaderHarness h;
  auto stored = h.importedContacts(kVersion2, hamwFile({contact2({{"call", "Q12"}, {"name", "Bob"}, {"grid", "5"}}),
                                                        contact2({{"call", "Q2ABC"}})}));
  ASSERT_EQ(h.control.rejected.size(), 1u);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].name, "");
  EXPECT_EQ(stored[0].flags, "");
}

// Both versions go through the same damage, since their record lengths differ and so do the places
// where records meet block boundaries. The numbered names show that the ninth contact is still
// read from the right place.
TEST(HamwReader, RecordsRunAcrossBlocksAndBadInputEndsCleanly) {
  for (int kind : {kVersion1, kVersion2}) {
    std::vector<std::string> records;
    for (int i = 0; i < 9; ++i)
      records.push_back(kind == kVersion1 ? contact1({{"name", "Op" + std::to_string(i)}})
                                          : contact2({{"name", "Op" + std::to_string(i)}}));
    const std::string file = hamwFile(records);
    {
      ReaderHarness h;
      // A further block and a copy of the first record follow the log. The count must stay at
      // nine, so what lies behind the end of the data is not taken for a contact.
      auto stored = h.importedContacts(kind, file + test::wholeBlock() + records[0]);
      ASSERT_EQ(stored.size(), 9u) << kind;
      EXPECT_EQ(stored[8].name, "Op8") << kind;
    }
    {
      ReaderHarness h;  // ends inside the last record
      // Cutting 40 bytes leaves the ninth record incomplete, and it is dropped, not stored in
      // part.
      EXPECT_EQ(h.importedContacts(kind, file.substr(0, file.size() - 40)).size(), 8u) << kind;
    }
    // Three files without a contact: no bytes at all, a first block alone, and a first block
    // followed by 5000 carriage returns.
    for (const std::string& bad : {std::string(), test::firstBlock(), test::firstBlock() + std::string(5000, '\r')}) {
      ReaderHarness h;
      EXPECT_TRUE(h.importedContacts(kind, bad).empty()) << kind;
    }
    std::vector<std::string> noise;
    for (int i = 0; i < 12; ++i) {
      // Noise of the right record length, so the reader still finds 12 records to take apart.
      // Character 1 stays blank, as it lies outside the fields.
      std::string r(kind == kVersion1 ? 201 : 311, ' ');
      for (size_t k = 1; k < r.size(); ++k) {
        // The bytes come from a formula, not a random source, so a failure repeats exactly.
        r[k] = static_cast<char>((i * 41 + static_cast<int>(k) * 17) % 256);
        // 0x1a is the Ctrl-Z that marks the end of DOS text files, and the formula does produce
        // it: for i = 0 and k = 122, 2074 % 256 is 26. Replacing it keeps an end mark out of the
        // noise, so the count of 12 can be expected.
        if (r[k] == '\x1a') r[k] = '9';
      }
      noise.push_back(r);
    }
    ReaderHarness h;
    h.import(kind, hamwFile(noise));
    // Only the number of records read is fixed here. Whether a noise record passes as a contact is
    // left open; what matters is that the reader gets through them all.
    EXPECT_EQ(h.run.recordsRead, 12) << kind;
  }
}

// Runs the same kind of file through the import command instead of the harness. The command's
// error text is printed if its status is not 0.
TEST(HamwReader, ImportCommandReadsKind43) {
  auto run = test::importByCommand(kVersion2, hamwFile({contact2({{"award", "123"}})}));
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  ASSERT_EQ(run.stored.size(), 1u);
  EXPECT_EQ(run.stored[0].date, "07/04/95");
  EXPECT_EQ(run.stored[0].flags, "/t123");
}

// A log table of each version, for the identify test.
const test::KindSample kSample1{kVersion1, [](const test::SampleContacts& contacts) {
  // Six decimals make a frequency such as "14.025000", which fits the field's ten characters.
  std::vector<std::string> records;
  for (const test::SampleContact& c : contacts)
    records.push_back(contact1({{"date", c.yyyymmdd()}, {"time", c.hhmm()}, {"call", c.call}, {"mode", c.mode},
                                {"frequency", c.mhzText(6)}, {"power", "100"}, {"report received", c.received},
                                {"report sent", c.sent}, {"name", c.name}, {"qth", c.qth}, {"qsl sent", "Y"},
                                {"qsl received", "N"}}));
  return hamwFile(records);
}};
// The date is the count of seconds at midnight, days times 86400, and the time of day goes into
// its own field. The grid "FN31" is not a number, so by the rule tested above it leaves no "/g" in
// the flags.
const test::KindSample kSample2{kVersion2, [](const test::SampleContacts& contacts) {
  std::vector<std::string> records;
  for (const test::SampleContact& c : contacts)
    records.push_back(contact2({{"date", std::to_string(c.epochDays() * 86400)},
                                {"time", std::to_string(c.secondsOfDay())}, {"call", c.call}, {"mode", c.mode},
                                {"frequency", c.mhzText(6)}, {"power", "100"}, {"report sent", c.sent},
                                {"report received", c.received}, {"name", c.name}, {"qth", c.qth},
                                {"grid", "FN31"}, {"qsl sent", "Y"}, {"qsl received", "N"}}));
  return hamwFile(records);
}};

}  // namespace
}  // namespace ridu2
