// The HYPER reader (source kinds 44 and 45) through the real record pipeline:
// a header with the contact count, contact records built from the layout below.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "suite/bytes.h"
#include "tests/field_table.h"
#include "tests/kind_samples.h"
#include "tests/random_fixture.h"
#include "tests/reader_test_support.h"

namespace ridu2 {
namespace {

using test::ReaderHarness;
using test::StoredContact;

// The two kinds differ in record length alone: header() and contact() below build both from the
// same code and the same field layout.
constexpr int kVersion1 = 44, kVersion2 = 45;
// Both lengths reach past the last field, which ends at 205, so one layout serves both. The 45
// extra bytes of kind 45 hold no field of the layout.
constexpr size_t kLength1 = 211, kLength2 = 256;

// Each entry is a name, a start and a width. Up to the comment one byte lies between neighbours:
// the date takes 6 to 11, byte 12 is skipped, and the time starts at 13. A changed width must keep
// the later starts in step.
constexpr Field kLayout[] = {
    {"date", 6, 6},      {"time", 13, 4},  {"call", 18, 11},    {"sent", 30, 3},   {"received", 34, 3},
    {"unused", 38, 3},   {"frequency", 42, 6}, {"mode", 49, 3}, {"power", 53, 4},  {"name", 58, 20},
    {"qth", 79, 30},     {"comment", 110, 30}, {"qsl sent", 203, 1}, {"qsl received", 205, 1},
};
constexpr FieldTable kFields{kLayout};

size_t lengthOf(int kind) { return kind == kVersion1 ? kLength1 : kLength2; }

// The header takes up a whole record, blank but for the count, so the contacts after it start on a
// record boundary. The count is signed because negative values are tested too.
std::string header(int kind, int16_t count) {
  std::string h(lengthOf(kind), ' ');
  putBytes(h, 1, le16Bytes(count));
  return h;
}

std::string contact(int kind, std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
  return kFields.build(values, lengthOf(kind));
}

// The first contact fills every field of the layout. The second has only a call and a short date,
// to show how incomplete or unprintable text is stored.
TEST(HyperReader, FieldsGoToTheirSlots) {
  for (int kind : {kVersion1, kVersion2}) {
    ReaderHarness h;
    auto stored = h.importedContacts(kind, header(kind, 2) +
                                               contact(kind, {{"date", "950704"},
                                                              {"time", "1432"},
                                                              {"call", "W1AW"},
                                                              {"sent", "599"},
                                                              {"received", "579"},
                                                              {"unused", "XYZ"},
                                                              {"frequency", "14.025"},
                                                              {"mode", "CW"},
                                                              {"power", "100"},
                                                              {"name", "Hiram"},
                                                              {"qth", "Newington"},
                                                              {"comment", "/q05 first of the day"},
                                                              {"qsl sent", "y"},
                                                              {"qsl received", "n"}}) +
                                               contact(kind, {{"call", "K2ABC\x01"}, {"date", "0307"}}));
    // An ASSERT, because the lines below index both contacts.
    ASSERT_EQ(stored.size(), 2u) << kind;
    // The date 950704 is year, month, day and is stored as 07/04/95; small QSL letters become
    // capitals. The comment lands in the flags whole, its leading /q05 included, while the code
    // stays empty. XYZ from the unused field is expected nowhere.
    expectContact(stored[0], {.call = "W1AW",
                              .date = "07/04/95",
                              .time = "14:32",
                              .frequency = "14.025",
                              .reportSent = "599",
                              .reportReceived = "579",
                              .name = "Hiram",
                              .qth = "Newington",
                              .qslSent = "Y",
                              .qslReceived = "N",
                              .mode = "CW",
                              .power = "100",
                              .code = "",
                              .flags = "/q05 first of the day"});
    EXPECT_EQ(stored[1].call, "K2ABC");  // control characters cleaned away
    // 0307 fills only the year 03 and the month 07. The day is blank, so nothing stands between
    // the two slashes.
    EXPECT_EQ(stored[1].date, "07//03");
  }
}

TEST(HyperReader, TheCountOfRecordOneLimitsTheContacts) {
  struct Case {
    const char* what;
    int16_t count;
    int records;
    size_t stored;
  };
  const Case cases[] = {
      {"a count of 3 in a file of 5", 3, 5, 3},
      {"a count larger than the file", 9, 2, 2},
      {"a count of 0 reads to the end", 0, 4, 4},
      {"a negative count reads to the end", -7, 4, 4},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    std::string bytes = header(kVersion2, c.count);
    // The calls are numbered from 1, so the first stored call shows where the reader began.
    for (int i = 1; i <= c.records; ++i) bytes += contact(kVersion2, {{"call", "K" + std::to_string(i) + "AA"}});
    auto stored = h.importedContacts(kVersion2, bytes);
    EXPECT_EQ(stored.size(), c.stored) << c.what;
    // The size check above does not stop the test, so an empty result must be kept away from the
    // index.
    if (!stored.empty()) {
      EXPECT_EQ(stored[0].call, "K1AA") << c.what;  // record 1 is never a contact
    }
  }
}

TEST(HyperReader, FilesCutShort) {
  // The cut record is 17 blanks and K2A, 20 bytes in all. The call starts at 18, so the file ends
  // inside the call field, and the three letters present still make a contact. The header promises
  // 3 contacts, so the end of the file stops the reading, not the count.
  const std::vector<test::CallsCase> cases = {
      {"an empty file", "", {}},
      {"a file of one byte", "\x05", {}},
      {"only a header", header(kVersion1, 3), {}},
      {"a last record cut short",
       header(kVersion1, 3) + contact(kVersion1, {{"call", "K1AA"}}) + std::string(17, ' ') + "K2A",
       {"K1AA", "K2A"}},
  };
  test::expectStoredCalls(kVersion1, cases);
}

// A log of each version, for the identify test.
std::string sampleFile(int kind, const test::SampleContacts& contacts) {
  // The count equals the number of records that follow, so the limit tested above cuts nothing off
  // the sample.
  std::string file = header(kind, static_cast<int16_t>(contacts.size()));
  for (const test::SampleContact& c : contacts)
    file += contact(kind, {{"date", c.yymmdd()}, {"time", c.hhmm()}, {"call", c.call}, {"sent", c.sent},
                           {"received", c.received}, {"frequency", c.mhzText()}, {"mode", c.mode},
                           {"power", "100"}, {"name", c.name}, {"qth", c.qth}, {"qsl sent", "Y"},
                           {"qsl received", "N"}});
  return file;
}
// bind_front fixes the kind and leaves a function of the contacts alone, which is the form the
// identify test calls a sample with.
const test::KindSample kSample1{kVersion1, std::bind_front(sampleFile, kVersion1)};
const test::KindSample kSample2{kVersion2, std::bind_front(sampleFile, kVersion2)};

}  // namespace
}  // namespace ridu2
