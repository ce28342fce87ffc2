// The record normaliser (blanks, overrides, code, QSL), the report-form step
// and the band/frequency/mode conversions.
#include <gtest/gtest.h>

#include <limits>

#include "record/normaliser.h"
#include "record/transfer_record.h"
#include "suite/settings.h"

namespace ridu2 {
namespace {

// Table-driven checks of how a contact's fields are put into their stored form, and of the
// conversions between band, frequency and mode. The normaliser tests fill numbered settings texts
// and record slots, pass both through this helper and compare the slots that come back. The helper
// takes its record by value, so the caller's copy keeps the given text and can be compared with
// the result. The report-form step is called directly, because it changes its record in place.
TransferRecord normalised(const Settings& settings, TransferRecord record) {
  normaliseRecord(settings, record);
  return record;
}

TEST(Normaliser, CallLosesEveryBlank) {
  Settings settings;
  struct Case {
    const char* given;
    const char* expected;
  } cases[] = {{"Q1 ABC", "Q1ABC"}, {"  ", ""}, {" K1 A B  ", "K1AB"}, {"", ""}, {"W1AW", "W1AW"}};
  for (const auto& c : cases) {
    TransferRecord record;
    record.call() = c.given;
    EXPECT_EQ(normalised(settings, record).call(), c.expected) << '"' << c.given << '"';
  }
}

TEST(Normaliser, OverridesInTheFourManners) {
  struct Case {
    const char* manner;
    const char* power;  // the reader's text
    const char* expected;
  } cases[] = {
      {"1", "100", "QRP"},      {"2", "", "QRP "},        {"2", "5W", "QRP 5W"}, {"3", "", "QRP"},
      {"3", " 5W  ", "5W QRP"}, {"4", "", "QRP"},         {"4", "5W", "5W"},     {"9", "5W", "QRP"},
      {"", "5W", "QRP"},        {"2.4", "5W", "QRP 5W"},  {"-1", "5W", "QRP"},   {"3.5", "5W", "5W"},
  };
  for (const auto& c : cases) {
    Settings settings;
    settings.text[182] = c.manner;
    settings.text[152] = "QRP";
    TransferRecord record;
    record.power() = c.power;
    EXPECT_EQ(normalised(settings, record).power(), c.expected) << "manner " << c.manner << " power " << c.power;
  }
}

TEST(Normaliser, ModeOverrideAndCallNeverOverridden) {
  Settings settings;
  settings.text[182] = "9";
  settings.text[151] = "SSB";
  settings.text[141] = "XX1XX";  // no slot of its own: the call is never overridden
  TransferRecord record;
  record.call() = "K1ABC";
  record.mode() = "CW";
  TransferRecord out = normalised(settings, record);
  EXPECT_EQ(out.mode(), "SSB");
  EXPECT_EQ(out.call(), "K1ABC");
}

TEST(Normaliser, OverridesGoThroughCodeAndQslFormatting) {
  Settings settings;
  settings.text[153] = "7";
  settings.text[150] = "y";
  // The manner is left empty, which replaces. "7" coming out as "007" shows that overrides are
  // applied before the formatting; the sent slot has no override here and becomes "No" from empty.
  TransferRecord out = normalised(settings, TransferRecord{});
  EXPECT_EQ(out.code(), "007");
  EXPECT_EQ(out.qslReceived(), "Yes");
  EXPECT_EQ(out.qslSent(), "No");
}

TEST(Normaliser, CodeBecomesThreeDigitsOrEmpty) {
  Settings settings;
  struct Case {
    const char* given;
    const char* expected;
  } cases[] = {
      {"7", "007"},    {"1234", "234"}, {"12A", "012"}, {"0", ""},          {"ABC", ""},     {"", ""},
      {"1000", ""},    {"2.5", "002"},  {"3.5", "004"}, {"-5", "0-5"},      {" 42", "042"},
      {"99999999999999999999", "647"},  // held at the largest 32-bit value
  };
  for (const auto& c : cases) {
    TransferRecord record;
    record.code() = c.given;
    EXPECT_EQ(normalised(settings, record).code(), c.expected) << c.given;
  }
}

TEST(Normaliser, QslSlotsBecomeYesOrNo) {
  Settings settings;
  struct Case {
    const char* given;
    // The first character alone decides, in either case, and no blank is skipped before it, so "
    // Y" is "No".
    const char* expected;
  } cases[] = {{"yes", "Yes"}, {"Y", "Yes"}, {"Q", "No"}, {"", "No"}, {" Y", "No"}, {"\xff", "No"}};
  for (const auto& c : cases) {
    TransferRecord record;
    record.qslSent() = c.given;
    record.qslReceived() = c.given;
    TransferRecord out = normalised(settings, record);
    EXPECT_EQ(out.qslSent(), c.expected) << c.given;
    EXPECT_EQ(out.qslReceived(), c.expected) << c.given;
  }
}

TEST(Normaliser, SparesAndStoredNumberUntouched) {
  Settings settings;
  TransferRecord record;
  record[kSpare] = "spare";
  // The length is given because the text starts with zero bytes; without it the string would end
  // at the first and be empty.
  record[kStoredNumber] = std::string("\0\0\x20\x40", 4);
  TransferRecord out = normalised(settings, record);
  EXPECT_EQ(out[kSpare], "spare");
  EXPECT_EQ(out[kStoredNumber], record[kStoredNumber]);
}

TEST(ReportFormStep, PhoneReportsLoseTheThirdNine) {
  struct Case {
    const char* mode;
    const char* report;
    const char* expected;
  } cases[] = {
      {"SSB", "599", "59"},     {"CW", "599", "599"},       {"SSB", "59", "59"}, {"SSB", "59915", "5915"},
      {"SS", "599 A", "59 A"},  {"S", "599", "599"},        {"SSB", "", ""},     {"ssb", "599", "599"},
      {"SSTV", "599", "59"},    {"SSB", "5995", "595"},
  };
  for (const auto& c : cases) {
    TransferRecord record;
    record.mode() = c.mode;
    record.reportSent() = c.report;
    record.reportReceived() = c.report;
    reportFormStep(record);
    EXPECT_EQ(record.reportSent(), c.expected) << c.mode << " " << c.report;
    EXPECT_EQ(record.reportReceived(), c.expected) << c.mode << " " << c.report;
  }
}

TEST(BandToFrequency, TableOfBands) {
  struct Case {
    float band;
    float ssb, other;
  } cases[] = {
      {6, 28.5f, 28.0f},     {10, 28.5f, 28.0f},  {11.99f, 28.5f, 28.0f}, {12, 24.9f, 24.9f}, {15, 21.3f, 21.0f},
      {15.5f, 21.3f, 21.0f}, {16, 18.0f, 18.0f},  {17, 18.0f, 18.0f},     {20, 14.2f, 14.0f}, {30, 10.1f, 10.1f},
      {40, 7.2f, 7.0f},      {80, 3.8f, 3.5f},    {160, 1.9f, 1.8f},      {160.5f, 1.9f, 1.8f}, {161, 0, 0},
      {2000, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bandToFrequency(c.band, "SSB"), c.ssb) << c.band;
    EXPECT_EQ(bandToFrequency(c.band, "CW"), c.other) << c.band;
    EXPECT_EQ(bandToFrequency(c.band, "SSB "), c.other) << c.band;  // only exactly "SSB" is phone
  }
}

TEST(FrequencyToMode, BandEdgesAreCw) {
  struct Case {
    float mhz;
    const char* mode;
  } cases[] = {
      {10.1f, "SSB"}, {7.0f, "CW"},  {1.5f, ""},     {28.0f, "CW"}, {28.5f, "SSB"}, {3.5f, "CW"},
      {3.8f, "SSB"},  {1.8f, "CW"},  {1.85f, "SSB"}, {0, ""},       {-3, ""},       {144.2f, "SSB"},
  };
  for (const auto& c : cases) EXPECT_EQ(frequencyToMode(c.mhz), c.mode) << c.mhz;
  // NaN fails every ordered comparison, so it must not fall through range tests into a mode.
  EXPECT_EQ(frequencyToMode(std::numeric_limits<float>::quiet_NaN()), "");
}

}  // namespace
}  // namespace ridu2
