// The DXBASE reader (source kinds 34 and 35) through the real record pipeline:
// records built from column list B, contacts read back from the log files.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/kind_samples.h"
#include "tests/random_fixture.h"
#include "tests/reader_test_support.h"

namespace ridu2 {
namespace {

using test::ReaderHarness;
using test::StoredContact;

constexpr int kVersion1 = 34, kVersion2 = 35;
// The two versions share their columns and differ here in the length of the record.
constexpr size_t kLength1 = 94, kLength2 = 129;

// Field numbers of column list B.
enum : size_t {
  kCall = 1, kZone = 3, kBand = 4, kMode = 5, kQslReceived = 6, kDate = 7, kTime = 8, kSent = 9, kReceived = 10,
  kName = 12, kQslSent = 20, kQth = 21, kItem = 22, kLast = 24,
};

using Values = std::initializer_list<std::pair<size_t, std::string_view>>;

// Builds one record of the given kind. The tables are made once, at the first call, and must be
// declared before the fields that are laid out from them.
std::string record(int kind, Values values) {
  static const StartupTables tables = makeStartupTables();
  static const LaidFields fields(tables.columnListB);
  return test::laidRecord(fields, kind == kVersion1 ? kLength1 : kLength2, values);
}

TEST(DxbaseReader, FieldsGoToTheirSlots) {
  for (int kind : {kVersion1, kVersion2}) {
    ReaderHarness h;
    // The call has a leading blank that must go, the date is year, month, day, and the band is in
    // metres: 20 becomes 14 MHz for CW. Mode 1 is CW and mode 2 is RTTY. The two reports differ so
    // that a swap would show.
    auto stored = h.importedContacts(kind, record(kind, {{kCall, " W1AW"},
                                                         {kZone, "05"},
                                                         {kBand, "20"},
                                                         {kMode, "1"},
                                                         {kQslReceived, "Y"},
                                                         {kDate, "950704"},
                                                         {kTime, "1432"},
                                                         {kSent, "599"},
                                                         {kReceived, "579"},
                                                         {kName, "Hiram Percy Maxim of Hartford"},
                                                         {kQslSent, "950801"},
                                                         {kQth, "CT"},
                                                         {kLast, "X"}}) +
                                               record(kind, {{kCall, "K2ABC"}, {kMode, "2"}, {kBand, "20"}}));
    ASSERT_EQ(stored.size(), 2u) << kind;
    expectContact(stored[0], {.call = "W1AW",
                              .date = "07/04/95",
                              .time = "14:32",
                              .frequency = "14",
                              .reportSent = "599",
                              .reportReceived = "579",
                              .name = "Hiram Percy",  // the first 12 characters
                              .qth = "CT",
                              .qslSent = "Y",  // any text means sent
                              .qslReceived = "Y",
                              .mode = "CW",
                              .flags = "/q05"});
    // The second record begins where the record length says.
    expectContact(stored[1], {.call = "K2ABC",
                              .date = "  /  /",
                              .frequency = "14",  // the column of every mode but SSB
                              .qslSent = "N",
                              .mode = "RTTY"});
  }
}

TEST(DxbaseReader, BandsModesAndItems) {
  struct Case {
    int kind;
    std::string band, mode, zone, item;
    // What the log must hold afterwards; the strings above are the columns as written to the file.
    std::string frequency, storedMode, flags;
  };
  // An empty or unreadable band falls back to 28 MHz, and an empty mode to SSB. SSB has
  // frequencies of its own, so 40 metres gives 7.2 there but 7 in RTTY. Mode "1.4" still counts as
  // 1. Zones from 1 to 40 become a /q item, so 0 and 41 leave none. The item column becomes /l and
  // comes first, but only for kind 34: the same "12345" under kind 35 leaves no trace.
  const Case cases[] = {
      {kVersion1, "", "1", "", "", "28", "CW", ""},
      {kVersion1, "", "3", "", "", "28.5", "SSB", ""},
      {kVersion1, "40", "", "14", "12345", "7.2", "SSB", "/l12345 /q14"},
      {kVersion2, "40", "2", "14", "12345", "7", "RTTY", "/q14"},
      {kVersion1, "x", "1.4", "41", "", "28", "CW", ""},
      {kVersion1, "80", "1", "0", "ABCDE", "3.5", "CW", "/lABCDE"},
      {kVersion1, "15", "1", "40", "", "21", "CW", "/q40"},
  };
  for (const Case& c : cases) {
    // A new harness for every case, so that the one contact found belongs to that case.
    ReaderHarness h;
    auto stored = h.importedContacts(
        c.kind, record(c.kind, {{kCall, "W1AW"}, {kBand, c.band}, {kMode, c.mode}, {kZone, c.zone}, {kItem, c.item}}));
    ASSERT_EQ(stored.size(), 1u) << c.band;
    EXPECT_EQ(stored[0].frequency, c.frequency) << c.band << " " << c.mode;
    EXPECT_EQ(stored[0].mode, c.storedMode) << c.mode;
    EXPECT_EQ(stored[0].flags, c.flags) << c.zone << " " << c.item;
  }
}

// A time written as a number lacks its leading zeros: it is padded on the left.
TEST(DxbaseReader, TimesOfFewerThanFourDigits) {
  struct Case {
    std::string time, stored;
  };
  // Blanks on either side are dropped before the padding: "932 " becomes "932", then "0932", then
  // 09:32. An empty time is not padded, since zeros would turn an unknown time into midnight.
  const Case cases[] = {
      {"1432", "14:32"}, {"932", "09:32"}, {" 932", "09:32"}, {"932 ", "09:32"},
      {"32", "00:32"},   {"5", "00:05"},   {"", "  :"},
  };
  for (int kind : {kVersion1, kVersion2}) {
    // All times go into one file, so result i belongs to case i only if every record was stored.
    // The count is therefore checked before the loop.
    std::string file;
    for (const Case& c : cases) file += record(kind, {{kCall, "W1AW"}, {kTime, c.time}});
    ReaderHarness h;
    auto stored = h.importedContacts(kind, file);
    ASSERT_EQ(stored.size(), std::size(cases)) << kind;
    for (size_t i = 0; i < stored.size(); ++i)
      EXPECT_EQ(stored[i].time, cases[i].stored) << "kind " << kind << ", time '" << cases[i].time << "'";
  }
}

TEST(DxbaseReader, FilesCutShortAndRejectedContacts) {
  ReaderHarness h;
  // Cut to 25 bytes further down, this record keeps its call and the year and month of its date.
  // It is still imported, with the day left blank.
  std::string last = record(kVersion1, {{kCall, "K3ABC"}, {kDate, "950704"}});
  // The rejected contact comes first and has a name, the next one has none. If the record were not
  // cleared after a rejection, "Bob" would turn up under K1ABC.
  auto stored = h.importedContacts(kVersion1, record(kVersion1, {{kCall, "Q12"}, {kName, "Bob"}}) +
                                                  record(kVersion1, {{kCall, "K1ABC"}}) + last.substr(0, 25));
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].call, "K1ABC");
  EXPECT_EQ(stored[0].name, "");
  EXPECT_EQ(stored[1].call, "K3ABC");
  EXPECT_EQ(stored[1].date, "07/  /95");  // cut after the month
  ASSERT_EQ(h.control.rejected.size(), 1u);
  // The rejected contact is seen as the reader filled it, with the name still padded to its 12
  // characters. Names read back from the log come without that padding.
  EXPECT_EQ(h.control.rejected[0].name(), "Bob         ");

  // A file of no bytes is a valid, empty log. It needs a harness that holds no contacts from the
  // import above.
  ReaderHarness empty;
  EXPECT_TRUE(empty.importedContacts(kVersion2, "").empty());
}

// A log of each version, for the identify test.
std::string sampleFile(int kind, const test::SampleContacts& contacts) {
  std::string file;
  for (const test::SampleContact& c : contacts)
    file += record(kind, {{kCall, c.call}, {kZone, "05"}, {kBand, c.metresText()}, {kMode, c.cw() ? "1" : "3"},
                          {kQslReceived, "Y"}, {kDate, c.yymmdd()}, {kTime, c.hhmm()}, {kSent, c.sent},
                          {kReceived, c.received}, {kName, c.name}, {kQslSent, "Y"}, {kQth, "MA"}});
  return file;
}
// Binding the kind leaves a function of the contacts alone, so one builder serves both versions.
// The kind given to the sample and the kind bound into the builder must be the same.
const test::KindSample kSample1{kVersion1, std::bind_front(sampleFile, kVersion1)};
const test::KindSample kSample2{kVersion2, std::bind_front(sampleFile, kVersion2)};

}  // namespace
}  // namespace ridu2
