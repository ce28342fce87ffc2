// The Q9BU labelled-log reader (kind 29) through the real record pipeline:
// seven-line blocks built with each value at its place after its label, read
// back from the log files; blocks that are cut short, labels that are missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "suite/errors.h"
#include "tests/kind_samples.h"
#include "tests/reader_test_support.h"

namespace ridu2 {
namespace {

using test::ReaderHarness;
using test::StoredContact;

constexpr int kQ9bu = 29;

// The values of one block as the log prints them after their labels.
struct Block {
  std::string call = "W1QQX", date = "07/04/95", time = "1432", his = " 599", my = " 579",
              frequency = " 14.02500 MHz", emission = " CW", power = " 100", sentQsl = " Y", receivedQsl = " N",
              comment = " NICE QSO";
};

// "CALL SIGN:" and "DATE:" skip one character, "BEGIN TIME:" two; the other
// values follow their colon at once. Widths: DATE 8, BEGIN TIME 4, the RSTs,
// EMISSION and POWER 8, FREQUENCY 15, the QSLs 4; the call and the comment
// run to the end of their lines.
std::vector<std::string> blockLines(const Block& b) {
  return {
      "CONTACT #:    12   DATE: " + fitWidth(b.date, 8) + "   CALL SIGN: " + b.call,
      "BEGIN TIME:  " + fitWidth(b.time, 4) + "   HIS RST:" + fitWidth(b.his, 8) + "MY RST:" + fitWidth(b.my, 8),
      "FREQUENCY:" + fitWidth(b.frequency, 15) + "EMISSION:" + fitWidth(b.emission, 8) + "POWER (WATTS):" +
          fitWidth(b.power, 8),
      "SENT QSL:" + fitWidth(b.sentQsl, 4) + "   RECEIVED QSL:" + fitWidth(b.receivedQsl, 4),
      "QTH: not read, the fifth line is dropped",
      "COMMENT #1:" + b.comment,
      "COMMENT #2: held, not used",
  };
}

std::string blocks(const std::vector<Block>& all) {
  std::vector<std::string> text = {"LOG OF Q1HOME", ""};
  for (const Block& b : all) {
    for (const std::string& l : blockLines(b)) text.push_back(l);
    text.push_back("");
  }
  return test::textFile(text);
}

TEST(Q9buReader, EveryLabelGivesItsSlot) {
  ReaderHarness h;
  auto stored = h.importedContacts(kQ9bu, blocks({Block{}}));
  ASSERT_EQ(stored.size(), 1u);
  expectContact(stored[0], {.call = "W1QQX",
                            .date = "07/04/95",
                            .time = "14:32",
                            .frequency = "14.025",
                            .reportSent = "599",
                            .reportReceived = "579",
                            .qth = "",
                            .qslSent = "Y",
                            .qslReceived = "N",
                            .mode = "CW",
                            .power = "100",
                            .flags = "NICE QSO"});
  EXPECT_EQ(h.control.progressStarts, 1);
}

TEST(Q9buReader, ValuesAndTheirConversions) {
  struct Case {
    const char* what;
    Block block;
    std::string call, date, time, reportSent, frequency, power;
  };
  auto with = [](auto change) {
    Block b;
    change(b);
    return b;
  };
  const Case cases[] = {
      {"a blank inside the call", with([](Block& b) { b.call = "W1QQX P "; }), "W1QQX/P", "07/04/95", "14:32", "599",
       "14.025", "100"},
      {"a call in small letters", with([](Block& b) { b.call = "w1qqx"; }), "W1QQX", "07/04/95", "14:32", "599",
       "14.025", "100"},
      {"a date without its slashes", with([](Block& b) { b.date = "07-04-95"; }), "W1QQX", "", "14:32", "599",
       "14.025", "100"},
      {"a time with blanks", with([](Block& b) { b.time = " 9 5"; }), "W1QQX", "07/04/95", "09:05", "599", "14.025",
       "100"},
      {"an RST of 0", with([](Block& b) { b.his = " 0"; }), "W1QQX", "07/04/95", "14:32", "", "14.025", "100"},
      {"an RST with 0 for a blank", with([](Block& b) { b.his = " 509"; }), "W1QQX", "07/04/95", "14:32", "5 9",
       "14.025", "100"},
      {"a frequency without a point", with([](Block& b) { b.frequency = " 10"; }), "W1QQX", "07/04/95", "14:32",
       "599", "10", "100"},
      {"a frequency of 7.000", with([](Block& b) { b.frequency = " 7.000"; }), "W1QQX", "07/04/95", "14:32", "599",
       "7", "100"},
      {"a frequency of 50.000 MHz", with([](Block& b) { b.frequency = " 50.000 MHz"; }), "W1QQX", "07/04/95",
       "14:32", "599", "50", "100"},
      {"a power with a comma", with([](Block& b) { b.power = " 1,500"; }), "W1QQX", "07/04/95", "14:32", "599",
       "14.025", "1500"},
      {"a power of 0", with([](Block& b) { b.power = " 0"; }), "W1QQX", "07/04/95", "14:32", "599", "14.025", ""},
      {"a power below a watt", with([](Block& b) { b.power = " 0.5"; }), "W1QQX", "07/04/95", "14:32", "599",
       "14.025", ""},
      {"no power", with([](Block& b) { b.power = ""; }), "W1QQX", "07/04/95", "14:32", "599", "14.025", ""},
      {"phone: the report-form step", with([](Block& b) { b.emission = " SSB"; }), "W1QQX", "07/04/95", "14:32",
       "59", "14.025", "100"},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    auto stored = h.importedContacts(kQ9bu, blocks({c.block}));
    ASSERT_EQ(stored.size(), 1u) << c.what;
    expectContact(stored[0],
                  {.call = c.call,
                   .date = c.date,
                   .time = c.time,
                   .frequency = c.frequency,
                   .reportSent = c.reportSent,
                   .power = c.power},
                  c.what);
  }
}

TEST(Q9buReader, MissingLabelsLeaveTheirSlotsEmpty) {
  ReaderHarness h;
  std::vector<std::string> block = blockLines(Block{});
  block[1] = "BEGIN";            // no time, no reports
  block[2] = "FREQUENCY: 7.05";  // no emission, no power
  block[3] = "";
  block[5] = "COMMENTS:";
  auto stored = h.importedContacts(kQ9bu, test::textFile(block));
  ASSERT_EQ(stored.size(), 1u);
  expectContact(stored[0], {.call = "W1QQX",
                            .time = "",
                            .frequency = "7.05",
                            .reportSent = "",
                            .qslSent = "N",
                            .mode = "",
                            .power = "",
                            .flags = ""});
}

TEST(Q9buReader, BlocksStartOnlyAtContactLines) {
  Block second;
  second.call = "Q2ABC";
  // A contact line right before a block takes the block's first six lines as
  // its own: the block's contact line is then its line 2.
  std::vector<std::string> text = {"CONTACT #:    11   CALL SIGN: Q1ONE"};
  for (const std::string& l : blockLines(Block{})) text.push_back(l);
  text.push_back("PAGE 2");
  text.push_back("CALL SIGN: Q9NOT outside a block");
  for (const std::string& l : blockLines(second)) text.push_back(l);
  ReaderHarness h;
  auto stored = h.importedContacts(kQ9bu, test::textFile(text));
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].call, "Q1ONE");
  EXPECT_EQ(stored[0].time, "");       // looked for in the block's contact line
  EXPECT_EQ(stored[0].frequency, "");  // looked for in the block's time line
  EXPECT_EQ(stored[0].flags, "");      // looked for in the block's fifth line
  EXPECT_EQ(stored[1].call, "Q2ABC");
  EXPECT_EQ(stored[1].time, "14:32");
}

// A file that ends inside a block ends the reading cleanly: the block is
// dropped, the contacts before it stay stored.
// The number of the run-time error the import ended in; 0 when it ended in the summary.
int importError(ReaderHarness& h, const std::string& text) {
  try {
    h.import(kQ9bu, text);
  } catch (const RunTimeError& error) {
    h.database->checkpoint();
    return error.number();
  }
  return 0;
}

TEST(Q9buReader, ABlockCutShortByTheEndOfTheFileIsAnInputPastEndErrorAfterWhatWasStored) {
  Block second;
  second.call = "Q2ABC";
  for (size_t kept = 1; kept <= 6; ++kept) {
    std::vector<std::string> text = blockLines(Block{});
    std::vector<std::string> cut = blockLines(second);
    text.insert(text.end(), cut.begin(), cut.begin() + static_cast<long>(kept));
    ReaderHarness h;
    EXPECT_EQ(importError(h, test::textFile(text)), kInputPastEnd) << kept;
    auto stored = h.stored();
    ASSERT_EQ(stored.size(), 1u) << kept;
    EXPECT_EQ(stored[0].call, "W1QQX") << kept;
    EXPECT_TRUE(h.control.rejected.empty()) << kept;
    EXPECT_EQ(h.run.recordsRead, 1) << kept;
  }
  // The next block's first line cut short, without a line end: a block once
  // it holds the whole mark.
  const std::string next = test::textFile(blockLines(second));
  ReaderHarness marked;
  EXPECT_EQ(importError(marked, test::textFile(blockLines(Block{})) + next.substr(0, 10)), kInputPastEnd);
  EXPECT_EQ(marked.stored().size(), 1u);
  ReaderHarness unmarked;
  EXPECT_EQ(importError(unmarked, test::textFile(blockLines(Block{})) + next.substr(0, 9)), 0);
  EXPECT_EQ(unmarked.stored().size(), 1u);
}

TEST(Q9buReader, RejectedDeclinedAndStopped) {
  Block bad, a, b, c;
  bad.call = "Q12";
  a.call = "Q1ABC";
  b.call = "Q2ABC";
  c.call = "Q3ABC";
  ReaderHarness h;
  h.import(kQ9bu, blocks({bad, a}));
  EXPECT_EQ(h.stored().size(), 1u);
  ASSERT_EQ(h.control.rejected.size(), 1u);
  test::expectDeclineAndEscapeToStop(kQ9bu, blocks({a, b, c}));
}

TEST(Q9buReader, BadInputEndsInTheSummaryOrAnInputPastEndError) {
  const std::vector<std::string> files = test::badTextFiles(blocks({Block{}}));
  for (size_t i = 0; i < files.size(); ++i) {
    ReaderHarness h;
    const int error = importError(h, files[i]);
    EXPECT_TRUE(error == 0 || error == kInputPastEnd) << "file " << i << ", error " << error;
    EXPECT_EQ(h.run.recordsRead, h.run.recordsImported + h.run.recordsRejected) << "file " << i;
  }
  // Labels at the very end of their lines.
  ReaderHarness edge;
  edge.import(kQ9bu, test::textFile({std::string(70, ' ') + "CONTACT #:", std::string(69, ' ') + "BEGIN TIME:",
                                     std::string(70, ' ') + "FREQUENCY:", std::string(71, ' ') + "SENT QSL:", "",
                                     std::string(69, ' ') + "COMMENT #1:", ""}));
  EXPECT_EQ(edge.run.recordsRead, 1);
}

TEST(Q9buReader, MissingFileIsARunTimeError) {
  ReaderHarness h;
  EXPECT_THROW(h.importFile(kQ9bu, h.dir / "NONE.LOG"), RunTimeError);
}

// A printed log, for the identify test.
const test::KindSample kSample{kQ9bu, [](const test::SampleContacts& contacts) {
  std::vector<Block> all;
  for (const test::SampleContact& c : contacts) {
    Block b;
    b.call = c.call;
    b.date = c.mmddyy();
    b.time = c.hhmm();
    b.his = std::string(" ") + c.sent;
    b.my = std::string(" ") + c.received;
    b.frequency = " " + c.mhzText(5) + " MHz";
    b.emission = std::string(" ") + c.mode;
    all.push_back(b);
  }
  return blocks(all);
}};

}  // namespace
}  // namespace ridu2
