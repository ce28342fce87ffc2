// The DXLOG reader (kinds 36 and 37) through the real record pipeline: records
// of 119 and 117 bytes built from their layouts behind a header, read back from
// the log files; the start of the data, records across blocks, the end of the
// data, the Escape check per block and files that hold no whole record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/block_fixture.h"
#include "tests/field_table.h"
#include "tests/kind_samples.h"
#include "tests/reader_test_support.h"

namespace ridu2 {
namespace {

using test::blockFile;
using test::FieldValues;
using test::headerEndingWith;
using test::ReaderHarness;
using test::StoredContact;

constexpr int kDxlog119 = 36, kDxlog117 = 37;
// A record length belongs to one kind and one layout. Reading with the wrong one would shift each
// further record by two more bytes.
constexpr size_t kLength119 = 119, kLength117 = 117;

// The layouts as the format describes them.
constexpr Field k117Fields[] = {
    {"call", 1, 11},
    {"zone", 22, 2},
    {"date", 26, 6},
    {"time", 32, 4},
    {"band", 36, 6},
    {"mode", 42, 4},
    {"report received", 46, 3},
    {"report sent", 49, 3},
    {"qsl received", 52, 1},
    {"qsl sent", 54, 1},
    {"comment", 91, 25},
};
// A row gives the name, the first position counted from 1, and the width. The date takes 26 to 31,
// and the time follows directly at 32.
constexpr FieldTable k117{k117Fields};

// The call is one character wider than in the 117-byte record, which moves the columns from zone
// to qsl sent one place on. In place of the band in metres there is a frequency of four
// characters, and the comment is shorter and follows qsl sent directly.
constexpr Field k119Fields[] = {
    {"call", 1, 12},
    {"zone", 23, 2},
    {"date", 27, 6},
    {"time", 33, 4},
    {"frequency", 37, 4},
    {"mode", 43, 4},
    {"report received", 47, 3},
    {"report sent", 50, 3},
    {"qsl received", 53, 1},
    {"qsl sent", 55, 1},
    {"comment", 56, 13},
};
constexpr FieldTable k119{k119Fields};

// Header: data three bytes after the CR (CR, LF and one more byte).
const std::string kHeaderEnd = "\r\n\x01";

std::string record117(FieldValues values) { return test::record(k117, kLength117, values); }
std::string record119(FieldValues values) { return test::record(k119, kLength119, values); }

TEST(DxlogReader, Fields117GoToTheirSlots) {
  ReaderHarness h;
  // The band is in metres and right-aligned in its six characters: 20 becomes 14 MHz. The QSL
  // letters T and F become Y and N.
  auto stored =
      h.importedContacts(kDxlog117, blockFile(headerEndingWith(kHeaderEnd), {record117({{"call", " DL1ABC"},
                                                                                        {"zone", "14"},
                                                                                        {"date", "950704"},
                                                                                        {"time", "2305"},
                                                                                        {"band", "    20"},
                                                                                        {"mode", "CW"},
                                                                                        {"report received", "579"},
                                                                                        {"report sent", "599"},
                                                                                        {"qsl received", "T"},
                                                                                        {"qsl sent", "F"},
                                                                                        {"comment", "NICE QSO"}})}));
  ASSERT_EQ(stored.size(), 1u);
  // The file holds the received report before the sent one; different values make a swap visible.
  // The zone item comes first in the flags, then one blank and the comment.
  expectContact(stored[0], {.call = "DL1ABC",
                            .date = "07/04/95",
                            .time = "23:05",
                            .frequency = "14",
                            .reportSent = "599",
                            .reportReceived = "579",
                            .qslSent = "N",
                            .qslReceived = "Y",
                            .mode = "CW",
                            .flags = "/q14 NICE QSO"});
  EXPECT_EQ(h.run.recordsImported, 1);
}

TEST(DxlogReader, Fields119GoToTheirSlots) {
  ReaderHarness h;
  // Here the frequency is taken as written, without its leading blank, so " 7.0" stays "7.0" and
  // is not turned into a band. The QSL letters count in lower case too.
  auto stored =
      h.importedContacts(kDxlog119, blockFile(headerEndingWith(kHeaderEnd), {record119({{"call", "W1/K9QQX/P"},
                                                                                        {"zone", "5"},
                                                                                        {"date", "960106"},
                                                                                        {"time", "0930"},
                                                                                        {"frequency", " 7.0"},
                                                                                        {"mode", "SSB"},
                                                                                        {"report received", "57"},
                                                                                        {"report sent", "59"},
                                                                                        {"qsl received", "f"},
                                                                                        {"qsl sent", "t"},
                                                                                        {"comment", "HELLO"}})}));
  ASSERT_EQ(stored.size(), 1u);
  // The two blanks in the flags are meant: the zone item "/q5 " brings one of its own, and the
  // 119-byte layout puts another before the comment.
  expectContact(stored[0], {.call = "W1/K9QQX",
                            .date = "01/06/96",
                            .time = "09:30",
                            .frequency = "7.0",
                            .reportSent = "59",
                            .reportReceived = "57",
                            .qslSent = "Y",
                            .qslReceived = "N",
                            .mode = "SSB",
                            .flags = "/q5  HELLO"});
}

TEST(DxlogReader, CallsignsWithSlashes) {
  // A second slash ends the call, and it goes together with all that follows: "W1/K9QQX/P/M"
  // becomes "W1/K9QQX". A call with a single slash, such as "K9QQX/P", is kept whole.
  const std::pair<const char*, const char*> cases[] = {
      {"W1/K9QQX/P", "W1/K9QQX"}, {"K9QQX/P", "K9QQX/P"}, {"W1/K9QQX/P/M", "W1/K9QQX"}, {"  K9QQX", "K9QQX"}};
  for (const auto& [written, stored] : cases) {
    ReaderHarness h;
    h.import(kDxlog119, blockFile(headerEndingWith(kHeaderEnd), {record119({{"call", written}})}));
    auto contacts = h.stored();
    ASSERT_EQ(contacts.size(), 1u) << written;
    EXPECT_EQ(contacts[0].call, stored) << written;
  }
}

TEST(DxlogReader, ZoneItemOnlyForZonesOneToForty) {
  // The zone is read as a number, so "05" becomes /q5. With 0, 41, blanks or letters there is no
  // item, and the comment then begins the flags without a blank before it.
  const std::pair<const char*, const char*> cases[] = {
      {"1", "/q1 X"}, {"40", "/q40 X"}, {"05", "/q5 X"}, {"41", "X"}, {"0", "X"}, {"", "X"}, {"AB", "X"},
  };
  for (const auto& [zone, flags] : cases) {
    ReaderHarness h;
    auto stored = h.importedContacts(
        kDxlog117,
        blockFile(headerEndingWith(kHeaderEnd), {record117({{"call", "DL1ABC"}, {"zone", zone}, {"comment", "X"}})}));
    ASSERT_EQ(stored.size(), 1u) << zone;
    EXPECT_EQ(stored[0].flags, flags) << zone;
  }
}

TEST(DxlogReader, Comment119IsAppendedAfterOneBlankWithItsBlanks) {
  ReaderHarness h;
  // The call Q12 is refused on purpose: the rejected record shows the flags as the reader made
  // them, with the blanks at their end still there.
  h.import(kDxlog119, blockFile(headerEndingWith(kHeaderEnd), {record119({{"call", "Q12"}, {"zone", "14"}})}));
  ASSERT_EQ(h.control.rejected.size(), 1u);
  // After "/q14" and its own blank come 14 more: the one put before the comment and the 13 of the
  // empty comment column.
  EXPECT_EQ(h.control.rejected[0].flags(), "/q14 " + std::string(14, ' '));
}

TEST(DxlogReader, TheHeaderEndsAtTheFirstCarriageReturnFromBlockTwoOn) {
  // Block 1 holds a CR LF of its own; the header's CR is in block 3, and the
  // 117-byte records run over the following blocks.
  std::vector<std::string> records;
  // Five records of 117 bytes make 585, more than four blocks of 128, so they meet the block
  // borders at different places.
  for (const char* call : {"DL1ABC", "DL2ABC", "DL3ABC", "DL4ABC", "DL5ABC"})
    records.push_back(record117({{"call", call}}));
  // The extra length puts the end of the header late in block 3. Fewer bytes remain there than a
  // record needs, so even the first record runs on into the next block.
  std::string header = headerEndingWith(kHeaderEnd, 128 + 120);
  ReaderHarness h;
  auto stored = h.importedContacts(kDxlog117, blockFile(header, records));
  ASSERT_EQ(stored.size(), 5u);
  EXPECT_EQ(stored[0].call, "DL1ABC");
  // Any byte lost or read twice at a block border would shift the records after it, so the last
  // call is the one that shows it.
  EXPECT_EQ(stored[4].call, "DL5ABC");
}

TEST(DxlogReader, TheEndOfTheData) {
  // The empty last argument leaves out the closing byte 26 that blockFile writes otherwise, so
  // each case can add an ending of its own.
  const std::string two =
      blockFile(headerEndingWith(kHeaderEnd), {record117({{"call", "DL1ABC"}}), record117({{"call", "DL2ABC"}})}, "");
  const std::string third = record117({{"call", "DL3ABC"}});
  // Only whole records count: 100 of 117 bytes hold the complete call and are still dropped. Byte
  // 26 ends the data for good, even with a whole record behind the junk. A file may also end
  // without that byte.
  const std::vector<test::EndingCase> cases = {
      {"a part record and 26", two + third.substr(0, 50) + "\x1a", 2},
      {"26 and junk after it", two + "\x1a" + std::string(300, 'Z') + third, 2},
      {"the file ends inside a record", two + third.substr(0, 100), 2},
      {"the file ends after a record", two, 2},
      {"a third record", two + third, 3},
  };
  test::expectCleanEndings(kDxlog117, cases);
}

TEST(DxlogReader, FilesWithoutAWholeRecordImportNothing) {
  // In each case the import has to end normally with nothing stored. Block 1 holds a CR of its own
  // that must not be taken for the end of the header, and without a CR in a later block there is
  // no start of data at all.
  const std::vector<test::EndingCase> cases = {
      {"zero bytes", "", 0},
      {"only byte 26", "\x1a", 0},
      {"block 1 only", test::firstBlock(), 0},
      {"no CR after block 1", test::firstBlock() + std::string(500, 'H'), 0},
      {"a header and byte 26", blockFile(headerEndingWith(kHeaderEnd), {}), 0},
  };
  test::expectCleanEndings(kDxlog117, cases);
}

TEST(DxlogReader, RejectedCallsignsGoToTheReportAndReadingGoesOn) {
  ReaderHarness h;
  // The refused record comes first, so the good one is found only if the reader moves on by
  // exactly one record.
  h.import(kDxlog119,
           blockFile(headerEndingWith(kHeaderEnd), {record119({{"call", "Q12"}}), record119({{"call", "DL1ABC"}})}));
  EXPECT_EQ(h.control.rejected.size(), 1u);
  auto stored = h.stored();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].call, "DL1ABC");
}

TEST(DxlogReader, EscapeIsCheckedOncePerBlockAndStopsKeepingWhatWasStored) {
  std::vector<std::string> records;
  for (int i = 0; i < 10; ++i) records.push_back(record119({{"call", "DL" + std::to_string(i) + "ABC"}}));
  // The data start together with a block, so that the numbers of checks and bytes below come out
  // in whole blocks.
  std::string file = blockFile(headerEndingWith(kHeaderEnd, 128), records);  // data begin at block 3

  ReaderHarness all;
  all.import(kDxlog119, file);
  EXPECT_EQ(all.stored().size(), 10u);
  // 1191 bytes of data over ten blocks: a check before each block and one at the end.
  EXPECT_EQ(all.control.escapeChecks, 11);

  ReaderHarness stopped;
  // Three checks pass, and each lets one block of 128 bytes through.
  stopped.control.stopAtEscapeCheck = 4;  // before the fourth block of data
  stopped.import(kDxlog119, file);
  // Three records take 357 of the 384 bytes. The 27 bytes begun of the fourth are dropped, while
  // the contacts already stored stay in the log.
  EXPECT_EQ(stopped.stored().size(), 3u);  // 384 bytes: three whole records
  EXPECT_EQ(stopped.run.abortFlag, 1);
}

TEST(DxlogReader, DeclinedConfirmationStopsAtTheFirstContact) {
  ReaderHarness h;
  h.control.answerYes = false;
  h.import(kDxlog117,
           blockFile(headerEndingWith(kHeaderEnd), {record117({{"call", "DL1ABC"}}), record117({{"call", "DL2ABC"}})}));
  EXPECT_TRUE(h.stored().empty());
  // One question for the whole import, not one per contact: after the refusal the second record is
  // not even read.
  EXPECT_EQ(h.control.confirmations, 1);
  EXPECT_EQ(h.run.recordsRead, 1);
}

TEST(DxlogReader, KindThroughTheImportCommand) {
  test::TempDir dir;
  // The command works on a data directory, which must exist before it is run.
  createDataDirectory(dir / "data");
  // The second contact is refused. This must not fail the command: the status stays 0 and the
  // count names only the contact that was stored.
  test::writeFile(dir / "LOG.DXL", blockFile(headerEndingWith(kHeaderEnd),
                                             {record117({{"call", "DL1ABC"}}), record117({{"call", "Q12"}})}));
  test::CommandResult r = test::runRidu2("import --data '" + (dir / "data").string() + "' --kind 37 --yes '" +
                                         (dir / "LOG.DXL").string() + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  // Only the first line is compared, 19 characters with its line end, so further lines of output
  // do not matter.
  EXPECT_EQ(r.out.substr(0, 19), "1 Records Imported\n");
}

// A log of each record length, for the identify test.
const test::KindSample kSample119{kDxlog119, [](const test::SampleContacts& contacts) {
  std::vector<std::string> records;
  for (const test::SampleContact& c : contacts)
    records.push_back(record119({{"call", c.call}, {"zone", "14"}, {"date", c.yymmdd()}, {"time", c.hhmm()},
                                 {"frequency", c.mhzText(1)}, {"mode", c.mode}, {"report received", c.received},
                                 {"report sent", c.sent}, {"qsl received", "T"}, {"qsl sent", "F"},
                                 {"comment", "NICE QSO"}}));
  return blockFile(headerEndingWith(kHeaderEnd), records);
}};
// Same contacts as above, but this layout wants the band in metres, right-aligned in six
// characters, where the other has the frequency in megahertz.
const test::KindSample kSample117{kDxlog117, [](const test::SampleContacts& contacts) {
  std::vector<std::string> records;
  for (const test::SampleContact& c : contacts)
    records.push_back(record117({{"call", c.call}, {"zone", "14"}, {"date", c.yymmdd()}, {"time", c.hhmm()},
                                 {"band", test::rightAligned(c.metresText(), 6)}, {"mode", c.mode},
                                 {"report received", c.received}, {"report sent", c.sent}, {"qsl received", "T"},
                                 {"qsl sent", "F"}, {"comment", "NICE QSO"}}));
  return blockFile(headerEndingWith(kHeaderEnd), records);
}};

}  // namespace
}  // namespace ridu2
