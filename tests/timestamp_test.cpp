// Time stamps to date and time texts, and hertz to the frequency text.
#include "readers/timestamp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace ridu2 {
namespace {

TEST(TimeStamp, DatesAndTimesOfStamps) {
  const BandTables bands = makeStartupTables().bands;
  struct Case {
    int32_t stamp;
    int64_t offset;
    int hours;
    const char* date;
    const char* time;
  };
  const Case cases[] = {
      {28800, 28800, 0, "01/01/70", "00:00:00"},  // the CT data files' own start
      {0, 0, 0, "01/01/70", "00:00:00"},
      {28800, 0, 0, "01/01/70", "08:00:00"},
      {946684800, 0, 0, "01/01/00", "00:00:00"},
      {946684799, 0, 0, "12/31/99", "23:59:59"},
      {951782400, 0, 0, "02/29/00", "00:00:00"},  // 2000 is a leap year
      {951868800, 0, 0, "03/01/00", "00:00:00"},
      {825552000 + 45296, 0, 0, "02/29/96", "12:34:56"},
      {68169600, 0, 0, "02/29/72", "00:00:00"},
      {920246400 - 1, 0, 0, "02/28/99", "23:59:59"},
      {920246400, 0, 0, "03/01/99", "00:00:00"},
      {2145916800, 0, 0, "01/01/38", "00:00:00"},
      {28800 + 3600 * 5, 28800, -4, "01/01/70", "01:00:00"},
      {28800, 28800, -1, "12/31/69", "23:00:00"},
      {946684800 + 28800, 28800, 4, "01/01/00", "04:00:00"},
      // Stamps before 1970.
      {-1, 0, 0, "12/31/69", "23:59:59"},
      {-31536000, 0, 0, "01/01/69", "00:00:00"},
      {-2077747200, 0, 0, "02/29/04", "00:00:00"},
      {std::numeric_limits<int32_t>::min(), 0, 0, "12/13/01", "20:45:52"},
      {std::numeric_limits<int32_t>::min(), 28800, -4, "12/13/01", "08:45:52"},
      // The far end: no overflow with the hours added.
      {std::numeric_limits<int32_t>::max(), 0, 0, "01/19/38", "03:14:07"},
      {std::numeric_limits<int32_t>::max(), 0, 4, "01/19/38", "07:14:07"},
  };
  for (const Case& c : cases) {
    StampTexts t = timeStampTexts(c.stamp, c.offset, c.hours, bands);
    EXPECT_EQ(t.date, c.date) << c.stamp << " offset " << c.offset << " hours " << c.hours;
    EXPECT_EQ(t.time, c.time) << c.stamp << " offset " << c.offset << " hours " << c.hours;
  }
}

TEST(TimeStamp, FirstOfJanuaryOfEveryYear) {
  const BandTables bands = makeStartupTables().bands;
  int64_t stamp = 0;
  for (int year = 1970; year <= 2037; ++year) {
    StampTexts t = timeStampTexts(static_cast<int32_t>(stamp), 0, 0, bands);
    EXPECT_EQ(t.date.substr(0, 6), "01/01/") << year;
    EXPECT_EQ(t.date.substr(6), std::to_string(year).substr(2)) << year;
    stamp += (year % 4 == 0 ? 366 : 365) * 86400;
  }
}

TEST(FrequencyText, MegahertzWithThreeDecimalsCut) {
  struct Case {
    int32_t hertz;
    const char* text;
  };
  const Case cases[] = {
      {14025300, "14.025"},
      {3505000, "3.505"},
      {144200000, "144.200"},
      {7012345, "7.012"},
      {1000000, "1.000"},
      {999999999, "999.999"},
      {500000, ".500"},
      {136000, ".136"},
      // Every digit of 1,000 MHz and more is kept.
      {1296200000, "1296.200"},
      {std::numeric_limits<int32_t>::max(), "2147.483"},
      // Below 100 kHz the kilohertz keep their zeros.
      {50000, ".050"},
      {1000, ".001"},
      // Below 1,000 Hz, and any negative count, there is no frequency.
      {999, ""},
      {0, ""},
      {-5000000, ""},
      {std::numeric_limits<int32_t>::min(), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(frequencyText(c.hertz), c.text) << c.hertz;
}

}  // namespace
}  // namespace ridu2
