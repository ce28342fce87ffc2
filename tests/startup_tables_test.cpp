// The start-up tables: the facts the readers rely on.
#include "readers/startup_tables.h"

#include <gtest/gtest.h>

#include <array>
#include <numeric>

namespace ridu2 {
namespace {

// Pins the start-up tables by the totals of the numeric lists and by single entries at fixed
// positions. Each test builds its own StartupTables through makeStartupTables, and sum adds up a
// whole table in int whatever its element type, so one helper serves the width lists and the
// bands.
template <typename Table>
int sum(const Table& t) {
  return std::accumulate(t.begin(), t.end(), 0);
}

TEST(StartupTables, WidthListsCoverTheirRecords) {
  StartupTables t = makeStartupTables();
  EXPECT_EQ(sum(t.logRecordWidths), 128);  // the log record
  EXPECT_EQ(sum(t.columnListB), 92);       // the fields of a DXBASE record
  EXPECT_EQ(sum(t.columnListC), 166);      // a LOGEQF record
  EXPECT_EQ(t.logRecordWidths[14], 22);
  EXPECT_EQ(t.columnListB[12], 30);
  EXPECT_EQ(t.columnListC[14], 36);
}

TEST(StartupTables, BandTables) {
  StartupTables t = makeStartupTables();
  int year = 0;
  for (int m = 1; m <= 12; ++m) year += t.bands[m];
  EXPECT_EQ(year, 365);
  EXPECT_EQ(t.bands[2], 28);
  EXPECT_EQ((std::array<int16_t, 6>{t.bands[21], t.bands[22], t.bands[23], t.bands[24], t.bands[25], t.bands[26]}),
            (std::array<int16_t, 6>{10, 15, 20, 40, 80, 160}));
  EXPECT_EQ(t.bands[33], 40);
  EXPECT_EQ(t.bands[44], 30);
  EXPECT_EQ(t.bands[49], 10);
  EXPECT_EQ(t.bands[60], 2);
  EXPECT_EQ(t.bands[13], 0);
  EXPECT_EQ(t.bands[70], 0);
  // The grand total catches a stray value at a position not checked above: 365 is the twelve
  // months, and one 325 is entries 21 to 26, 10 + 15 + 20 + 40 + 80 + 160.
  EXPECT_EQ(sum(t.bands), 365 + 325 + 325 + 384 + 362);
}

TEST(StartupTables, NamesAndChoices) {
  StartupTables t = makeStartupTables();
  EXPECT_EQ(t.monthNames[1], "Jan");
  EXPECT_EQ(t.monthNames[12], "Dec");
  EXPECT_TRUE(t.monthNames[0].empty());
  EXPECT_EQ(t.choiceList[1], "CW");
  EXPECT_EQ(t.choiceList[5], "Quit");
  EXPECT_TRUE(t.choiceList[6].empty());
}

}  // namespace
}  // namespace ridu2
