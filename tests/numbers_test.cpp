#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "suite/bytes.h"
#include "suite/numbers.h"
#include "suite/text.h"

namespace ridu2 {
namespace {

TEST(LeadingNumber, TakesTheLongestNumericPrefix) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"", 0},       {"ABC", 0},       {"  12A", 12}, {"-7", -7},   {"3.5 MHz", 3.5},
      {".5", 0.5},   {"1e3x", 1000},   {"1e", 1},     {"+", 0},     {"14.02500", 14.025},
      {"  -0.25", -0.25}, {"12 34", 12}, {"1D2", 100}, {"1e999", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(leadingNumber(c.text), c.value) << c.text;
}

// Decimals are read without strtod when they are short: the value must be
// the very double strtod gives, to the last bit, however many digits and
// decimals (frequencies decide bands at their edges).
TEST(LeadingNumber, DecimalsAreTheValueStrtodGivesToTheLastBit) {
  std::mt19937_64 random(7);
  std::vector<std::string> texts = {"14.025", "0.1", "-0.0", "28.4955", "7.0", "999999999999999", "0.000000000000001",
                                    "1234567.89012345", "3.", "-.5", "+1.25", "18.068", "54.000001",
                                    "12345678901234567", "0.30000000000000004"};
  for (int n = 0; n < 20000; ++n) {
    std::string digits = std::to_string(random() % 10000000000000000ULL);
    digits.resize(1 + random() % digits.size());
    const size_t point = random() % (digits.size() + 1);
    texts.push_back((random() % 4 == 0 ? "-" : "") + digits.substr(0, point) + "." + digits.substr(point));
  }
  for (const std::string& text : texts) {
    const double expected = std::strtod(text.c_str(), nullptr);
    const double value = leadingNumber(text);
    EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << text << " " << value << " " << expected;
  }
}

TEST(ToSingle, ValuesBeyondTheRangeBecomeInfinity) {
  const float infinity = std::numeric_limits<float>::infinity();
  EXPECT_EQ(toSingle(14.025), 14.025f);
  EXPECT_EQ(toSingle(-3.5), -3.5f);
  EXPECT_EQ(toSingle(3.4e38), 3.4e38f);
  EXPECT_EQ(toSingle(1e39), infinity);
  EXPECT_EQ(toSingle(-9e99), -infinity);
  EXPECT_EQ(toSingle(std::numeric_limits<double>::infinity()), infinity);
  EXPECT_TRUE(std::isnan(toSingle(std::numeric_limits<double>::quiet_NaN())));
}

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  EXPECT_EQ(roundHalfEven(2.5), 2);
  EXPECT_EQ(roundHalfEven(3.5), 4);
  EXPECT_EQ(roundHalfEven(-2.5), -2);
  EXPECT_EQ(roundHalfEven(2.4), 2);
  EXPECT_EQ(roundHalfEven(2.6), 3);
}

TEST(SingleText, ShortestTextThatReadsBack) {
  EXPECT_EQ(singleText(28.5f), "28.5");
  EXPECT_EQ(singleText(24.9f), "24.9");
  EXPECT_EQ(singleText(1.8f), "1.8");
  EXPECT_EQ(singleText(7.0f), "7");
  EXPECT_EQ(singleText(0.0f), "0");
  EXPECT_EQ(singleText(14.025f), "14.025");
}

TEST(NumberText, LeadingBlankForNonNegative) {
  EXPECT_EQ(numberText(25), " 25");
  EXPECT_EQ(numberText(0), " 0");
  EXPECT_EQ(numberText(-3), "-3");
}

TEST(GroupedCount, CountFormat) {
  EXPECT_EQ(groupedCount(1234567, 13), "    1,234,567");
  EXPECT_EQ(groupedCount(0, 13), "            0");
  EXPECT_EQ(groupedCount(999, 13), "          999");
  EXPECT_EQ(groupedCount(1000, 13), "        1,000");
}

TEST(ByteRecord, ReadsPastTheEndAsBlanksOrZeros) {
  std::string bytes = "AB" + le16Bytes(-2) + le32Bytes(123456789) + singleBytes(2.5f);
  ByteRecord r(bytes);
  EXPECT_EQ(r.text(1, 2), "AB");
  EXPECT_EQ(r.le16(3), -2);
  EXPECT_EQ(r.le32(5), 123456789);
  EXPECT_EQ(r.single(9), 2.5f);
  EXPECT_EQ(r.text(13, 4), "    ");
  EXPECT_EQ(r.le32(100), 0);
  EXPECT_EQ(r.byte(0), 0);
  EXPECT_EQ(r.text(0, 3), "   ");
}

TEST(ByteRecord, ARecordOverBytesReadsThemInPlaceAndAnOwnedCopySurvivesItsSource) {
  std::string bytes = "Q1ABC" + le16Bytes(7);
  const ByteRecord over = ByteRecord::over(bytes);
  EXPECT_EQ(over.bytes().data(), bytes.data());
  EXPECT_EQ(over.le16(6), 7);

  ByteRecord kept;
  {
    std::string source = "W9XYZ";  // short enough to live inside the string itself
    ByteRecord owned(source);
    source = "-----";
    ByteRecord copied(owned);
    kept = std::move(owned);
    EXPECT_EQ(copied.text(1, 5), "W9XYZ");
    ByteRecord moved(std::move(copied));
    EXPECT_EQ(moved.text(1, 6), "W9XYZ ");
  }
  EXPECT_EQ(kept.text(1, 5), "W9XYZ");
  EXPECT_EQ(std::string(kept.within(4, 10)), "YZ");
  EXPECT_EQ(kept.within(6, 2), "");
}

TEST(Text, TrimCutPadAndCollapse) {
  EXPECT_EQ(trim("  A B  "), "A B");
  EXPECT_EQ(fitWidth("ABC", 5), "ABC  ");
  EXPECT_EQ(fitWidth("ABCDEF", 3), "ABC");
  EXPECT_EQ(mid("ABCDEF", 3, 2), "CD");
  EXPECT_EQ(mid("ABC", 9, 2), "");
  EXPECT_EQ(field("ABC", 2, 4), "BC  ");
  EXPECT_EQ(collapseBlanks("  A   B  C "), "A B C");
}

// Trailing blanks are found a word at a time: every length up to three words,
// every run of blanks at its end (blanks inside the text too), after a byte of each kind (a zero, a control
// character, one that differs from a blank in one bit, one at or above 0x80),
// trims as a byte-by-byte loop does, in place and as a view alike.
TEST(Text, TrailingBlanksOfEveryRunAfterEveryKindOfByte) {
  for (const char last : {'\0', '\x1f', '!', '\t', '\xa0', '\xff', 'A', '\x60'}) {
    for (size_t n = 0; n <= 24; ++n) {
      for (size_t blanks = 0; blanks <= n; ++blanks) {
        std::string text;
        for (size_t i = 0; i < n - blanks; ++i) text.push_back(i % 3 == 1 ? ' ' : 'x');  // blanks inside stay
        if (!text.empty()) text.back() = last;
        text.append(blanks, ' ');
        size_t expected = text.size();
        while (expected > 0 && text[expected - 1] == ' ') --expected;
        EXPECT_EQ(trimRightView(text).size(), expected) << n << " " << blanks << " " << int(last);
        EXPECT_EQ(trimView(text).size(), expected) << n << " " << blanks << " " << int(last);
        std::string inPlace = text;
        trimRightInPlace(inPlace);
        EXPECT_EQ(inPlace, text.substr(0, expected));
      }
    }
  }
}

}  // namespace
}  // namespace ridu2
