// Start-up tables of the suite library: character sets, field labels, widths.
#include <gtest/gtest.h>

#include "suite/suite.h"

namespace ridu2 {
namespace {

TEST(LoadCharacterSets, DigitsForTheYearAndPathCharactersForFileNames) {
  Suite suite;
  suite.characterSets[7] = "left over";
  LoadCharacterSets(suite);
  EXPECT_EQ(suite.characterSets[1], "0123456789");
  const std::string& names = suite.characterSets[4];
  for (char c : std::string("AZaz09._-/\\:~+ "))
    EXPECT_NE(names.find(c), std::string::npos) << c;
  for (char c : names) EXPECT_GE(static_cast<unsigned char>(c), 32) << static_cast<int>(c);
  for (char c : std::string("*?\"<>|")) EXPECT_EQ(names.find(c), std::string::npos) << c;
  EXPECT_EQ(suite.characterSets[7], "");
}

TEST(LoadFieldLabelsAndWidths, FourteenFieldsThatFitTheRecordForm) {
  Suite suite;
  LoadFieldLabels(suite);
  LoadFieldWidths(suite);
  const char* labels[] = {"Call", "Date", "Time", "Frequency", "Report Sent", "Report Received", "Name",
                          "QTH", "QSL Sent", "QSL Received", "Mode", "Power", "Code", "Flags"};
  // The stored widths of the log record; frequency is shown with all 8 characters.
  const int stored[] = {12, 8, 5, 8, 12, 12, 12, 20, 1, 1, 4, 4, 3, 22};
  constexpr int kFormValueColumn = 35;
  for (size_t slot = 1; slot <= 14; ++slot) {
    EXPECT_EQ(suite.fieldLabels[slot], labels[slot - 1]) << slot;
    EXPECT_GE(suite.fieldWidths[slot], stored[slot - 1]) << slot;
    EXPECT_LE(kFormValueColumn + suite.fieldWidths[slot] - 1, 80) << slot;
  }
  EXPECT_EQ(suite.fieldWidths[9], 3);  // "Yes" and "No" are shown whole
  for (size_t slot : {0u, 15u, 16u}) {
    EXPECT_EQ(suite.fieldLabels[slot], "") << slot;
    EXPECT_EQ(suite.fieldWidths[slot], 0) << slot;
  }
}

}  // namespace
}  // namespace ridu2
