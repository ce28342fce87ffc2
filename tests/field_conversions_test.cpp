// The field conversions several readers share, each as a table of cases with
// the edge inputs the readers meet: empty, short, odd case, out of range.
#include <gtest/gtest.h>

#include <string>

#include "readers/field_conversions.h"
#include "readers/startup_tables.h"

namespace ridu2 {
namespace {

// The first character decides alone: "true" gives Y just as "T" does, and F and f both give N. A
// letter that is neither form, such as x, comes back as it was, and empty text stays empty.
TEST(FieldConversions, QslLetterFromItsFirstCharacter) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"T", "Y"}, {"true", "Y"}, {"F", "N"}, {"f", "N"}, {"Y", "Y"}, {"x", "x"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(qslFromLetter(c.text), c.expected) << c.text;
}

// The cut falls just before the second slash, so a prefix such as W1/ survives and the /P after it
// goes. With "//" the first slash is all that is left; a call with one slash or none is unchanged.
TEST(FieldConversions, CallLosesWhatFollowsItsSecondSlash) {
  struct Case {
    const char* call;
    const char* expected;
  } cases[] = {
      {"W1/K9QQX/P", "W1/K9QQX"}, {"K9QQX/P", "K9QQX/P"}, {"K9QQX", "K9QQX"}, {"//", "/"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(cutAtSecondSlash(c.call), c.expected) << c.call;
}

// The zone is read as a number and loses its fraction before the range is checked: "1.4" counts as
// 1, while "0.5" counts as 0 and gives no item. Blanks and a leading zero do not reach the item,
// which ends in a blank of its own.
TEST(FieldConversions, CqZoneItemOnlyForZonesOneToForty) {
  struct Case {
    const char* zone;
    const char* expected;
  } cases[] = {
      {"5", "/q5 "}, {"05", "/q5 "}, {" 40 ", "/q40 "}, {"1.4", "/q1 "}, {"0.5", ""},
      {"41", ""},    {"0", ""},      {"", ""},          {"XX", ""},     {"-3", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(cqZoneItem(c.zone), c.expected) << c.zone;
}

// The mode matters within a band: 20 metres gives 14.2 for SSB but 14 for CW. Lengths between
// bands still find one, as 19.5 gives 18, and anything from 161 up gives "0", even 1e99, which no
// integer type can hold.
TEST(FieldConversions, BandInMetresBecomesTheBandsFrequency) {
  struct Case {
    double metres;
    const char* mode;
    const char* expected;
  } cases[] = {
      {20, "SSB", "14.2"}, {20, "CW", "14"},   {160, "CW", "1.8"}, {160, "SSB", "1.9"},
      {80, "SSB", "3.8"},  {10, "CW", "28"},   {19.5, "CW", "18"}, {0, "SSB", "28.5"},
      {161, "CW", "0"},    {1e99, "CW", "0"},  {40, "ssb", "7"},
  };
  for (const auto& c : cases) EXPECT_EQ(bandFrequencyText(c.metres, c.mode), c.expected) << c.metres << " " << c.mode;
}

// The form picks the one spelling that matches, so "JAN" fails as in the table and "Jun" fails in
// capitals. Only the whole three letters count: "Ja" and "Janu" both give 0.
TEST(FieldConversions, MonthNameGivesItsNumberOrZero) {
  const StartupTables tables = makeStartupTables();
  struct Case {
    const char* name;
    MonthName form;
    int expected;
  } cases[] = {
      {"Jan", MonthName::asInTable, 1},  {"Dec", MonthName::asInTable, 12}, {"JAN", MonthName::asInTable, 0},
      {"jun", MonthName::asInTable, 0},  {"JUN", MonthName::inCapitals, 6}, {"Jun", MonthName::inCapitals, 0},
      {"", MonthName::asInTable, 0},     {"Ja", MonthName::inCapitals, 0},  {"Janu", MonthName::asInTable, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(monthOfName(tables, c.name, c.form), c.expected) << c.name;
}

// Two blanks, a comma or a hyphen end the name and are dropped. Without a break in the first
// twelve characters the name is cut there, so the X of MAXIMILIANUSX moves to the QTH, and a blank
// right after the cut is dropped. The QTH itself is cut at 20 characters, which turns NAME into
// NAM.
TEST(FieldConversions, NameAndQthSplitAtTheFirstBreakOrAtTwelve) {
  struct Case {
    const char* text;
    const char* name;
    const char* qth;
  } cases[] = {
      {"JOHN  BOSTON MA", "JOHN", "BOSTON MA"},
      {"ANN,DENVER", "ANN", "DENVER"},
      {"BOB-A VERY LONG TOWN NAME HERE", "BOB", "A VERY LONG TOWN NAM"},
      {"MAXIMILIANUSX TOWN", "MAXIMILIANUS", "X TOWN"},
      {"ABCDEFGHIJKL MORE", "ABCDEFGHIJKL", "MORE"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    const NameAndQth split = splitNameAndQth(c.text);
    EXPECT_EQ(split.name, c.name) << c.text;
    EXPECT_EQ(split.qth, c.qth) << c.text;
  }
}

}  // namespace
}  // namespace ridu2
