// The CT data-file reader for the older layout (source kind 4) through the real
// record pipeline: 199-byte blocks, the contest codes of the header, the mode
// and band digits, the end of the data and damaged files.
#include <gtest/gtest.h>

#include <cstdint>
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

// This layout has a header of two blocks, so the first record starts at offset 398.
constexpr int kOlderLayout = 4;
constexpr size_t kBlockSize = 199;

// The contact record, 37 bytes, as the format describes it.
constexpr Field kRecordFields[] = {
    {"number", 1, 2},    {"transmitters", 1, 1}, {"class", 2, 1},     {"frequency", 7, 4},
    {"stamp", 11, 4},    {"mode and band", 16, 1}, {"callsign", 17, 14}, {"exchange", 31, 5},
};
// Bytes 1 and 2 have two readings: the serial number, low byte first, or the transmitter count and
// class letter of Field Day. Setting both in one record makes them overwrite each other. Bytes
// 3-6, 15 and 36-37 have no entry and stay zero.
constexpr FieldTable kRecord{kRecordFields};
constexpr size_t kRecordLength = 37;

// For the "mode and band" byte the high hex digit is the mode and the low one the band: 0x23 is
// SSB on 40 m.
std::string u8(int v) { return std::string(1, static_cast<char>(v)); }

// 4 July 1995, 14:32.
const int32_t kJuly1995 = 804816000 + 14 * 3600 + 32 * 60;

// A record of zero bytes with the call Q1ABC, the stamp of 4 July 1995 and `values`.
std::string contact(FieldValues values) {
  // The stamp goes in without an offset, unlike in the later layouts, where eight hours have to be
  // added.
  return test::withValues(
      kRecord, kRecord.build({{"callsign", "Q1ABC"}, {"stamp", le32Bytes(kJuly1995)}}, kRecordLength, '\0'), values);
}

// Block 1 with the version at bytes 13-20 and the contest code at 163-167,
// block 2, then the records from block 3 on.
std::string olderFile(const std::string& contest, const std::vector<std::string>& records,
                      const std::string& version = " 7.21") {
  // Both header blocks are laid out before any text is put in, so the replacements do not move the
  // records. The contest field has room for five characters; a longer code would run past it.
  std::string file(2 * kBlockSize, '\0');
  file.replace(12, version.size(), version);
  file.replace(162, contest.size(), contest);
  // Text that is not a record. A reader that started one block early would find zeros where the
  // callsign belongs and stop at once, so the mistake would show as missing contacts.
  file.replace(kBlockSize, 9, "BLOCK TWO");
  for (const std::string& r : records) file += r;
  return file;
}

TEST(CtOlderDataFileReader, ReadsTheContactFieldsAndShowsTheHeader) {
  ReaderHarness h;
  h.keepRowsAtConfirm();
  // The version literal is split after \x01 because a hex escape takes in every hex digit that
  // follows; written in one piece, \x017 would become a single character. The contest code has a
  // leading blank here and none in the tests below, and both forms must be recognised.
  auto stored = h.importedContacts(kOlderLayout, olderFile(" CQWW",
                                                           {contact({{"callsign", "dl1abc" + std::string(8, '\0')},
                                                                     {"number", le16Bytes(579)},
                                                                     {"frequency", le32Bytes(14025300)},
                                                                     {"mode and band", u8(0x04)},
                                                                     {"exchange", "  14"}})},
                                                           "\x01" "7.21\x1f"));
  ASSERT_EQ(stored.size(), 1u);
  // The frequency field wins over the band digit: 14,025,300 Hz is stored as 14.025. The exchange
  // 14 does not appear in the received report, which is the number alone in this contest.
  expectContact(stored[0], {.call = "DL1ABC",
                            .date = "07/04/95",
                            .time = "14:32",
                            .frequency = "14.025",
                            .reportSent = "599",
                            .reportReceived = "579",
                            .qth = "",  // only three contests set it
                            .mode = "CW"});
  // The control bytes on either side of 7.21 must not reach the screen as characters; a blank
  // stands after the number.
  EXPECT_EQ(h.rowAtConfirm(4).substr(28, 21), "Q7ZT CT Version 7.21 ");
  EXPECT_EQ(h.rowAtConfirm(5).substr(28, 22), "Contest: CQ World-Wide");
  EXPECT_EQ(h.suite.screen.rowText(4).substr(28, 32), std::string(32, ' '));
  EXPECT_EQ(h.suite.screen.rowText(5).substr(28, 32), std::string(32, ' '));
}

TEST(CtOlderDataFileReader, ContestsAndTheirRules) {
  struct Case {
    const char* what;
    std::string contest;
    std::vector<std::pair<std::string, std::string>> values;
    std::string contestLine, frequency, mode, reportReceived, qth;
  };
  // A hex digit above 9 counts as 0, so 0x1C has no band and 0xA3 is CW on band 3. A band that is
  // not known gives an empty frequency, not "0" as in the later layouts. ARRL 10 ignores the band
  // digit, so 0x13 is 28 and not 7, but a frequency in the record comes first: 28,450,000 Hz gives
  // 28.450. The DXpedition has its own band table, where 4 is 10.1. In Field Day the first byte is
  // a count, so 12 without a letter gives "599 12".
  const Case cases[] = {
      {"an unknown code", "WPX", {{"number", le16Bytes(12)}, {"exchange", "OH"}, {"mode and band", u8(0x23)}},
       "", "7.2", "SSB", "12", ""},
      {"CQ World-Wide on band 5", "CQWW", {{"mode and band", u8(0x05)}}, "Contest: CQ World-Wide", "21", "CW", "0",
       ""},
      {"band digit C counts as 0", "CQWW", {{"mode and band", u8(0x1C)}}, "Contest: CQ World-Wide", "", "CW", "0",
       ""},
      {"mode digit A counts as 0", "CQWW", {{"mode and band", u8(0xA3)}}, "Contest: CQ World-Wide", "7", "CW", "0",
       ""},
      {"RTTY goes to the band as CW", "CQWW", {{"mode and band", u8(0x36)}}, "Contest: CQ World-Wide", "28", "RTTY",
       "0", ""},
      {"band digit 7 is outside the table", "CQWW", {{"mode and band", u8(0x07)}}, "Contest: CQ World-Wide", "",
       "CW", "0", ""},
      {"ARRL 10 on SSB", "AR10", {{"mode and band", u8(0x20)}, {"exchange", " ORG"}, {"number", le16Bytes(44)}},
       "Contest: ARRL 10 Meter", "28.3", "SSB", "44", "ORG"},
      {"ARRL 10 on CW", "AR10", {{"mode and band", u8(0x13)}}, "Contest: ARRL 10 Meter", "28", "CW", "0", ""},
      {"ARRL 10 with a frequency", "AR10", {{"mode and band", u8(0x20)}, {"frequency", le32Bytes(28450000)}},
       "Contest: ARRL 10 Meter", "28.450", "SSB", "0", ""},
      {"Sweepstakes", "SS", {{"number", le16Bytes(57)}, {"exchange", "EMA"}}, "Contest: Sweepstakes", "", "CW",
       "599  SS#57", "EMA"},
      {"Field Day", "FD", {{"transmitters", u8(2)}, {"class", "A"}, {"exchange", "WMA"}, {"mode and band", u8(0x22)}},
       "Contest: Field Day", "3.8", "SSB", "599 2A", "WMA"},
      {"Field Day without a class letter", "FD", {{"transmitters", u8(12)}}, "Contest: Field Day", "", "CW",
       "599 12", ""},
      {"DXpedition band 4 is 30 m", "DXPN", {{"mode and band", u8(0x04)}, {"number", le16Bytes(-3)}},
       "Contest: DXPedition", "10.1", "CW", "-3", ""},
      {"DXpedition band 9 is 10 m", "DXPN", {{"mode and band", u8(0x29)}}, "Contest: DXPedition", "28.5", "SSB", "0",
       ""},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    // The contest line has to be caught at the confirmation, before the reader blanks it.
    h.keepRowsAtConfirm();
    const std::string r = test::withValues(kRecord, contact({}), c.values);
    auto stored = h.importedContacts(kOlderLayout, olderFile(c.contest, {r}));
    ASSERT_EQ(stored.size(), 1u) << c.what;
    // An unknown code must leave the 32 columns blank, which trims to the empty string in the
    // table.
    EXPECT_EQ(trimRight(h.rowAtConfirm(5).substr(28, 32)), c.contestLine) << c.what;
    // The sent report is 599 in each row, SSB included; this layout does not switch to 59 with the
    // mode.
    expectContact(stored[0],
                  {.frequency = c.frequency,
                   .reportSent = "599",
                   .reportReceived = c.reportReceived,
                   .qth = c.qth,
                   .mode = c.mode},
                  c.what);
  }
}

TEST(CtOlderDataFileReader, TimeStampsCountFromMidnight) {
  struct Case {
    int32_t stamp;
    const char* date;
    const char* time;
  };
  // 28,800 is read as 08:00 here, while the later layouts read it as midnight. 3,599 seconds after
  // midnight are 00:59:59 and give 00:59, as seconds are cut off. A whole day below zero must give
  // the last day of 1969.
  const Case cases[] = {
      {0, "01/01/70", "00:00"},
      {28800, "01/01/70", "08:00"},
      {791596800, "02/01/95", "00:00"},  // the first day of a month
      {825552000, "02/29/96", "00:00"},
      {951782400 + 3599, "02/29/00", "00:59"},
      {946684800, "01/01/00", "00:00"},
      {-86400, "12/31/69", "00:00"},
  };
  std::vector<std::string> records;
  for (const Case& c : cases) records.push_back(contact({{"stamp", le32Bytes(c.stamp)}}));
  ReaderHarness h;
  // One file holds the stamps, so the stored contacts are matched to the table by position; the
  // size check below guards that.
  auto stored = h.importedContacts(kOlderLayout, olderFile("CQWW", records));
  ASSERT_EQ(stored.size(), std::size(cases));
  for (size_t i = 0; i < stored.size(); ++i) {
    EXPECT_EQ(stored[i].date, cases[i].date) << cases[i].stamp;
    EXPECT_EQ(stored[i].time, cases[i].time) << cases[i].stamp;
  }
}

TEST(CtOlderDataFileReader, RecordsRunAcrossBlocksUntilABlankCallsign) {
  std::vector<std::string> records;
  // The 30 records take 1,110 bytes. The sixth starts at offset 185 of its block and runs 23 bytes
  // into the next one. The number tells the records apart, since they share one call.
  for (int i = 0; i < 30; ++i)
    records.push_back(contact({{"number", le16Bytes(static_cast<int16_t>(i))}}));
  // A callsign of zeros and one of blanks must both end the data.
  for (const std::string& end : {std::string(14, '\0'), std::string(14, ' ')}) {
    std::vector<std::string> withEnd = records;
    withEnd.push_back(contact({{"callsign", end}}));
    // A good record behind the end, which must not be read.
    withEnd.push_back(contact({{"callsign", "Q9ZZZ"}}));
    ReaderHarness h;
    auto stored = h.importedContacts(kOlderLayout, olderFile("CQWW", withEnd));
    ASSERT_EQ(stored.size(), 30u);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(stored[static_cast<size_t>(i)].reportReceived, std::to_string(i));
    // The blank record itself is not counted.
    EXPECT_EQ(h.run.recordsRead, 30);
  }
}

TEST(CtOlderDataFileReader, RejectedContactLeavesNothingForTheNext) {
  ReaderHarness h;
  // The exchange ORG would set the QTH in Sweepstakes. The call Q12 is refused, and the next
  // contact has no exchange of its own, so an ORG in its QTH could only have been left over from
  // the first.
  auto stored = h.importedContacts(kOlderLayout, olderFile("SS", {contact({{"callsign", "Q12"}, {"exchange", "ORG"}}),
                                                                  contact({{"callsign", "Q2ABC"}})}));
  ASSERT_EQ(h.control.rejected.size(), 1u);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].qth, "");
}

TEST(CtOlderDataFileReader, ShortAndDamagedFilesEndCleanly) {
  {
    ReaderHarness h;
    EXPECT_TRUE(h.importedContacts(kOlderLayout, "").empty());
  }
  {
    ReaderHarness h;  // shorter than its header
    // 170 bytes end just behind the contest code at bytes 163-167, so the contest is still known
    // but the second header block and the records are gone.
    EXPECT_TRUE(h.importedContacts(kOlderLayout, olderFile("SS", {}).substr(0, 170)).empty());
  }
  {
    // A file that ends inside the second record: the bytes beyond the end read
    // as zeros, so the record is read when its callsign (bytes 17-30) is there.
    struct Case {
      size_t kept;  // bytes of the second record in the file
      size_t stored;
    };
    // The call starts at byte 17, so 21 bytes hold exactly Q2ABC and 16 end right before it. In
    // the last case the callsign reads as zeros and only the first contact is stored.
    const Case cases[] = {{32, 2}, {21, 2}, {16, 1}};
    const std::string file = olderFile("SS", {contact({}), contact({{"callsign", "Q2ABC"}})});
    for (const Case& c : cases) {
      ReaderHarness h;
      auto stored = h.importedContacts(kOlderLayout, file.substr(0, file.size() - kRecordLength + c.kept));
      ASSERT_EQ(stored.size(), c.stored) << c.kept;
      EXPECT_EQ(stored.back().call, c.stored == 2 ? "Q2ABC" : "Q1ABC") << c.kept;
      EXPECT_TRUE(h.control.rejected.empty()) << c.kept;
    }
  }
  {
    std::vector<std::string> records;
    for (int i = 0; i < 40; ++i) {
      std::string r(kRecordLength, '\0');
      // A fixed pattern, for example (2 * 31 + 3 * 11) % 256 = 95, so that stamps, frequencies and
      // mode digits take odd values in the same way on each run.
      for (size_t k = 0; k < kRecordLength; ++k) r[k] = static_cast<char>((i * 31 + static_cast<int>(k) * 11) % 256);
      // Puts a call at byte 17, so that no record is taken for the end of the data and the count
      // can reach 40.
      r.replace(16, 5, "Q1ABC");
      records.push_back(r);
    }
    // The four codes with rules of their own and one that follows the general ones.
    for (const char* contest : {"SS", "FD", "AR10", "DXPN", "CQWW"}) {
      ReaderHarness h;
      h.import(kOlderLayout, olderFile(contest, records));
      EXPECT_EQ(h.run.recordsRead, 40) << contest;
    }
  }
}

TEST(CtOlderDataFileReader, ImportCommandReadsKind4) {
  auto run = test::importByCommand(kOlderLayout, olderFile("FD", {contact({{"transmitters", u8(3)}, {"class", "B"}})}));
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_EQ(run.result.out.substr(0, 19), "1 Records Imported\n");
  ASSERT_EQ(run.stored.size(), 1u);
  // The transmitter count 3 and the letter B share the bytes of the number, and Field Day must
  // read them as such.
  EXPECT_EQ(run.stored[0].reportReceived, "599 3B");
}

// A CQ World Wide log, for the identify test.
const test::KindSample kSample{kOlderLayout, [](const test::SampleContacts& contacts) {
  std::vector<std::string> records;
  // The call is filled with zeros to the 14 bytes of its field; a longer call would make the
  // unsigned subtraction wrap. The mode goes into the high digit and the band code into the low
  // one, so 40 m on CW is 0x13. The stamp is taken as it is, without the eight hours of the later
  // layouts.
  for (const test::SampleContact& c : contacts)
    records.push_back(contact({{"callsign", c.call + std::string(14 - std::string(c.call).size(), '\0')},
                               {"number", le16Bytes(static_cast<int16_t>(std::stoi(c.received)))},
                               {"frequency", le32Bytes(c.khz * 1000)},
                               {"stamp", le32Bytes(c.epochSeconds())},
                               {"mode and band", u8((c.cw() ? 0x10 : 0x20) + c.bandCode({160, 80, 40, 20, 15, 10}))},
                               {"exchange", "  14"}}));
  // The blank callsign in this record marks the end of the data.
  records.push_back(std::string(kRecordLength, '\0'));
  return olderFile(" CQWW", records, "\x01" "7.21\x1f");
}};

}  // namespace
}  // namespace ridu2
