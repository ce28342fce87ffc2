// The EASYDX reader (source kind 38) through the real record pipeline: a
// header record, then contact records built from the layout below.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/field_table.h"
#include "tests/kind_samples.h"
#include "tests/random_fixture.h"
#include "tests/reader_test_support.h"

namespace ridu2 {
namespace {

using test::ReaderHarness;
using test::StoredContact;

constexpr int kEasydx = 38;
// The last column, qsl received, is the record's last byte. Records follow each other without a
// line end.
constexpr size_t kLength = 68;

// Positions count from 1: the call takes 25 to 33, behind 24 bytes that no column here describes.
constexpr Field kLayout[] = {
    {"call", 25, 9},  {"date", 38, 6}, {"time", 45, 4},     {"band", 50, 4},      {"mode", 54, 4},
    {"sent", 58, 4},  {"received", 62, 4}, {"qsl sent", 66, 2}, {"qsl received", 68, 1},
};
constexpr FieldTable kFields{kLayout};

using Values = std::initializer_list<std::pair<std::string_view, std::string_view>>;

std::string contact(Values values) { return kFields.build(values, kLength); }
// Shaped like any contact, with a call and a band, so only its place at the start of the file
// makes it the header. The layout is constexpr and thus ready when this string is built at
// start-up.
const std::string kHeader = contact({{"call", "HEADER"}, {"band", "14"}});

TEST(EasydxReader, FieldsGoToTheirSlots) {
  ReaderHarness h;
  // The band loses its fraction, 14.2 becoming 14, and a small p in the QSL column counts as yes.
  auto stored = h.importedContacts(kEasydx, kHeader + contact({{"call", "W1AW"},
                                                               {"date", "950704"},
                                                               {"time", "1432"},
                                                               {"band", "14.2"},
                                                               {"mode", "CW"},
                                                               {"sent", "599"},
                                                               {"received", "579"},
                                                               {"qsl sent", "p"},
                                                               {"qsl received", "N"}}));
  ASSERT_EQ(stored.size(), 1u);
  expectContact(stored[0], {.call = "W1AW",
                            .date = "07/04/95",
                            .time = "14:32",
                            .frequency = "14",
                            .reportSent = "599",
                            .reportReceived = "579",
                            .qslSent = "Y",
                            .qslReceived = "N",
                            .mode = "CW"});
}

TEST(EasydxReader, BandsAndQslLetters) {
  struct Case {
    std::string band, qslSent, qslReceived;
    // What the log must hold for the three columns above.
    std::string frequency, sent, received;
  };
  // The fraction goes from 7.02, 10.1 and 24.9 but stays in 1.8, 3.5 and 5.3. Text that is no
  // number leaves the frequency empty, and 9e99 ends as 0; the contact is stored all the same. For
  // QSL, Y and P in either case mean yes. The whole column is compared, so "PP" means no, as do
  // blanks.
  const Case cases[] = {
      {"1.8", "Y", "P", "1.8", "Y", "Y"},  {"3.5", "y", "y", "3.5", "Y", "Y"}, {"7.02", "N", "", "7", "N", "N"},
      {"10.1", "PP", "", "10", "N", "N"}, {"18", "", "", "18", "N", "N"},   {"21.0", "", "", "21", "N", "N"},
      {"24.9", "", "", "24", "N", "N"},   {"28.5", "", "", "28", "N", "N"}, {"50", "", "", "5", "N", "N"},
      {"5.3", "", "", "5.3", "N", "N"},   {"", "", "", "", "N", "N"},      {"X", "", "", "", "N", "N"},
      {"9e99", "", "", "0", "N", "N"},
      // The band text as it stands: right-aligned, it is a number in tenths.
      {" 145", "", "", "14.5", "N", "N"}, {" 144", "", "", "14.4", "N", "N"}, {"  14", "", "", "14", "N", "N"},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    auto stored = h.importedContacts(
        kEasydx,
        kHeader +
            contact({{"call", "W1AW"}, {"band", c.band}, {"qsl sent", c.qslSent}, {"qsl received", c.qslReceived}}));
    ASSERT_EQ(stored.size(), 1u) << c.band;
    EXPECT_EQ(stored[0].frequency, c.frequency) << c.band;
    EXPECT_EQ(stored[0].qslSent, c.sent) << c.qslSent;
    EXPECT_EQ(stored[0].qslReceived, c.received) << c.qslReceived;
  }
}

TEST(EasydxReader, TheHeaderIsNeverAContactAndFilesMayBeCutShort) {
  // The header cut to 30 bytes still has its full call in 25 to 30, and even so gives no contact.
  // In the last case the file ends after three characters of the call, behind 24 blanks, and the
  // contact is stored as K2A.
  const std::vector<test::CallsCase> cases = {
      {"an empty file", "", {}},
      {"only the header", kHeader, {}},
      {"a header cut short", kHeader.substr(0, 30), {}},
      {"two contacts", kHeader + contact({{"call", "W1AW"}}) + contact({{"call", "K2ABC"}}), {"W1AW", "K2ABC"}},
      {"a last record cut short", kHeader + contact({{"call", "W1AW"}}) + std::string(24, ' ') + "K2A",
       {"W1AW", "K2A"}},
  };
  test::expectStoredCalls(kEasydx, cases);
}

// A log, for the identify test: the band as the megahertz it starts at.
const test::KindSample kSample{kEasydx, [](const test::SampleContacts& contacts) {
  // The header has to come first: without it the reader would take the first contact for the
  // header and skip it.
  std::string file = kHeader;
  // Dividing whole numbers drops the kilohertz, so 14025 is written as 14.
  for (const test::SampleContact& c : contacts)
    file += contact({{"call", c.call}, {"date", c.yymmdd()}, {"time", c.hhmm()},
                     {"band", std::to_string(c.khz / 1000)}, {"mode", c.mode}, {"sent", c.sent},
                     {"received", c.received}, {"qsl sent", "Y"}, {"qsl received", "N"}});
  return file;
}};

}  // namespace
}  // namespace ridu2
