// The date and time forms of foreign logs brought to MM/DD/YY and HH:MM:
// every form with its short, empty and odd inputs, which must give blanks or
// zeros and never throw.
#include <gtest/gtest.h>

#include <string>

#include "readers/date_forms.h"

namespace ridu2 {
namespace {

struct Case {
  const char* text;
  const char* expected;
};

using Form = std::string (*)(std::string_view);

void expectForm(Form form, std::initializer_list<Case> cases) {
  for (const Case& c : cases) EXPECT_EQ(form(c.text), c.expected) << '"' << c.text << '"';
}

TEST(DateForms, DigitsAndSeparatedDatesBecomeMonthDayYear) {
  expectForm(dateFromDigitsYyyymmdd, {{"19950704", "07/04/95"}, {"199507", "07//95"}, {"", "//"}});
  expectForm(dateFromDigitsYymmdd, {{"950704", "07/04/95"}, {"95", "//95"}, {"", "//"}});
  expectForm(dateFromSeparatedYyMmDd, {{"95-07-04", "07/04/95"}, {"95/07/04", "07/04/95"}, {"95-07", "07//95"}});
  expectForm(dateFromSeparatedMmDdYyyy, {{"07-04-1995", "07/04/95"}, {"07/04/95", "07/04/"}, {"", "//"}});
}

TEST(DateForms, RightAlignedDigitsFillWithZerosAndKeepTheLast) {
  struct WidthCase {
    const char* part;
    size_t width;
    const char* expected;
  } cases[] = {
      {"5", 2, "05"}, {"21", 2, "21"}, {"1995", 2, "95"}, {"", 2, "00"}, {"-5", 2, "-5"}, {"93", 4, "0093"},
  };
  for (const auto& c : cases) EXPECT_EQ(rightAlignedDigits(c.part, c.width), c.expected) << c.part;
}

TEST(TimeForms, HhmmAsWritten) {
  expectForm(timeFromHhmm, {{"1432", "14:32"}, {"0905", "09:05"}, {"14", "14:"}, {"", ":"}, {" 9 5", " 9: 5"}});
}

TEST(TimeForms, BlanksStandForZeros) {
  expectForm(timeFromBlankedHhmm, {
                                      {" 905", "09:05"},
                                      {" 5 7", "05:07"},
                                      {"9 5 ", "90:50"},
                                      {"    ", "00:00"},
                                      {"1432", "14:32"},
                                      {"", ":"},
                                  });
}

// Padding on the left keeps the first four of a longer time; an empty one is blanks.
TEST(TimeForms, UnpaddedHhmmKeepsTheFirstFour) {
  expectForm(timeFromUnpaddedHhmm, {
                                       {"5", "00:05"},
                                       {"932", "09:32"},
                                       {"1432", "14:32"},
                                       {"12345", "12:34"},
                                       {"", "  :  "},
                                   });
}

// The same padding, but the last four of a longer time count and empty is 00:00.
TEST(TimeForms, RightAlignedHhmmKeepsTheLastFour) {
  expectForm(timeFromRightAlignedHhmm, {
                                           {"5", "00:05"},
                                           {"915", "09:15"},
                                           {"1432", "14:32"},
                                           {"12345", "23:45"},
                                           {"", "00:00"},
                                       });
}

TEST(TimeForms, HhmmNumberDropsItsFractionAndOutOfRangeIsMidnight) {
  expectForm(timeFromHhmmNumber, {
                                     {"5", "00:05"},
                                     {" 930", "09:30"},
                                     {"2359", "23:59"},
                                     {"2400", "00:00"},
                                     {"1432.9", "14:32"},
                                     {"-5", "00:00"},
                                     {"XYZ", "00:00"},
                                     {"", "00:00"},
                                     {"1e99", "00:00"},
                                 });
}

}  // namespace
}  // namespace ridu2
