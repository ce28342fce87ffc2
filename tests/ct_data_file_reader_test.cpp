// The CT data-file reader (source kinds 5 and 6) through the real record
// pipeline: files built from the header and record layouts, contacts read back
// from the log files; the contest rules, the county option and hour warning
// dialogs answered by keys, the end of the data and damaged files.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <functional>
#include <string>
#include <vector>

#include "suite/bytes.h"
#include "tests/block_fixture.h"
#include "tests/field_table.h"
#include "tests/kind_samples.h"
#include "tests/reader_test_support.h"

namespace ridu2 {
namespace {

using test::FieldValues;
using test::ReaderHarness;
using test::StoredContact;

// The source kind fixes where the records start: 8 blocks of header for kind 5 and 32 for kind 6.
// The version text in the header does not decide it, since some tests below import kind 6 with the
// default text 8.54.
constexpr int kVersion8 = 5, kVersion9 = 6;

// The contact record, 50 bytes, as the format describes it.
constexpr Field kRecordFields[] = {
    {"callsign", 1, 16},    {"exchange", 17, 5}, {"band", 25, 1},     {"mode", 26, 1},
    {"selector", 27, 1},    {"number", 29, 2},   {"class", 30, 1},    {"transmitters", 33, 1},
    {"class2", 34, 1},      {"frequency1", 35, 4}, {"frequency2", 39, 4}, {"stamp", 43, 4},
    {"check", 47, 1},
};
// Positions count from 1. Byte 30 belongs to two entries: it is the high byte of "number" and also
// "class", so a record that sets both depends on how the two values are laid over each other.
// Bytes 22-24, 28, 31-32 and 48-50 have no entry and stay zero in records built by contact().
constexpr FieldTable kRecord{kRecordFields};
constexpr size_t kRecordLength = 50;
// Eight hours in seconds. The stored time is the stamp less this value, so a wanted time has to
// have it added: the stamp 28,800 is read as 00:00 on 1 January 1970, and the stamp 0 as 16:00 on
// the day before.
constexpr int32_t kOffset = 28800;  // the stamps count from 08:00

// Keeps the low byte only, so codes up to 255 can be written even where char is signed.
std::string u8(int v) { return std::string(1, static_cast<char>(v)); }
std::string i16(int16_t v) { return le16Bytes(v); }
std::string i32(int32_t v) { return le32Bytes(v); }

// 1 July 1995, 14:32 as the file counts it.
const int32_t kJuly1995 = 804556800 + 14 * 3600 + 32 * 60 + kOffset;

// A record of zero bytes with the call Q1ABC, the stamp of 1 July 1995 and `values`.
std::string contact(FieldValues values) {
  // The defaults are laid down first and `values` over them, so a test names only what differs,
  // and an empty list gives a record that is accepted. The default callsign matters: without one
  // the reader would take the record for the end of the data.
  return test::withValues(
      kRecord, kRecord.build({{"callsign", "Q1ABC"}, {"stamp", i32(kJuly1995)}}, kRecordLength, '\0'), values);
}

// The header (8 blocks in version 8, 32 in version 9) with the version text at
// bytes 33-44 and the contest code at byte 1 of block 3, then the records.
std::string ctFile(int contest, const std::vector<std::string>& records, int kind = kVersion8,
                   const std::string& version = "8.54") {
  // The header is filled to its full length first and then overwritten in place, so the first
  // record lands right behind it: at offset 1,024 for version 8 with blocks of 128 bytes. A
  // version text longer than 12 bytes would run past its field.
  std::string file((kind == kVersion8 ? 8 : 32) * test::kBlock, '\0');
  file.replace(32, version.size(), version);
  // Offset 256 is the first byte of the third 128-byte block. Codes above 127 keep their bit
  // pattern through the cast.
  file[256] = static_cast<char>(contest);
  for (const std::string& r : records) file += r;
  return file;
}

TEST(CtDataFileReader, ReadsTheContactFieldsAndShowsTheHeader) {
  ReaderHarness h;
  // Has to come before the import: the header lines stand on the screen only while the reader
  // runs, so rows 4 and 5 must be kept at the confirmation to be compared afterwards.
  h.keepRowsAtConfirm();
  auto stored = h.importedContacts(
      kVersion8,
      ctFile(0, {contact({{"callsign", "dl1abc"}, {"exchange", "14"}, {"band", u8(3)}, {"number", i16(579)}})}));
  // Stops the test before stored[0] is touched if nothing was stored. The record leaves the mode
  // byte at zero, which is read as CW and so gives the sent report 599; the small letters of the
  // call come back as capitals.
  ASSERT_EQ(stored.size(), 1u);
  expectContact(stored[0], {.call = "DL1ABC",
                            .date = "07/01/95",
                            .time = "14:32",
                            .frequency = "7",  // band-table entry 33, 40 m, on CW
                            .reportSent = "599",
                            .reportReceived = "579 14",
                            .qth = "",
                            .mode = "CW",
                            .flags = ""});
  // The 25 characters are the 13 of "Q7ZT Version " and the 12 of the version field. The four
  // characters of 8.54 are followed by eight zero bytes, which have to show as blanks.
  EXPECT_EQ(h.rowAtConfirm(4).substr(28, 25), "Q7ZT Version 8.54        ");
  EXPECT_EQ(h.rowAtConfirm(5).substr(28, 22), "Contest: CQ World Wide");
  // The header lines are blanked when the reader ends.
  EXPECT_EQ(h.suite.screen.rowText(4).substr(28, 32), std::string(32, ' '));
  EXPECT_EQ(h.suite.screen.rowText(5).substr(28, 32), std::string(32, ' '));
  // Reading past the last record gives zero bytes and so a blank callsign, which ends the data
  // without being counted.
  EXPECT_EQ(h.run.recordsRead, 1);
  EXPECT_EQ(h.control.progressStarts, 1);
}

TEST(CtDataFileReader, ContestCodesWithoutANameShowNoContestLine) {
  // 200 and 255 would turn negative if the code were read through a signed char, so they also
  // check that it is taken as an unsigned byte before a name is looked up.
  for (int code : {15, 16, 200, 255}) {
    ReaderHarness h;
    h.keepRowsAtConfirm();
    auto stored = h.importedContacts(
        kVersion8, ctFile(code, {contact({{"exchange", "ORG"}, {"band", u8(4)}, {"number", i16(5)}})}));
    ASSERT_EQ(stored.size(), 1u) << code;
    EXPECT_EQ(h.rowAtConfirm(5).find("Contest:"), std::string::npos) << code;
    // The general rules only.
    EXPECT_EQ(stored[0].reportReceived, "5 ORG") << code;
    // Band code 4 is 14 MHz under the general rules; contest 11 reads the same code as 10.1, so
    // this also shows that an unknown contest does not borrow another band table.
    EXPECT_EQ(stored[0].frequency, "14") << code;
    EXPECT_EQ(stored[0].qth, "") << code;
  }
}

TEST(CtDataFileReader, CallsignsAndTheEndOfTheData) {
  struct Case {
    const char* what;
    std::string field;  // the 16 bytes of the callsign field
    std::string call;   // stored; "" when the data end there
  };
  // Leading blanks are skipped and the call stops at the next blank or zero byte, so "Q1AB Q"
  // gives Q1AB. Only a field without any call ends the data.
  const Case cases[] = {
      {"zero bytes after the call", "Q1AB" + std::string(12, '\0'), "Q1AB"},
      {"a second word after a blank", "Q1AB Q" + std::string(10, ' '), "Q1AB"},
      {"leading blanks", "   Q1AB" + std::string(9, ' '), "Q1AB"},
      {"sixteen zero bytes", std::string(16, '\0'), ""},
      {"sixteen blanks", std::string(16, ' '), ""},
  };
  // The record under test stands between two good ones. The third shows whether the reader went
  // on: it is stored after a readable call and must stay unread after an empty one.
  for (const Case& c : cases) {
    ReaderHarness h;
    auto stored =
        h.importedContacts(kVersion8, ctFile(0, {contact({{"callsign", "Q2ABC"}}), contact({{"callsign", c.field}}),
                                                 contact({{"callsign", "Q3ABC"}})}));
    if (c.call.empty()) {
      ASSERT_EQ(stored.size(), 1u) << c.what;  // the data ended at the second record
      // The record that ends the data is not counted, so one contact means a count of 1, not 2.
      EXPECT_EQ(h.run.recordsRead, 1) << c.what;
    } else {
      ASSERT_EQ(stored.size(), 3u) << c.what;
      EXPECT_EQ(stored[1].call, c.call) << c.what;
    }
  }
}

TEST(CtDataFileReader, ModesFrequenciesAndTimeStamps) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> values;
    // An empty date or time means that the row does not check it; the other columns are compared
    // as they stand.
    std::string frequency, mode, reportSent, date, time;
  };
  // The selector picks frequency 1 or 2, given in Hz and cut to whole kHz: 7,012,345 becomes 7.012
  // and 999 becomes 0, where rounding would give 0.001. With selector 0 the band code decides, and
  // the mode picks the spot in the band. The lowest stamp less 28,800 is -2,147,512,448, which
  // does not fit in 32 bits, so the subtraction needs a wider type; it falls in 1901, shown as
  // year 01. Seconds are dropped: 45,296 is 12:34:56 and is stored as 12:34.
  const Case cases[] = {
      {"frequency 1", {{"selector", u8(1)}, {"frequency1", i32(7012345)}}, "7.012", "CW", "599", "07/01/95", "14:32"},
      {"frequency 2", {{"selector", u8(2)}, {"frequency2", i32(14025300)}}, "14.025", "CW", "599", "", ""},
      {"1,296 MHz keeps every digit", {{"selector", u8(1)}, {"frequency1", i32(1296200000)}}, "1296.2", "CW", "599",
       "", ""},
      {"a frequency below 1 kHz", {{"selector", u8(1)}, {"frequency1", i32(999)}}, "0", "CW", "599", "", ""},
      {"a negative frequency", {{"selector", u8(2)}, {"frequency2", i32(-14025300)}}, "0", "CW", "599", "", ""},
      {"SSB on band code 1", {{"mode", u8(2)}, {"band", u8(1)}}, "1.9", "SSB", "59", "", ""},
      {"RTTY goes to the band as CW", {{"mode", u8(3)}, {"band", u8(5)}}, "21", "RTTY", "599", "", ""},
      {"another mode code is CW", {{"mode", u8(7)}, {"band", u8(6)}}, "28", "CW", "599", "", ""},
      {"band code 0", {{"band", u8(0)}}, "0", "CW", "599", "", ""},
      {"band code 7 is outside the table", {{"band", u8(7)}}, "0", "CW", "599", "", ""},
      {"band code 255", {{"band", u8(255)}}, "0", "CW", "599", "", ""},
      {"the stamp 28,800", {{"stamp", i32(28800)}}, "0", "CW", "599", "01/01/70", "00:00"},
      {"the stamp 0 lies before", {{"stamp", i32(0)}}, "0", "CW", "599", "12/31/69", "16:00"},
      {"1 January 1996", {{"stamp", i32(820454400 + kOffset)}}, "0", "CW", "599", "01/01/96", "00:00"},
      {"29 February 1996", {{"stamp", i32(825552000 + 45296 + kOffset)}}, "0", "CW", "599", "02/29/96", "12:34"},
      {"29 February 2000", {{"stamp", i32(951782400 + kOffset)}}, "0", "CW", "599", "02/29/00", "00:00"},
      {"1 March 2000", {{"stamp", i32(951868800 + kOffset)}}, "0", "CW", "599", "03/01/00", "00:00"},
      {"the lowest stamp", {{"stamp", i32(std::numeric_limits<int32_t>::min())}}, "0", "CW", "599", "12/13/01",
       "12:45"},
      {"the highest stamp", {{"stamp", i32(std::numeric_limits<int32_t>::max())}}, "0", "CW", "599", "01/18/38",
       "19:14"},
  };
  // The rows share one file, as none of them needs its own header. This also shows that a
  // frequency or mode of one record does not stay behind for the next.
  std::vector<std::string> records;
  for (const Case& c : cases) {
    records.push_back(test::withValues(kRecord, contact({}), c.values));
  }
  ReaderHarness h;
  auto stored = h.importedContacts(kVersion8, ctFile(0, records));
  // stored[i] is compared with cases[i], which holds only if no record was dropped. The records
  // share the call Q1ABC, so contacts with a repeated call have to be kept too.
  ASSERT_EQ(stored.size(), std::size(cases));
  for (size_t i = 0; i < stored.size(); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(stored[i].frequency, c.frequency) << c.what;
    EXPECT_EQ(stored[i].mode, c.mode) << c.what;
    EXPECT_EQ(stored[i].reportSent, c.reportSent) << c.what;
    if (!c.date.empty()) {
      EXPECT_EQ(stored[i].date, c.date) << c.what;
    }
    if (!c.time.empty()) {
      EXPECT_EQ(stored[i].time, c.time) << c.what;
    }
  }
}

TEST(CtDataFileReader, ContestRules) {
  struct Case {
    const char* what;
    int contest;
    std::vector<std::pair<std::string, std::string>> values;
    // An empty string is an exact expectation here: it says that the field must stay empty.
    std::string frequency, reportReceived, qth, flags;
  };
  // Contests reuse the same bytes. In Sweepstakes the selector gives the precedence letter: 4 is
  // A, 64 is B, 0 is Q, and 9 gives none, so the report shrinks to "599 7 1". Band codes depend on
  // the contest: 5 is 21 MHz under the general rules and 18 in Field Day, and 9 is 50 in Field Day
  // but 28 for the DXpedition. ARRL 10 ignores band code and frequency: 28,450,000 Hz on SSB is
  // stored as 28.5. A VHF grid needs two capitals and two digits and is cut to four characters, so
  // FN42X gives /gFN42 and fn42 gives no flag.
  const Case cases[] = {
      {"CQ 160: the exchange is the QTH", 1, {{"exchange", "OH"}, {"number", i16(599)}, {"band", u8(1)}}, "1.8",
       "599 OH", "OH", ""},
      {"ARRL DX, DX side: the same", 4, {{"exchange", "100"}, {"number", i16(599)}}, "0", "599 100", "100", ""},
      {"ARRL DX, W/VE side: nothing more", 3, {{"exchange", "100"}, {"number", i16(599)}}, "0", "599 100", "", ""},
      {"ARRL 10 on SSB", 5, {{"mode", u8(2)}, {"selector", u8(1)}, {"frequency1", i32(28450000)}}, "28.5", "0", "",
       ""},
      {"ARRL 10 on CW", 5, {{"band", u8(1)}}, "28", "0", "", ""},
      {"Sweepstakes, precedence A", 7,
       {{"exchange", "ORG"}, {"number", i16(123)}, {"selector", u8(4)}, {"check", u8(72)}}, "0", "599 123 A 72",
       "ORG", ""},
      {"Sweepstakes, precedence Q, on SSB", 7,
       {{"exchange", "EMA"}, {"number", i16(5)}, {"mode", u8(2)}, {"check", u8(99)}, {"band", u8(4)}}, "14.2",
       "59 5 Q 99", "EMA", ""},
      {"Sweepstakes, precedence B", 7, {{"number", i16(7)}, {"selector", u8(64)}, {"check", u8(0)}}, "0", "599 7 B 0",
       "", ""},
      {"Sweepstakes, another precedence", 7, {{"number", i16(7)}, {"selector", u8(9)}, {"check", u8(1)}}, "0",
       "599 7 1", "", ""},
      {"VHF: a grid", 8, {{"exchange", "FN42X"}, {"band", u8(2)}}, "144", "0 FN42X", "", "/gFN42"},
      {"VHF: a grid in small letters", 8, {{"exchange", "fn42"}, {"band", u8(6)}}, "1.2G", "0 fn42", "", ""},
      {"VHF: three characters", 8, {{"exchange", "FN4"}, {"band", u8(11)}}, "24G", "0 FN4", "", ""},
      {"VHF: band code 12 has no name", 8, {{"band", u8(12)}}, "", "0", "", ""},
      {"Field Day: count and class", 9,
       {{"exchange", "WMA"}, {"mode", u8(2)}, {"number", i16(0)}, {"transmitters", u8(3)}, {"class", "A"},
        {"band", u8(12)}},
       "0", "59 3A", "WMA", "Satelite QSO"},
      {"Field Day: the class in its second place", 9,
       {{"exchange", "ENY"}, {"transmitters", u8(1)}, {"class2", "D"}, {"band", u8(5)}}, "18", "599 1D", "ENY", ""},
      {"Field Day: novice band", 9, {{"band", u8(11)}}, "0", "599 0", "", "Novice QSO"},
      {"Field Day: packet band", 9, {{"band", u8(13)}}, "0", "599 0", "", "Packet QSO"},
      {"Field Day: 10 m", 9, {{"band", u8(8)}}, "28", "599 0", "", ""},
      {"Field Day: 6 m", 9, {{"band", u8(9)}}, "50", "599 0", "", ""},
      {"Field Day: 6 m on SSB", 9, {{"band", u8(9)}, {"mode", u8(2)}}, "50", "59 0", "", ""},
      {"Field Day: 2 m", 9, {{"band", u8(10)}}, "144", "599 0", "", ""},
      {"DXpedition: the number alone", 11, {{"exchange", "XX"}, {"number", i16(-5)}, {"band", u8(4)}}, "10.1", "-5",
       "", ""},
      {"DXpedition: band code 9", 11, {{"band", u8(9)}}, "28", "0", "", ""},
  };
  for (const Case& c : cases) {
    // The contest code sits in the header, one for the whole file, so each row needs an import of
    // its own.
    ReaderHarness h;
    const std::string r = test::withValues(kRecord, contact({}), c.values);
    auto stored = h.importedContacts(kVersion8, ctFile(c.contest, {r}));
    ASSERT_EQ(stored.size(), 1u) << c.what;
    EXPECT_EQ(stored[0].frequency, c.frequency) << c.what;
    EXPECT_EQ(stored[0].reportReceived, c.reportReceived) << c.what;
    EXPECT_EQ(stored[0].qth, c.qth) << c.what;
    EXPECT_EQ(stored[0].flags, c.flags) << c.what;
  }
}

TEST(CtDataFileReader, CaliforniaQsoPartyAsksWhereTheCountyGoes) {
  struct Case {
    const char* keys;
    std::string qthOfScla, flagsOfScla, qthOfSf;
  };
  // The keys move down from option 1, so two {Down} reach the third option. The word County is
  // added to the four-letter SCLA but not to SF. Option 2 moves the county from the QTH to the
  // flags, and option 4 stores it in neither.
  const Case cases[] = {
      {"", "SCLA County", "", "SF"},  // the preselected option
      {"{Down}{Enter}", "", "SCLA County", ""},
      {"{Down}{Down}{Enter}", "SCLA", "", "SF"},
      {"{Down}{Down}{Down}{Enter}", "", "", ""},
      {"{Esc}", "SCLA County", "", "SF"},  // a cancelled dialog leaves option 1
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    // The script has to be in place before the import starts, since the dialog opens while the
    // file is being read.
    h.keys = ScriptedKeyboard(c.keys);
    auto stored =
        h.importedContacts(kVersion8, ctFile(12, {contact({{"exchange", "SCLA"}}), contact({{"exchange", "SF"}})}));
    ASSERT_EQ(stored.size(), 2u) << c.keys;
    EXPECT_EQ(stored[0].qth, c.qthOfScla) << c.keys;
    EXPECT_EQ(stored[0].flags, c.flagsOfScla) << c.keys;
    // The second contact shows that one answer serves the whole file: after {Down}{Enter} its QTH
    // is empty, while a fresh question with no keys left would fall back to option 1 and store SF.
    EXPECT_EQ(stored[1].qth, c.qthOfSf) << c.keys;
    // No key may be left over; a leftover key would mean that the dialog closed early or did not
    // open.
    EXPECT_TRUE(h.keys.spent()) << c.keys;
  }
}

// Records the screen at the first wait for a key, then gives the script's keys.
class WatchingKeyboard : public Keyboard {
 public:
  // The screen is held by reference, so it must outlive this keyboard; the tests take it from a
  // harness declared before it.
  WatchingKeyboard(Screen& screen, std::string_view script) : screen_(screen), keys_(script) {}
  std::string waitKey() override {
    // An empty string serves as the mark for "not recorded yet". Each row adds at least a line
    // break, so the string is filled after the first wait even if the screen is blank, and later
    // waits leave it alone.
    if (firstScreen.empty())
      for (int row = 1; row <= Screen::kRows; ++row) firstScreen += screen_.rowText(row) + "\n";
    ++waits;
    return keys_.waitKey();
  }
  // Polling neither records the screen nor counts as a wait. The reader's look for Escape between
  // contacts can therefore not disturb `waits`, which the version 8 test expects to be 0.
  std::optional<std::string> pollKey() override { return keys_.pollKey(); }
  std::string firstScreen;
  int waits = 0;

 private:
  Screen& screen_;
  ScriptedKeyboard keys_;
};

TEST(CtDataFileReader, Version9AsksOnceOnTheFirstAcceptedContactWhetherToShiftTheHours) {
  struct Case {
    const char* keys;
    const char* time;  // of every contact from the first accepted one on
  };
  // The list opens on the entry that changes nothing, with later hours below it and earlier ones
  // above, one hour a step: four {Down} turn 14:32 into 18:32 and four {Up} into 10:32. Cancel
  // drops a choice already moved to, so the {Down} before {Tab}{Tab} has no effect.
  const Case cases[] = {
      {"", "14:32"},                         // "Leave the time alone" is preselected
      {"{Down}{Down}{Enter}", "16:32"},      // "Add 2 hours"
      {"{Up}{Up}{Up}{Up}{Enter}", "10:32"},  // "Subtract 4 hours"
      {"{Down}{Down}{Down}{Down}{Enter}", "18:32"},
      {"{Esc}", "14:32"},
      {"{Down}{Tab}{Tab}{Enter}", "14:32"},  // Cancel
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    // Declared inside the loop so that each case starts with an empty firstScreen. It must stay
    // alive until the import returns, because the harness is given only its address.
    WatchingKeyboard keys(h.suite.screen, c.keys);
    h.suite.keyboard = &keys;
    auto stored = h.importedContacts(
        kVersion9,
        ctFile(0, {contact({{"callsign", "Q12"}}), contact({{"callsign", "Q1ABC"}}), contact({{"callsign", "Q2ABC"}})},
               kVersion9, "9.27"));
    // Of the three records Q12 is refused, which leaves two. It comes first on purpose: the
    // question must wait for a contact that is accepted, not for the first record.
    ASSERT_EQ(stored.size(), 2u) << c.keys;
    // The contact rejected before the first accepted one keeps its time.
    ASSERT_EQ(h.control.rejected.size(), 1u) << c.keys;
    EXPECT_EQ(h.control.rejected[0].time(), "14:32") << c.keys;
    EXPECT_EQ(stored[0].call, "Q1ABC") << c.keys;
    EXPECT_EQ(stored[0].time, c.time) << c.keys;
    // Only the first accepted contact brought up the dialog, so the shift has to be kept for the
    // second one; it is not asked for again.
    EXPECT_EQ(stored[1].time, c.time) << c.keys;
    // The first accepted contact is parsed again after the answer, yet it must not be confirmed a
    // second time.
    EXPECT_EQ(h.control.confirmations, 1) << c.keys;
    // The first accepted contact was on the record form under the warning.
    EXPECT_NE(keys.firstScreen.find("WARNING"), std::string::npos) << c.keys;
    EXPECT_NE(keys.firstScreen.find("Q1ABC"), std::string::npos) << c.keys;
    EXPECT_NE(keys.firstScreen.find("Q7ZT Version 9.2"), std::string::npos) << c.keys;
  }
}

// The hour warning parses the first accepted contact again; its call is still
// stored in capitals, in the log record as in the index row.
TEST(CtDataFileReader, TheContactParsedAgainAfterTheHourWarningKeepsItsCallInCapitals) {
  ReaderHarness h;
  auto stored = h.importedContacts(
      kVersion9, ctFile(0, {contact({{"callsign", "q1abc"}}), contact({{"callsign", "q2abc"}})}, kVersion9));
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].call, "Q1ABC");
  EXPECT_EQ(stored[1].call, "Q2ABC");
  // The index row is written separately from the log record, so capitals in one do not prove
  // capitals in the other. Its text is padded and has to be trimmed before the comparison.
  const auto rows = test::indexRows(h.dataDir() / "LOGINDEX.INX");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(trimRight(rows[0].alpha), "Q1ABC");
}

TEST(CtDataFileReader, AnHourShiftCarriesIntoTheNextDay) {
  ReaderHarness h;
  h.keys = ScriptedKeyboard("{Down}{Down}{Down}{Down}{Enter}");  // "Add 4 hours"
  const int32_t lateEvening = kJuly1995 + 8 * 3600 + 30 * 60;     // 23:02
  // The first contact is there to bring up the dialog; the second then takes the shift without a
  // question. 23:02 plus four hours is 03:02, and the date has to move on with it, so the hours
  // cannot simply be added to the finished time text.
  auto stored =
      h.importedContacts(kVersion9, ctFile(0, {contact({}), contact({{"stamp", i32(lateEvening)}})}, kVersion9));
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].time, "18:32");
  EXPECT_EQ(stored[1].date, "07/02/95");
  EXPECT_EQ(stored[1].time, "03:02");
}

TEST(CtDataFileReader, Version8NeverAsksAndReadsFromBlock9) {
  // The empty script would let a dialog pass unnoticed, as its preselected entry changes nothing.
  // Only the count of waits below shows that none was opened.
  ReaderHarness h;
  WatchingKeyboard keys(h.suite.screen, "");
  h.suite.keyboard = &keys;
  // Version 8 data start at byte 1,025; the same bytes read as version 9 lie inside its header.
  auto stored = h.importedContacts(kVersion8, ctFile(0, {contact({}), contact({{"callsign", "Q2ABC"}})}));
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].time, "14:32");
  EXPECT_EQ(keys.waits, 0);

  ReaderHarness h9;
  // The file is 1,024 + 50 = 1,074 bytes long, while the version 9 records start at offset 4,096.
  // The reader finds only zero bytes there and ends without a contact.
  auto stored9 = h9.importedContacts(kVersion9, ctFile(0, {contact({})}));
  EXPECT_TRUE(stored9.empty());  // no record at block 33
}

TEST(CtDataFileReader, RecordsRunAcrossBlocks) {
  ReaderHarness h;
  std::vector<std::string> records;
  // Sixty records take 3,000 bytes. 50 does not divide 128, so already the third record, at
  // offsets 100-149 of the data, lies in two blocks. The calls differ, for example Q7ABB for i =
  // 27, and the number carries the position, so a lost, repeated or shifted record shows in the
  // report.
  for (int i = 0; i < 60; ++i)
    records.push_back(contact({{"callsign", "Q" + std::to_string(i % 10) + "A" + std::string(1, char('A' + i % 26)) +
                                                 std::string(1, char('A' + i / 26))},
                               {"number", i16(static_cast<int16_t>(i))}}));
  auto stored = h.importedContacts(kVersion8, ctFile(0, records));
  ASSERT_EQ(stored.size(), 60u);
  for (int i = 0; i < 60; ++i) EXPECT_EQ(stored[static_cast<size_t>(i)].reportReceived, std::to_string(i)) << i;
}

TEST(CtDataFileReader, ShortAndDamagedFilesEndCleanly) {
  {
    ReaderHarness h;
    EXPECT_TRUE(h.importedContacts(kVersion8, "").empty());
  }
  {
    ReaderHarness h;  // shorter than its header
    // The first 300 bytes still hold the version and the contest code at offset 256, so the cut
    // tests a header that can be shown but has no data behind it.
    EXPECT_TRUE(h.importedContacts(kVersion8, ctFile(0, {}).substr(0, 300)).empty());
  }
  {
    // A file that ends inside the third record: the bytes beyond the end read
    // as zeros, so the record is read when its callsign is there.
    struct Case {
      size_t kept;  // bytes of the third record in the file
      size_t stored;
    };
    // Five bytes are just enough for Q3ABC; its stamp and other fields then read as zeros and the
    // contact is still stored. With 0 bytes the callsign is blank and the data end after the
    // second record.
    const Case cases[] = {{30, 3}, {5, 3}, {0, 2}};
    const std::string file =
        ctFile(0, {contact({}), contact({{"callsign", "Q2ABC"}}), contact({{"callsign", "Q3ABC"}})});
    for (const Case& c : cases) {
      ReaderHarness h;
      auto stored = h.importedContacts(kVersion8, file.substr(0, file.size() - kRecordLength + c.kept));
      ASSERT_EQ(stored.size(), c.stored) << c.kept;
      EXPECT_EQ(stored.back().call, c.stored == 3 ? "Q3ABC" : "Q2ABC") << c.kept;
      // The empty tail must be taken as the end of the data and not as a contact with a bad call.
      EXPECT_TRUE(h.control.rejected.empty()) << c.kept;
    }
  }
  {
    // Bytes 0-255 in every place of the records.
    std::vector<std::string> records;
    for (int i = 0; i < 40; ++i) {
      std::string r(kRecordLength, '\0');
      // Steps through the byte values by place and record, for example (1 * 53 + 10 * 7) % 256 =
      // 123 for place 10 of record 1. The result is the same on each run, so a failure can be
      // repeated.
      for (size_t k = 0; k < kRecordLength; ++k) r[k] = static_cast<char>((i * 53 + static_cast<int>(k) * 7) % 256);
      // Without a call at the front a record could look like the end of the data and the reader
      // would stop before the later ones.
      r.replace(0, 5, "Q1ABC");
      records.push_back(r);
    }
    // Codes with rules of their own, the general rules, and a code without a name, so that the odd
    // bytes pass through the different ways of building a report.
    for (int contest : {0, 7, 8, 9, 12, 255}) {
      ReaderHarness each;
      each.import(kVersion9, ctFile(contest, records, kVersion9));
      // Only the count is checked: whether a contact with such fields is stored or rejected is
      // left open, but the reader has to reach the last record.
      EXPECT_EQ(each.run.recordsRead, 40) << contest;
    }
  }
}

// The Escape check runs once per contact.
TEST(CtDataFileReader, DeclinedConfirmationAndEscapeStopTheImport) {
  test::expectDeclineAndEscapeToStop(kVersion8,
                                     ctFile(0, {contact({}), contact({{"callsign", "Q2ABC"}}), contact({})}));
}

TEST(CtDataFileReader, ImportCommandChoosesAddTwoHoursByKeys) {
  auto run = test::importByCommand(kVersion9, ctFile(0, {contact({}), contact({{"callsign", "Q2ABC"}})}, kVersion9),
                                   "--yes --keys '{Down}{Down}{Enter}'");
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  // The 19 characters are the first line with its line break; whatever follows it is not compared.
  EXPECT_EQ(run.result.out.substr(0, 19), "2 Records Imported\n");
  ASSERT_EQ(run.stored.size(), 2u);
  EXPECT_EQ(run.stored[0].time, "16:32");
  EXPECT_EQ(run.stored[1].time, "16:32");

  run = test::importByCommand(kVersion8, ctFile(0, {contact({{"callsign", "Q3ABC"}})}));
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  // One contact, not three: the second command does not see those stored by the first.
  ASSERT_EQ(run.stored.size(), 1u);
  EXPECT_EQ(run.stored[0].time, "14:32");
}

// A contest of CQ World Wide in both header sizes, for the identify test.
std::string sampleFile(int kind, const test::SampleContacts& contacts) {
  // The band list follows the reader's band codes, 160 m as 1 up to 10 m as 6. Selector 1 makes
  // the reader take the exact frequency, turned from kHz into Hz. std::stoi throws if a received
  // report does not start with a number, so the samples must hold numeric reports.
  std::vector<std::string> records;
  for (const test::SampleContact& c : contacts)
    records.push_back(contact({{"callsign", c.call},
                               {"exchange", "14"},
                               {"band", u8(c.bandCode({160, 80, 40, 20, 15, 10}))},
                               {"mode", u8(c.cw() ? 1 : 2)},
                               {"selector", u8(1)},
                               {"number", i16(static_cast<int16_t>(std::stoi(c.received)))},
                               {"frequency1", i32(c.khz * 1000)},
                               {"stamp", i32(c.epochSeconds() + kOffset)}}));
  // An explicit end record, although the end of the file would also do.
  records.push_back(std::string(kRecordLength, '\0'));
  return ctFile(0, records, kind, kind == kVersion8 ? "8.54" : "9.27");
}
// The sample needs a function that takes only the contacts, so bind_front fixes the kind and one
// builder serves both header sizes.
const test::KindSample kSample8{kVersion8, std::bind_front(sampleFile, kVersion8)};
const test::KindSample kSample9{kVersion9, std::bind_front(sampleFile, kVersion9)};

}  // namespace
}  // namespace ridu2
