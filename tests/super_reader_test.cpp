// The SUPER reader (kind 39) through the real record pipeline: twelve heading
// lines, then contact lines built from the columns of the format, the band
// code looked up in the band tables.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "suite/errors.h"
#include "tests/field_table.h"
#include "tests/kind_samples.h"
#include "tests/reader_test_support.h"

namespace ridu2 {
namespace {

using test::ReaderHarness;
using test::StoredContact;

constexpr int kSuper = 39;

// Each entry is a name, the first column counted from 1, and the width: the call fills columns 3
// to 14, so the date starts at 15. Columns 25 and 26 belong to no field, and the last field ends
// at column 39.
constexpr Field kLineFields[] = {
    {"mode", 1, 1},  {"band", 2, 1},       {"call", 3, 12},       {"date", 15, 6},      {"time", 21, 4},
    {"sent", 27, 3}, {"received", 30, 3}, {"exchange 1", 33, 3}, {"exchange 2", 36, 4},
};
constexpr FieldTable kLine{kLineFields};

// The line is asked for at 54 columns, wider than the 39 that the fields cover.
std::string line(const test::FieldPairs& values) { return test::textLine(kLine, values, 54); }

// The date is written day first, so 040795 is 4 July 1995. The defaults form a contact that passes
// the call check when the call does; tests vary only what they are about.
std::string contact(const std::string& call, const std::string& mode = "2", const std::string& band = "3") {
  return line({{"mode", mode}, {"band", band}, {"call", call}, {"date", "040795"}, {"time", "1432"},
               {"sent", "599"}, {"received", "579"}});
}

// Twelve heading lines, the last of them shaped like a contact.
std::string withHeading(const std::vector<std::string>& contacts) {
  // One title, ten numbered lines (2 to 11) and the Q9HEAD contact make twelve. Since Q9HEAD is
  // shaped like a real contact, a reader that skipped only eleven lines would show up as one
  // record too many.
  std::string text = "SUPER CONTEST LOG\r\n";
  for (int i = 2; i <= 11; ++i) text += "heading line " + std::to_string(i) + "\r\n";
  text += contact("Q9HEAD") + "\r\n";
  for (const std::string& c : contacts) text += c + "\r\n";
  return text;
}

TEST(SuperReader, ContactLineGoesToItsSlots) {
  ReaderHarness h;
  auto stored = h.importedContacts(kSuper, withHeading({line({{"mode", "1"},
                                                              {"band", "3"},
                                                              {"call", "DL1ABC"},
                                                              {"date", "040795"},
                                                              {"time", "1432"},
                                                              {"sent", "599"},
                                                              {"received", "579"},
                                                              {"exchange 1", "05"},
                                                              {"exchange 2", "BY"}})}));
  ASSERT_EQ(stored.size(), 1u);
  // The day-first 040795 comes out month first as 07/04/95. The received report takes in both
  // exchange fields: 579, 05 and BY are joined with single blanks. The frequency follows from band
  // code 3 together with mode 1.
  expectContact(stored[0], {.call = "DL1ABC",
                            .date = "07/04/95",
                            .time = "14:32",
                            .frequency = "14.2",
                            .reportSent = "599",
                            .reportReceived = "579 05 BY",
                            .name = "",
                            .mode = "SSB"});
  EXPECT_EQ(h.run.recordsRead, 1);  // the heading is never read as contacts
}

TEST(SuperReader, BandAndModeCodes) {
  struct Case {
    std::string mode, band, expectMode, frequency;
  };
  // Only mode 1 gives SSB; 2, 0, 9 and a blank all give CW. Band codes 1 to 6 each have their own
  // frequency, while 0, 7 and X fall back to the band of code 1: 28.5 for SSB, 28 for CW.
  const Case cases[] = {
      {"1", "1", "SSB", "28.5"}, {"2", "2", "CW", "21"},   {"1", "3", "SSB", "14.2"}, {"0", "4", "CW", "7"},
      {"9", "5", "CW", "3.5"},   {"1", "6", "SSB", "1.9"}, {"2", "0", "CW", "28"},     {"1", "7", "SSB", "28.5"},
      {" ", "X", "CW", "28"},
  };
  for (const Case& c : cases) {
    // A new harness for each case, so that the size of 1 checked below speaks of this contact
    // alone.
    ReaderHarness h;
    auto stored = h.importedContacts(kSuper, withHeading({contact("Q1ABC", c.mode, c.band)}));
    ASSERT_EQ(stored.size(), 1u) << c.mode << c.band;
    EXPECT_EQ(stored[0].mode, c.expectMode) << c.mode << c.band;
    EXPECT_EQ(stored[0].frequency, c.frequency) << c.mode << c.band;
  }
}

TEST(SuperReader, BlanksInTheDateAndTimeBecomeZeros) {
  ReaderHarness h;
  // " 40795" must be read as 040795 and " 9 5" as 0905; the blank inside the time is filled as
  // well as the leading one.
  auto stored =
      h.importedContacts(kSuper, withHeading({line({{"call", "Q1ABC"}, {"date", " 40795"}, {"time", " 9 5"}})}));
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].date, "07/04/95");
  EXPECT_EQ(stored[0].time, "09:05");
}

TEST(SuperReader, ReportsAreFilledToTwelveCharacters) {
  ReaderHarness h;
  // The call Q12 fails the check, so the error report gets the record whole.
  h.import(kSuper, withHeading({line({{"call", "Q12"}, {"sent", "599"}, {"received", "599"}, {"exchange 1", "05"}}),
                                line({{"call", "Q12"}, {"exchange 2", "OH"}})}));
  ASSERT_EQ(h.control.rejected.size(), 2u);
  EXPECT_EQ(h.control.rejected[0].reportSent(), "599         ");
  // Six characters of text and six blanks make the twelve.
  EXPECT_EQ(h.control.rejected[0][kReportReceived], "599 05      ");
  // With no received report the blank that would follow it still stands, so OH begins at the
  // second character.
  EXPECT_EQ(h.control.rejected[1][kReportReceived], " OH         ");
}

TEST(SuperReader, ShortFilesImportNothing) {
  // Every line here is a good contact, yet the first twelve count as heading whatever they hold.
  // The lengths cover an empty file, one that breaks off inside the heading, and one that ends
  // exactly with it.
  for (int lines : {0, 1, 11, 12}) {
    std::string text;
    for (int i = 0; i < lines; ++i) text += contact("Q1ABC") + "\r\n";
    ReaderHarness h;
    h.import(kSuper, text);
    EXPECT_EQ(h.run.recordsRead, 0) << lines;
  }
}

TEST(SuperReader, EveryLineAfterTheHeadingIsAContact) {
  ReaderHarness h;
  // Neither an empty line nor a totals line ends the reading: both are rejected as contacts, and
  // Q2ABC after them is still stored. By the columns, TOTALS has the mode T, the band O and the
  // call TALS.
  h.import(kSuper, withHeading({contact("Q1ABC"), "", "TOTALS", contact("Q2ABC")}));
  EXPECT_EQ(h.stored().size(), 2u);
  EXPECT_EQ(h.control.rejected.size(), 2u);
}

TEST(SuperReader, DeclinedAndStopped) {
  test::expectDeclineAndEscapeToStop(kSuper, withHeading({contact("Q1ABC"), contact("Q2ABC"), contact("Q3ABC")}));
}

TEST(SuperReader, BadInputEndsWithoutACrash) {
  test::expectEveryRecordAccountedFor(kSuper, test::badTextFiles(withHeading({contact("Q1ABC")})));
}

// Unlike an empty file, which quietly imports nothing, a file that isn't there must raise an
// error.
TEST(SuperReader, MissingFileIsARunTimeError) {
  ReaderHarness h;
  EXPECT_THROW(h.importFile(kSuper, h.dir / "NONE.TXT"), RunTimeError);
}

// A contest log listing, its heading and one contact a line, for the identify test.
const test::KindSample kSample{kSuper, [](const test::SampleContacts& contacts) {
  std::vector<std::string> lines;
  for (const test::SampleContact& c : contacts) {
    // The parts are put in reverse order below: 950704 gives 04, 07 and 95, so 040795.
    const std::string date = c.yymmdd();  // written DDMMYY
    // The bands are listed in metres in the order of codes 1 to 6, matching the frequencies of the
    // band test: 10 m is code 1 (28 MHz), 160 m is code 6 (1.9 MHz).
    lines.push_back(line({{"mode", c.cw() ? "2" : "1"},
                          {"band", std::to_string(c.bandCode({10, 15, 20, 40, 80, 160}))},
                          {"call", c.call},
                          {"date", date.substr(4) + date.substr(2, 2) + date.substr(0, 2)},
                          {"time", c.hhmm()},
                          {"sent", c.sent},
                          {"received", c.received}}));
  }
  return withHeading(lines);
}};

}  // namespace
}  // namespace ridu2
