// Keys and numbers of the suite: cleaned fields, callsign forms, index keys,
// day numbers and the contact order, award slots, portable prefixes, serials.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "record/transfer_record.h"
#include "suite/keys.h"

namespace ridu2 {
namespace {

using namespace std::string_literals;

// A locator is built of pairs that alternate letters and digits, so a length of 2, 4, 6 or 8 is
// accepted and letters count in either case. The first pair reaches R (RR99xx99), the third pair
// X.
TEST(GridSquare, LocatorsOfTwoToEightCharacters) {
  for (const char* locator : {"JO", "JO62", "jo62qm", "FN31pr44", "RR99xx99", "AA00aa00"})
    EXPECT_TRUE(isGridSquare(locator)) << locator;
  // Each refusal breaks one rule: SO62 starts past R, JOA2 has a letter where a digit belongs,
  // JO62YA goes past X in the third pair, JO62qmAB has letters in the fourth, and the rest have a
  // length other than 2, 4, 6 or 8.
  for (const char* other : {"", "J", "JO6", "JO62Q", "SO62", "JOA2", "JO62YA", "JO62qmAB", "JO62qm4", "JO62QM123"})
    EXPECT_FALSE(isGridSquare(other)) << other;
}

// The order matters: a NUL or line end at the end must turn into a blank before the trim, or it
// would stay. Leading blanks are kept, so \x05 in front leaves one blank, and bytes from 0x80 up
// pass unchanged.
TEST(CleanField, ControlCharactersBecomeBlanksAndTrailingBlanksGo) {
  struct Case {
    // These are std::string and not const char*, since the first row holds NULs that a C string
    // would end at.
    std::string text, cleaned;
  } cases[] = {
      {"K9QQX\0\0\0"s, "K9QQX"},  {"  AB\tC  ", "  AB C"}, {"\x05K9QQX", " K9QQX"},
      {"", ""},                   {"\x7f\r\n", ""},       {"QTH \x82t\xe9", "QTH \x82t\xe9"},
  };
  for (const auto& c : cases) EXPECT_EQ(CleanField(c.text), c.cleaned) << c.text;
}

// The argument is changed in place as well as returned, so a caller that still needs the text as
// typed must copy it first. The portable suffix /P stays; the callbook key is what drops it.
TEST(BaseCallsign, UpperCaseTrimmedAndGivenBackInTheArgument) {
  std::string call = "  k9qqx/p ";
  EXPECT_EQ(BaseCallsign(call), "K9QQX/P");
  EXPECT_EQ(call, "K9QQX/P");
  std::string empty = "   ";
  EXPECT_EQ(BaseCallsign(empty), "");
}

// The callbook key takes the home call out of a portable one, while the alpha key keeps the
// slashes and all parts. Both are padded or cut to exactly twelve: VP2E/K9QQX/QRP has fourteen
// characters, so its alpha key loses the final RP.
TEST(IndexKeys, TwelveCharactersUpperCase) {
  struct Case {
    const char* call;
    const char* callbook;
    const char* alpha;
  } cases[] = {
      {"K9QQX", "K9QQX       ", "K9QQX       "},
      {" k9qqx ", "K9QQX       ", "K9QQX       "},
      {"W1/K9QQX", "K9QQX       ", "W1/K9QQX    "},
      {"K9QQX/P", "K9QQX       ", "K9QQX/P     "},
      {"K9QQX/4", "K9QQX       ", "K9QQX/4     "},
      {"DL1AB/K9QQX", "K9QQX       ", "DL1AB/K9QQX "},
      {"VP2E/K9QQX/QRP", "K9QQX       ", "VP2E/K9QQX/Q"},
      {"SWL", "SWL         ", "SWL         "},
      {"", "            ", "            "},
      // Parts chosen in either case; only ASCII letters change case.
      {"w1/k9qqx", "K9QQX       ", "W1/K9QQX    "},
      {"dl1ab/k9qqx/p", "K9QQX       ", "DL1AB/K9QQX/"},
      {"1/2", "1/2         ", "1/2         "},
      {"`{az}@[", "`{AZ}@[     ", "`{AZ}@[     "},
      {"\xe1k9\xe9/x", "\xE1K9\xE9        ", "\xE1K9\xE9/X      "},
      // Cut at twelve, blanks and all.
      {"K9QQX4ABCDEF12", "K9QQX4ABCDEF", "K9QQX4ABCDEF"},
      {"abcdefghijkl", "ABCDEFGHIJKL", "ABCDEFGHIJKL"},
      {"  ab cd  ", "AB CD       ", "AB CD       "},
  };
  // Into keys that hold the last row's keys, or a longer text.
  std::string callbook = "previous key", alpha = "a longer previous key";
  for (const auto& c : cases) {
    EXPECT_EQ(CallbookKey(c.call), c.callbook) << c.call;
    EXPECT_EQ(AlphaKey(c.call), c.alpha) << c.call;
    // IndexKeys forms both keys in one call and must agree with CallbookKey and AlphaKey, or rows
    // stored through one path would not be found through the other.
    IndexKeys(callbook, alpha, c.call);
    EXPECT_EQ(callbook, c.callbook) << c.call;
    EXPECT_EQ(alpha, c.alpha) << c.call;
  }
}

// Two-digit years 50 to 99 mean 1950 to 1999, and 00 to 49 mean 2000 to 2049. One-digit months and
// days and outer blanks are accepted; an inner blank, another separator, a four-digit year or
// trailing text gives kNoDay.
TEST(DayNumber, DaysFromTheFirstOfJanuary2000) {
  struct Case {
    const char* date;
    int day;
  } cases[] = {
      {"01/01/00", 0},       {"12/31/99", -1},       {"07/04/95", -1642},   {"02/29/00", 59},
      {"01/01/50", -18262},  {"12/31/49", 18262},    {"7/4/95", -1642},     {" 07/04/95 ", -1642},
      {"02/29/99", kNoDay},  {"13/01/95", kNoDay},   {"00/10/95", kNoDay},  {"07/32/95", kNoDay},
      {"07/00/95", kNoDay},  {"07-04-95", kNoDay},   {"07/04/1995", kNoDay}, {"", kNoDay},
      {"ab/cd/ef", kNoDay},  {"07/04/95x", kNoDay},  {"07/04", kNoDay},     {"07/04/", kNoDay},
      {"07/ 4/95", kNoDay},  {"07/04-95", kNoDay},   {"0a/04/95", kNoDay},
  };
  for (const auto& c : cases) EXPECT_EQ(DayNumber(c.date), c.day) << c.date;
}

TEST(DayNumber, OrdersDatesAcrossTheCenturyInsideSixteenBits) {
  const std::vector<std::string> ascending{"01/01/50", "12/31/69", "02/28/96", "02/29/96", "12/31/99",
                                           "01/01/00", "02/29/00", "03/01/00", "06/15/25", "12/31/49"};
  // Starting from kNoDay also checks that it sorts below the earliest real day, 01/01/50, and that
  // none of these dates is refused.
  int previous = kNoDay;
  for (const auto& date : ascending) {
    const int day = DayNumber(date);
    EXPECT_GT(day, previous) << date;
    EXPECT_GE(day, -32767) << date;
    EXPECT_LE(day, 32767) << date;
    previous = day;
  }
}

// Every day of the hundred two-digit years, in calendar order, is the next
// number; the days a month does not have are no day (leap years: every
// fourth, 2000 included).
TEST(DayNumber, EveryDayOfTheCenturyFollowsTheDayBefore) {
  static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int expected = -18262;
  for (int year = 1950; year <= 2049; ++year)
    for (int month = 1; month <= 12; ++month)
      for (int day = 1; day <= 31; ++day) {
        // The comparison adds 1 as a number, so February 1996 has 28 + 1 = 29 days. Division by
        // four is enough here because 2000, the one century year in the range, is a leap year.
        const int length = kLengths[month - 1] + (month == 2 && year % 4 == 0);
        char date[16];
        std::snprintf(date, sizeof date, "%02d/%02d/%02d", month, day, year % 100);
        // A day the month lacks does not advance the expected number: after 02/28/95, the dates
        // 02/29 to 02/31 give kNoDay and 03/01/95 takes the very next number.
        if (day > length) {
          EXPECT_EQ(DayNumber(date), kNoDay) << date;
        } else {
          ASSERT_EQ(DayNumber(date), expected) << date;
          ++expected;
        }
      }
  // The hundred years have 36525 days, and -18262 + 36525 = 18263, one past the number of
  // 12/31/49.
  EXPECT_EQ(expected, 18263);
}

// A time is its minutes divided by 1440, so 14:32 is (14 * 60 + 32) / 1440 = 872 / 1440. A time
// that can't be read gives 0, the same as midnight, so callers can't tell the two apart by the
// result.
TEST(DateAndTimeNumbers, TheirSumOrdersContacts) {
  struct Case {
    const char* time;
    double fraction;
  } cases[] = {
      {"00:00", 0}, {"14:32", 872 / 1440.0}, {"23:59", 1439 / 1440.0}, {"9:05", 545 / 1440.0},
      {"24:00", 0}, {"12:60", 0},            {"ab:cd", 0},             {"", 0},
      {"1432", 0},  {"14:32:10", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(TimeNumber(c.time), c.fraction) << c.time;
  // Every HH:MM of two digits each: hours 0-23 and minutes 0-59 count, no other.
  for (int hour = 0; hour <= 99; ++hour)
    for (int minute = 0; minute <= 99; ++minute) {
      char time[8];
      std::snprintf(time, sizeof time, "%02d:%02d", hour, minute);
      ASSERT_DOUBLE_EQ(TimeNumber(time), hour <= 23 && minute <= 59 ? (hour * 60 + minute) / 1440.0 : 0) << time;
    }

  EXPECT_DOUBLE_EQ(DateNumber("07/04/95"), -1642);
  EXPECT_DOUBLE_EQ(DateNumber("not a date"), kNoDay);
  // The fraction is added forward for negative days too: -1 + 1439/1440 is just below 0, the
  // number of midnight on 01/01/00.
  const double lastOf1999 = DateNumber("12/31/99") + TimeNumber("23:59");
  const double firstOf2000 = DateNumber("01/01/00") + TimeNumber("00:00");
  const double later = DateNumber("01/01/00") + TimeNumber("00:01");
  EXPECT_LT(lastOf1999, firstOf2000);
  EXPECT_LT(firstOf2000, later);
}

// Eleven bands have two slots each, the odd one for CW and the even one for other modes, an empty
// mode included. 14 MHz is the fifth band, so it gives 9 or 10. Both band edges belong to the
// band, and 0 means no slot. Numbers are megahertz, so 14025 lies outside them all.
TEST(AwardSlot, BandsByModeClassInsideTheBandEdges) {
  struct Case {
    const char* frequency;
    const char* mode;
    int slot;
  } cases[] = {
      {"1.8", "CW", 1},      {"2.0", "SSB", 2},      {"1.79", "CW", 0},     {"2.01", "CW", 0},
      {"3.5", "CW", 3},      {"4.0", "FM", 4},       {"3.49", "SSB", 0},    {"7.0", "CW", 5},
      {"7.3", "SSB", 6},     {"7.31", "CW", 0},      {"10.1", "CW", 7},     {"10.15", "RTTY", 8},
      {"10.16", "CW", 0},    {"14.0", "CW", 9},      {"14.35", "SSB", 10},  {"14.351", "SSB", 0},
      {"18.068", "CW", 11},  {"18.168", "SSB", 12},  {"18.067", "CW", 0},   {"21.0", "CW", 13},
      {"21.45", "SSB", 14},  {"24.89", "CW", 15},    {"24.99", "SSB", 16},  {"28.0", "CW", 17},
      {"29.7", "SSB", 18},   {"29.71", "SSB", 0},    {"50", "CW", 19},      {"54.0", "FM", 20},
      {"144", "CW", 21},     {"148", "SSB", 22},     {"148.1", "SSB", 0},   {"432", "CW", 0},
      {"", "CW", 0},         {"abc", "CW", 0},       {"14.025 MHz", " cw ", 9},
      {"14.025", "", 10},    {"14025", "CW", 0},     {"-14.025", "CW", 0},
  };
  for (const auto& c : cases) {
    TransferRecord record;
    record.frequency() = c.frequency;
    record.mode() = c.mode;
    EXPECT_EQ(AwardSlot(record), c.slot) << c.frequency << " " << c.mode;
  }
}

// A frequency of digits and decimals alone is read in hertz; the same text
// with a blank after it is read by the leading-number rule: both give the
// same slot, for every kilohertz up to 150 MHz, each hertz around the band
// edges, and texts of one to six decimals.
TEST(AwardSlot, PlainFrequenciesGiveTheSlotTheNumberRuleGives) {
  std::vector<std::string> frequencies;
  char text[32];
  for (int khz = 0; khz <= 150000; ++khz) {
    std::snprintf(text, sizeof text, "%d.%03d", khz / 1000, khz % 1000);
    frequencies.push_back(text);
  }
  // The lower and upper edge of each of the eleven bands, in hertz.
  for (const int64_t edge : {1800000, 2000000, 3500000, 4000000, 7000000, 7300000, 10100000, 10150000, 14000000,
                             14350000, 18068000, 18168000, 21000000, 21450000, 24890000, 24990000, 28000000,
                             29700000, 50000000, 54000000, 144000000, 148000000})
    for (int64_t hertz = edge - 3; hertz <= edge + 3; ++hertz)
      for (int decimals = 1; decimals <= 6; ++decimals) {
        int64_t scale = 1;
        // The scale drops the digits beyond the wanted decimals, cutting and not rounding: with
        // three decimals it is 1000, so 14349999 Hz becomes 14.349 and stays inside the band.
        for (int d = decimals; d < 6; ++d) scale *= 10;
        std::snprintf(text, sizeof text, "%lld.%0*lld", static_cast<long long>(hertz / 1000000), decimals,
                      static_cast<long long>(hertz % 1000000 / scale));
        frequencies.push_back(text);
      }
  // Forms the loops above don't make: no decimals, a bare point, leading zeros, and seven
  // decimals, which are finer than one hertz.
  for (const char* other : {"7", "14.", "0", "0.0", "9999.999999", "1.8000001", "0014.025", "148.0000001"})
    frequencies.push_back(other);
  for (const std::string& frequency : frequencies)
    for (const char* mode : {"CW", "SSB"})
      ASSERT_EQ(AwardSlot(frequency, mode), AwardSlot(frequency + " ", mode)) << frequency << " " << mode;
}

// A digit after the slash replaces the digit that ends the call's prefix and the rest is dropped:
// KH6QQX/7 gives KH7, and 3DA0XX/4 gives 3DA4, its leading 3 untouched. P, MM and QRP name no
// country and are passed over. In DL1AB/K9QQX the first part wins, where the callbook key takes
// the second.
TEST(PortablePrefix, ThePartThatNamesTheCountry) {
  struct Case {
    const char* call;
    const char* prefix;
  } cases[] = {
      {"W1/K9QQX", "W1"},       {"K9QQX/4", "K4"},      {"K9QQX/P", "K9QQX"},
      {"k9qqx/p", "K9QQX"},     {"K9QQX/MM", "K9QQX"},  {"K9QQX/QRP", "K9QQX"},
      {"KH6QQX/7", "KH7"},      {"3DA0XX/4", "3DA4"},   {"K9QQX/VE3", "VE3"},
      {"DL1AB/K9QQX", "DL1AB"}, {"F/K9QQX", "F"},       {"W1/K9QQX/P", "W1"},
      {"K9QQX/4/P", "K4"},      {"K9QQX", "K9QQX"},     {"K9QQX/", "K9QQX"},
      {"/", "/"},               {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PortablePrefix(c.call), c.prefix) << c.call;
}

// Serial 2 is 1 January 1900, and the fraction is the time of day, rounded to the nearest minute.
// The rounding must come before the split into parts: 23:59:59.99 on July 4th carries into July
// 5th 00:00, and 23:59:45 on the last day of 1999 changes the year as well.
TEST(Serial, PartsOfADateAndTimeSerial) {
  constexpr double kJuly4th1995 = 34884;
  struct Case {
    double serial;
    int month, day, year, hour, minute;
  } cases[] = {
      {kJuly4th1995 + 872 / 1440.0, 7, 4, 1995, 14, 32},
      {34884.6055, 7, 4, 1995, 14, 32},
      {kJuly4th1995 + (14 * 3600 + 31 * 60 + 59.99) / 86400.0, 7, 4, 1995, 14, 32},
      {kJuly4th1995 + (14 * 3600 + 32 * 60 + 29) / 86400.0, 7, 4, 1995, 14, 32},
      {kJuly4th1995 + (23 * 3600 + 59 * 60 + 59.99) / 86400.0, 7, 5, 1995, 0, 0},
      {36525 + (23 * 3600 + 59 * 60 + 45) / 86400.0, 1, 1, 2000, 0, 0},
      {2, 1, 1, 1900, 0, 0},
      {61, 3, 1, 1900, 0, 0},
      {2958465.999, 12, 31, 9999, 23, 59},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SerialMonth(c.serial), c.month) << c.serial;
    EXPECT_EQ(SerialDay(c.serial), c.day) << c.serial;
    EXPECT_EQ(SerialYear(c.serial), c.year) << c.serial;
    EXPECT_EQ(SerialHour(c.serial), c.hour) << c.serial;
    EXPECT_EQ(SerialMinute(c.serial), c.minute) << c.serial;
  }
}

// The limits apply after rounding: 2958465.999 is still 23:59 on the last day of 9999, but
// 2958465.9999 rounds into the year 10000 and gives zeros. A month, day or year of 0 marks such a
// value; an hour or minute of 0 may also be midnight.
TEST(Serial, ValuesOutsideTheYears1900To9999GiveZero) {
  // NaN compares false with both limits, and converting it, an infinity or 1e300 to an integer is
  // undefined in C++, so such values have to be turned away before the conversion.
  const double outside[] = {std::nan(""), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(), -1, 0, 1, 1.999,
                            2958465.9999, 2958466, 1e300, -1e300};
  for (double serial : outside) {
    EXPECT_EQ(SerialMonth(serial), 0) << serial;
    EXPECT_EQ(SerialDay(serial), 0) << serial;
    EXPECT_EQ(SerialYear(serial), 0) << serial;
    EXPECT_EQ(SerialHour(serial), 0) << serial;
    EXPECT_EQ(SerialMinute(serial), 0) << serial;
  }
}

}  // namespace
}  // namespace ridu2
