// The LOGEQF reader (source kind 46) through the real record pipeline: records
// built from column list C, with the date and time as a serial number.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "suite/bytes.h"
#include "tests/kind_samples.h"
#include "tests/random_fixture.h"
#include "tests/reader_test_support.h"

namespace ridu2 {
namespace {

using test::ReaderHarness;
using test::StoredContact;

constexpr int kLogeqf = 46;
constexpr size_t kLength = 166;

// Field numbers of column list C.
enum : size_t {
  // Columns 5 and 9 are left out because the reader ignores them; the first test fills both to
  // show it.
  kCall = 1, kName = 2, kQth = 3, kState = 4, kSent = 6, kReceived = 7, kSerial = 8, kFrequency = 10, kMode = 11,
  kPower = 12, kQsl = 13, kComment = 14,
};

using Values = std::initializer_list<std::pair<size_t, std::string_view>>;

// Lays the values out at their columns in one record of kLength bytes. The values are views, so
// the strings behind them must live until the call returns. Both statics are built once, and
// `tables` must come first because `fields` is made from it.
std::string record(Values values) {
  static const StartupTables tables = makeStartupTables();
  static const LaidFields fields(tables.columnListC);
  return test::laidRecord(fields, kLength, values);
}

// Days since 30 December 1899 with the time of day as the fraction.
double serial(int days, int hour, int minute, double second = 0) {
  // A day has 86400 seconds: 14:32 is 52320 seconds, or about 0.60556, so 4 July 1995 at 14:32
  // becomes about 34884.60556.
  return days + (hour * 3600 + minute * 60 + second) / 86400.0;
}
constexpr int k4July1995 = 34884, k1January2003 = 37622, k31December1999 = 36525;

TEST(LogeqfReader, FieldsGoToTheirSlots) {
  ReaderHarness h;
  const std::string when = doubleBytes(serial(k4July1995, 14, 32));
  // The call carries a leading blank that must be gone when stored. Town and state join to one
  // QTH, and the lower-case "x" sets both QSL marks.
  auto stored = h.importedContacts(kLogeqf, record({{kCall, " W9ABC"},
                                                    {kName, "Abe"},
                                                    {kQth, "Springfield"},
                                                    {kState, "IL"},
                                                    {5, "not used"},
                                                    {kSent, "599"},
                                                    {kReceived, "579"},
                                                    {kSerial, when},
                                                    {9, "unused"},
                                                    {kFrequency, "14.025"},
                                                    {kMode, "CW"},
                                                    {kPower, "100"},
                                                    {kQsl, "x"},
                                                    {kComment, "a comment longer than the stored field"}}));
  ASSERT_EQ(stored.size(), 1u);
  // The 22 characters kept of the comment end in the blank after "than", so the text compared
  // below shows 21.
  expectContact(stored[0], {
                               .call = "W9ABC",
                               .date = "07/04/95",
                               .time = "14:32",
                               .frequency = "14.025",
                               .reportSent = "599",
                               .reportReceived = "579",
                               .name = "Abe",
                               .qth = "Springfield, IL",
                               .qslSent = "Y",
                               .qslReceived = "Y",
                               .mode = "CW",
                               .power = "100",
                               .flags = "a comment longer than"  // cut to 22 when stored
                           });
}

TEST(LogeqfReader, SerialNumbers) {
  struct Case {
    const char* what;
    double value;
    std::string date, time;
  };
  // Converting NaN, an infinity or 1e12 to a 32-bit int is undefined in C++, so the reader has to
  // sort such values out before it takes the day from them.
  const double inf = std::numeric_limits<double>::infinity();
  // Rounding to the minute must come before the split into date and time. 23:59:59.9 on 31
  // December 1999 rounds up to 24:00, which has to carry into the date and give 01/01/00 00:00. A
  // serial number outside the calendar leaves both date and time empty.
  const Case cases[] = {
      {"4 July 1995 14:32", serial(k4July1995, 14, 32), "07/04/95", "14:32"},
      {"the minute is rounded", serial(k4July1995, 14, 31, 59.99), "07/04/95", "14:32"},
      {"rounded into the next day", serial(k31December1999, 23, 59, 59.9), "01/01/00", "00:00"},
      {"a year 2003", serial(k1January2003, 0, 5), "01/01/03", "00:05"},
      {"not a number", std::nan(""), "", ""},
      {"infinite", inf, "", ""},
      {"minus infinite", -inf, "", ""},
      {"0, before the calendar", 0, "", ""},
      {"negative", -5000, "", ""},
      {"far past the calendar", 1e12, "", ""},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    const std::string bytes = doubleBytes(c.value);
    // The second record has no serial number. It also shows that a bad value in the first does not
    // stop the reading of what follows.
    auto stored =
        h.importedContacts(kLogeqf, record({{kCall, "W9ABC"}, {kSerial, bytes}}) + record({{kCall, "W9XYZ"}}));
    // A date that cannot be used costs the contact only its date and time; the contact itself is
    // still stored.
    ASSERT_EQ(stored.size(), 2u) << c.what;
    EXPECT_EQ(stored[0].date, c.date) << c.what;
    EXPECT_EQ(stored[0].time, c.time) << c.what;
    // Eight blanks read as a double are a tiny positive number rather than 0 or NaN, so this case
    // does not follow from the ones in the table.
    EXPECT_EQ(stored[1].date, "") << "eight blanks: " << c.what;
  }
}

TEST(LogeqfReader, QthStateAndQslStatus) {
  struct Case {
    std::string qth, state, qsl;
    std::string storedQth, sent, received;
  };
  // The comma appears only between two non-empty parts: "IL" alone stays "IL". S marks sent, R
  // received and X both, in either case of letter; another letter, even Y, or a blank leaves both
  // at N.
  const Case cases[] = {
      {"Springfield", "IL", "S", "Springfield, IL", "Y", "N"},
      {"", "IL", "r", "IL", "N", "Y"},
      {"Springfield", "", "X", "Springfield", "Y", "Y"},
      {"", "", "", "", "N", "N"},
      {"Paris", "", "Y", "Paris", "N", "N"},
  };
  for (const Case& c : cases) {
    // A new harness for each case keeps the count of stored contacts at one.
    ReaderHarness h;
    auto stored =
        h.importedContacts(kLogeqf, record({{kCall, "W9ABC"}, {kQth, c.qth}, {kState, c.state}, {kQsl, c.qsl}}));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].qth, c.storedQth) << c.qth << "|" << c.state;
    EXPECT_EQ(stored[0].qslSent, c.sent) << c.qsl;
    EXPECT_EQ(stored[0].qslReceived, c.received) << c.qsl;
  }
}

TEST(LogeqfReader, FilesCutShortAndRejectedContacts) {
  ReaderHarness h;
  const std::string when = doubleBytes(serial(k4July1995, 14, 32));
  std::string last = record({{kCall, "W9XYZ"}, {kSerial, when}});
  // Three records in a row: one with a call that is rejected, one with a call alone, and one cut
  // after 84 of its 166 bytes, inside the serial number.
  auto stored = h.importedContacts(
      kLogeqf, record({{kCall, "Q12"}, {kName, "Abe"}}) + record({{kCall, "W9ABC"}}) + last.substr(0, 84));
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].call, "W9ABC");
  // The name "Abe" belonged to the rejected record before this one and must not carry over into
  // the next contact.
  EXPECT_EQ(stored[0].name, "");
  EXPECT_EQ(stored[1].call, "W9XYZ");
  EXPECT_EQ(stored[1].date, "");  // half a serial number
  // Only the bad call counts as rejected. The shortened record is stored with what it still holds.
  ASSERT_EQ(h.control.rejected.size(), 1u);

  // A source of no bytes gives no contacts and no error; the new harness starts without those
  // stored above.
  ReaderHarness empty;
  EXPECT_TRUE(empty.importedContacts(kLogeqf, "").empty());
}

// A log, for the identify test: the date and time as days since 30 December 1899.
const test::KindSample kSample{kLogeqf, [](const test::SampleContacts& contacts) {
  // The days from 30 December 1899 to 1 January 1970. Added to a day count from 1970 it gives the
  // serial day: 9315 + 25569 = 34884, which is 4 July 1995.
  constexpr int64_t kDaysBefore1970 = 25569;
  std::string file;
  for (const test::SampleContact& c : contacts) {
    const std::string when =
        doubleBytes(serial(static_cast<int>(c.epochDays() + kDaysBefore1970), c.hour, c.minute));
    // The fixed values have effects of their own: "MA" is joined to the stored QTH, and the QSL
    // letter "Y" leaves both marks at N.
    file += record({{kCall, c.call}, {kName, c.name}, {kQth, c.qth}, {kState, "MA"}, {kSent, c.sent},
                    {kReceived, c.received}, {kSerial, when}, {kFrequency, c.mhzText()}, {kMode, c.mode},
                    {kPower, "100"}, {kQsl, "Y"}});
  }
  return file;
}};

}  // namespace
}  // namespace ridu2
