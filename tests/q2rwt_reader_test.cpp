// The Q2RWT reader (source kind 40) through the real record pipeline: table
// files of 52-byte records built from the record layout, read back from the log
// files; bands in metres, the QSL codes and damaged files.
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

constexpr int kQ2rwt = 40;

// The contact record as the format describes it.
constexpr Field kRecordFields[] = {
    {"date", 2, 8},           {"time", 10, 4},       {"band", 14, 3},      {"call", 17, 10},
    {"report received", 27, 3}, {"report sent", 30, 3}, {"mode", 33, 4},      {"power", 37, 4},
    {"qsl sent", 41, 1},      {"qsl received", 42, 1}, {"name", 43, 10},
};
constexpr FieldTable kRecord{kRecordFields};
// The name, the last field, starts at 43 and is 10 bytes long, so it ends exactly at 52. Byte 1
// lies before the date and belongs to no field.
constexpr size_t kLength = 52;

// Call, date and time are filled in first and the given values go over them, so contact({}) is
// already a contact that can be stored and a test names only what it is about.
std::string contact(FieldValues values) {
  return test::withValues(
      kRecord, test::record(kRecord, kLength, {{"call", "Q1ABC"}, {"date", "95-07-04"}, {"time", "1432"}}), values);
}

// The header text ends with a carriage return and line feed. The reader depends on that line end:
// the case below without a carriage return stores nothing.
std::string q2rwtFile(const std::vector<std::string>& records) {
  return test::blockFile(test::headerEndingWith("Q2RWT LOG\r\n", 30), records);
}

// The date "95-07-04" is turned round to "07/04/95" and "1432" gains its colon. For the QSL fields
// a hyphen means no and a blank means yes, so "-" gives "N" and " " gives "Y".
TEST(Q2rwtReader, ReadsEveryField) {
  ReaderHarness h;
  auto stored = h.importedContacts(kQ2rwt, q2rwtFile({contact({{"band", " 40"},
                                                               {"call", "dl1abc"},
                                                               {"report received", "579"},
                                                               {"report sent", "599"},
                                                               {"mode", "LSB"},
                                                               {"power", "100"},
                                                               {"qsl sent", "-"},
                                                               {"qsl received", " "},
                                                               {"name", "Hans"}})}));
  ASSERT_EQ(stored.size(), 1u);
  expectContact(stored[0], {.call = "DL1ABC",
                            .date = "07/04/95",
                            .time = "14:32",
                            .frequency = "7.2",  // 40 m on SSB; the mode stays LSB
                            .reportSent = "599",
                            .reportReceived = "579",
                            .name = "Hans",
                            .qth = "",
                            .qslSent = "N",
                            .qslReceived = "Y",
                            .mode = "LSB",
                            .power = "100",
                            .flags = ""});
}

// A band in metres becomes a frequency that depends on the mode: 20 m gives "14.2" on USB but "14"
// on CW. Without a band the frequency stays empty. QSL fields left blank read as "Y", which is why
// the band cases expect it twice.
TEST(Q2rwtReader, BandsAndQslCodes) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> values;
    std::string frequency, qslSent, qslReceived;
  };
  const Case cases[] = {
      {"20 m on USB", {{"band", "20"}, {"mode", "USB"}}, "14.2", "Y", "Y"},
      {"20 m on CW", {{"band", "20"}, {"mode", "CW"}}, "14", "Y", "Y"},
      {"160 m on SSB", {{"band", "160"}, {"mode", "SSB"}}, "1.9", "Y", "Y"},
      {"no band", {{"mode", "SSB"}}, "", "Y", "Y"},
      {"QSL letters", {{"qsl sent", "Y"}, {"qsl received", "-"}}, "", "Y", "N"},
  };
  // All the cases go into one file, so this also shows that no value carries over from one record
  // to the next, such as a band into the record without one.
  std::vector<std::string> records;
  for (const Case& c : cases) {
    records.push_back(test::withValues(kRecord, contact({}), c.values));
  }
  ReaderHarness h;
  auto stored = h.importedContacts(kQ2rwt, q2rwtFile(records));
  // Results are matched to cases by position. One missing contact would shift all those behind it,
  // so the test stops here on a wrong count.
  ASSERT_EQ(stored.size(), std::size(cases));
  for (size_t i = 0; i < stored.size(); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(stored[i].frequency, c.frequency) << c.what;
    EXPECT_EQ(stored[i].qslSent, c.qslSent) << c.what;
    EXPECT_EQ(stored[i].qslReceived, c.qslReceived) << c.what;
  }
}

TEST(Q2rwtReader, TheEndOfFileCharacterAndBadInputEndCleanly) {
  std::vector<std::string> records;
  // The names run from Op0 to Op24, which lets the test tell which contact was stored last.
  for (int i = 0; i < 25; ++i) records.push_back(contact({{"name", "Op" + std::to_string(i)}}));
  const std::string file = q2rwtFile(records);
  std::string binary;
  // This makes 16 rounds of all 256 byte values, so carriage returns and end-of-file characters
  // turn up throughout the data.
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>(i % 256);
  struct Case {
    const char* what;
    std::string file;
    size_t stored;
  };
  // The first case puts another record behind the end-of-file character, and it must not become
  // contact 26. Cutting 10 bytes off the end costs the last contact whole, leaving 24, rather than
  // storing half of it. The other cases hold no usable record and must store nothing.
  const Case cases[] = {
      {"more blocks after the end-of-file character", file + test::wholeBlock() + records[0], 25},
      {"a file that ends inside the last record", file.substr(0, file.size() - 10), 24},
      {"an empty file", "", 0},
      {"no carriage return", test::firstBlock() + std::string(2000, 'x'), 0},
      {"one huge line", test::firstBlock() + std::string(300000, 'Q') + "\r\n", 0},
      {"binary bytes 0-255", binary, 0},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    auto stored = h.importedContacts(kQ2rwt, c.file);
    EXPECT_EQ(stored.size(), c.stored) << c.what;
    if (c.stored == 25) {
      // The count alone would not show which records were taken. The last one must be the 25th,
      // Op24, and not the Op0 placed after the end-of-file character.
      EXPECT_EQ(stored.back().name, "Op24") << c.what;
    }
  }
}

// The same kind of file goes through the import command instead of the harness's own call: 15 m on
// CW must arrive as "21".
TEST(Q2rwtReader, ImportCommandReadsKind40) {
  auto run = test::importByCommand(kQ2rwt, q2rwtFile({contact({{"band", "15"}, {"mode", "CW"}})}));
  // The command's error text is printed on failure, and the contacts are looked at only after a
  // zero status.
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  ASSERT_EQ(run.stored.size(), 1u);
  EXPECT_EQ(run.stored[0].frequency, "21");
}

// A log table, for the identify test.
const test::KindSample kSample{kQ2rwt, [](const test::SampleContacts& contacts) {
  std::vector<std::string> records;
  // The date comes as six digits and gets its hyphens in two steps: "950704" becomes "95-0704" and
  // then "95-07-04". The second place, 5, already counts the first hyphen. A band such as "40" is
  // set to the right of its three columns.
  for (const test::SampleContact& c : contacts)
    records.push_back(contact({{"date", c.yymmdd().insert(2, "-").insert(5, "-")}, {"time", c.hhmm()},
                               {"band", test::rightAligned(c.metresText(), 3)}, {"call", c.call},
                               {"report received", c.received}, {"report sent", c.sent}, {"mode", c.mode},
                               {"power", "100"}, {"qsl sent", "-"}, {"name", c.name}}));
  return q2rwtFile(records);
}};

}  // namespace
}  // namespace ridu2
