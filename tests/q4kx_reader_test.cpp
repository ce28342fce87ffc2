// The Q4KX reader (kind 7) through the real record pipeline: the US state
// option asked in its dialog (keys from the harness's script), contact lines
// built from the columns of the format, read back from the log files.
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

constexpr int kQ4kx = 7;

// The time ends at 22 and the call starts at 25, so columns 23 and 24 belong to no field and stay
// blank.
constexpr Field kLineFields[] = {
    {"date", 1, 8}, {"band", 9, 4},  {"mode", 13, 5},     {"time", 18, 5},
    {"call", 25, 12}, {"sent", 37, 4}, {"received", 41, 4}, {"state", 45, 4},
};
constexpr FieldTable kLine{kLineFields};

std::string line(const test::FieldPairs& values) { return test::textLine(kLine, values); }

// The defaults make a contact that is stored as it stands. Only the received report and the state
// can be changed besides the call, since those two are what the state option acts on.
std::string contact(const std::string& call, const std::string& received = "599", const std::string& state = "OH") {
  return line({{"date", "07/04/95"}, {"band", "  20"}, {"mode", "CW"}, {"time", "14:32"}, {"call", call},
               {"sent", "599"}, {"received", received}, {"state", state}});
}

// Imports `lines` with `dialogKeys` answering the state option dialog.
std::vector<StoredContact> importQ4kx(ReaderHarness& h, const std::vector<std::string>& lines,
                                      const std::string& dialogKeys = "{Enter}") {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  auto keys = parseKeyScript(dialogKeys);
  // Each key is pushed to the front of the queue, so the script is walked backwards: for
  // "{Up}{Enter}", Enter goes in first and Up ends up ahead of it. They also come before keys
  // already waiting. This has to happen before the import, which asks the dialog.
  for (auto key = keys.rbegin(); key != keys.rend(); ++key) h.keys.pushFront(key->first);
  h.import(kQ4kx, text);
  return h.stored();
}

// The default keys just press Enter, which takes option 3. The state "OH" therefore appears
// neither in the report nor in the QTH. A band of 160 m on CW becomes "1.8".
TEST(Q4kxReader, ContactLineGoesToItsSlots) {
  ReaderHarness h;
  auto stored = importQ4kx(h, {line({{"date", "07/04/95"}, {"band", " 160"}, {"mode", "CW"}, {"time", "14:32"},
                                     {"call", "Q1ABC"}, {"sent", "599"}, {"received", "579"}, {"state", "OH"}})});
  ASSERT_EQ(stored.size(), 1u);
  expectContact(stored[0], {.call = "Q1ABC",
                            .date = "07/04/95",
                            .time = "14:32",
                            .frequency = "1.8",
                            .reportSent = "599",
                            .reportReceived = "579",  // option 3: the state is left out
                            .qth = "",
                            .mode = "CW"});
  // Text 173 holds the option in two characters, set to the right.
  EXPECT_EQ(h.suite.text(173), " 3");
}

TEST(Q4kxReader, TheStateOptionDecidesWhereTheStateGoes) {
  // Option 1 moves "OH" into the QTH and option 2 adds it behind the report, giving "599 OH".
  // Leaving by Esc or Cancel does not stop the import: the contact is stored as under option 3,
  // even after the keys have moved up to another option.
  struct Case {
    const char* what;
    std::string keys;
    std::string option, received, qth;
  };
  // The dialog opens on the preselected option 3; Up moves to the options above.
  const Case cases[] = {
      {"option 1: into the QTH", "{Up}{Up}{Enter}", " 1", "599", "OH"},
      {"option 2: after the received report", "{Up}{Enter}", " 2", "599 OH", ""},
      {"option 3, preselected", "{Enter}", " 3", "599", ""},
      {"the dialog cancelled", "{Esc}", " 3", "599", ""},
      {"Cancel chosen", "{Up}{Up} {Tab}{Tab}{Enter}", " 3", "599", ""},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    auto stored = importQ4kx(h, {contact("Q1ABC")}, c.keys);
    ASSERT_EQ(stored.size(), 1u) << c.what;
    EXPECT_EQ(h.suite.text(173), c.option) << c.what;
    EXPECT_EQ(stored[0].reportReceived, c.received) << c.what;
    EXPECT_EQ(stored[0].qth, c.qth) << c.what;
  }
}

// Option 2 puts a blank between report and state only when both are there. An empty report gives
// "OH" with no blank in front, and an empty state leaves "599" as it was.
TEST(Q4kxReader, AStateAfterAnEmptyReportStandsAlone) {
  ReaderHarness h;
  auto stored = importQ4kx(h, {contact("Q1ABC", "", "OH"), contact("Q2ABC", "599", "")}, "{Up}{Enter}");
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].reportReceived, "OH");
  EXPECT_EQ(stored[1].reportReceived, "599");
}

// The mode decides between two frequencies on one band: 20 m is "14.2" on SSB and "14" on CW. Text
// that is no number counts as 0 and falls to "28", while 200 m, which is no known band, gives "0".
TEST(Q4kxReader, BandsModesAndTheModeFilledToFourCharacters) {
  struct Case {
    std::string band, mode, frequency;
  };
  const Case cases[] = {
      {"  20", "SSB", "14.2"}, {"  20", "CW", "14"}, {" 160", "CW", "1.8"}, {"  15", "SSB", "21.3"},
      {"  40", "SSB", "7.2"},  {"  80", "CW", "3.5"}, {"  12", "SSB", "24.9"}, {"10.5", "SSB", "28.5"},
      {"ABCD", "CW", "28"},    {" 200", "CW", "0"},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    // The call Q12 is there to be rejected. The rejected record still has the mode at its full
    // four characters, "CW" with two blanks, where the test can see it.
    importQ4kx(h, {line({{"date", "07/04/95"}, {"band", c.band}, {"mode", c.mode}, {"call", "Q12"}})});
    ASSERT_EQ(h.control.rejected.size(), 1u) << c.band;
    EXPECT_EQ(h.control.rejected[0].frequency(), c.frequency) << c.band << c.mode;
    EXPECT_EQ(h.control.rejected[0].mode(), fitWidth(c.mode, 4)) << c.band << c.mode;
  }
}

// No line is skipped as a title or as empty. Both are tried as contacts and rejected, so three
// lines make one stored and two rejected.
TEST(Q4kxReader, EveryLineIsAContact) {
  ReaderHarness h;
  auto stored = importQ4kx(h, {"Q4KX CONTEST LOG", "", contact("Q1ABC")});
  EXPECT_EQ(stored.size(), 1u);
  EXPECT_EQ(h.control.rejected.size(), 2u);
}

TEST(Q4kxReader, DeclinedAndStopped) {
  // The dialog takes its default answer: the harness's keys are spent.
  test::expectDeclineAndEscapeToStop(kQ4kx, test::textFile({contact("Q1ABC"), contact("Q2ABC"), contact("Q3ABC")}));
}

TEST(Q4kxReader, BadInputEndsWithoutACrash) {
  test::expectEveryRecordAccountedFor(kQ4kx, test::badTextFiles(contact("Q1ABC")));
}

TEST(Q4kxReader, MissingFileIsARunTimeError) {
  ReaderHarness h;
  // The path names a file that nothing has written, and the error has to come out through the
  // reader to the caller.
  EXPECT_THROW(h.importFile(kQ4kx, h.dir / "NONE.TXT"), RunTimeError);
}

// `ridu2 import` answers the dialog by its default: option 3.
TEST(Q4kxReader, ImportCommandKeepsTheDefaultOption) {
  test::CommandImport run = test::importByCommand(kQ4kx, contact("Q1ABC", "599", "OH") + "\r\n");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  ASSERT_EQ(run.stored.size(), 1u);
  // Together the two checks rule out the other options: option 1 would fill the QTH with "OH", and
  // option 2 would make the report "599 OH".
  EXPECT_EQ(run.stored[0].reportReceived, "599");
  EXPECT_EQ(run.stored[0].qth, "");
}

// A contest log with the received states, for the identify test.
const test::KindSample kSample{kQ4kx, [](const test::SampleContacts& contacts) {
  std::vector<std::string> lines;
  // The band is set to the right of its four columns, as the log prints it. Every line carries the
  // state "OH", which the default option leaves out of the contact.
  for (const test::SampleContact& c : contacts)
    lines.push_back(line({{"date", c.mmddyy()}, {"band", test::rightAligned(c.metresText(), 4)}, {"mode", c.mode},
                          {"time", c.hh_mm()}, {"call", c.call}, {"sent", c.sent}, {"received", c.received},
                          {"state", "OH"}}));
  return test::textFile(lines);
}};

}  // namespace
}  // namespace ridu2
