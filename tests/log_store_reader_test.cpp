// The read-only view of the log database that dump, export and awards share:
// log files and their headers (damaged ones refused), contacts as 16 fields,
// LITable rows, used award slots, and the messages for what is not a data
// directory.
#include "tools/log_store_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "suite/errors.h"
#include "suite/keys.h"
#include "tests/log_store_fixture.h"
#include "tools/setup.h"

namespace ridu2 {
namespace {

using test::CommandData;
using test::logRecordOf;

// The message of the RunTimeError `read` throws ("" when it throws none).
template <typename Read>
std::string failureOf(Read read) {
  // Only RunTimeError is caught, so an exception of another type escapes and fails the test
  // instead of passing as a refusal.
  try {
    read();
  } catch (const RunTimeError& error) {
    return error.what();
  }
  // The callers search the result for a fragment of the message. The empty string holds none of
  // them, so a read that wrongly succeeds fails its EXPECT_NE against npos.
  return "";
}

// Covers the listing of log files and the walk through their contacts in one store. The files are
// written before the store is opened, and logFiles() must come first because forEachContact takes
// one of its entries.
TEST(LogStore, ContactsOfEachLogFileAsSixteenFields) {
  CommandData d;
  d.writeLog(1, 2,
             {logRecordOf({"DL1ABC", "07/04/95", "23:05", "14.0", "599", "579", "Hans", "Berlin", "Y", "N", "CW",
                           "100", "007", "/q14", "2500"},
                          25),
              logRecordOf({"F5XX"})});
  d.writeLog(2, 0, {logRecordOf({"W1AW"})});  // a record beyond the header's count is no contact
  // Kind and a count of 0, padded to 128 bytes, the length of one record: the shortest file that
  // passes as a log with no contacts.
  const std::string emptyHeader = fitWidth(fitWidth("DX", 12) + le32Bytes(0), 128);
  test::writeFile(d.data / "log007.dat", emptyHeader);
  // The name has a letter among its digits, so the file must stay out of the list, while
  // log007.dat counts in spite of its lower case. That leaves codes 1, 2 and 7.
  test::writeFile(d.data / "LOG0X1.DAT", emptyHeader);

  LogStore store(d.data);
  std::vector<LogFileInfo> files = store.logFiles();
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0].code, 1);
  EXPECT_EQ(files[0].kind, "DX");
  EXPECT_EQ(files[0].lastContact, 2);
  EXPECT_EQ(files[1].code, 2);
  EXPECT_EQ(files[1].kind, "US");
  EXPECT_EQ(files[2].code, 7);
  EXPECT_EQ(files[2].path.filename(), "log007.dat");

  std::vector<LogContact> contacts;
  store.forEachContact(files[0], [&](const LogContact& c) { contacts.push_back(c); });
  ASSERT_EQ(contacts.size(), 2u);
  EXPECT_EQ(contacts[0].fileCode, 1);
  EXPECT_EQ(contacts[0].number, 1);
  // field() keeps the blanks that pad the value to its stored width, text() drops them.
  EXPECT_EQ(contacts[0].field(1), fitWidth("DL1ABC", 12));
  EXPECT_EQ(contacts[0].text(8), "Berlin");
  EXPECT_EQ(contacts[0].text(14), "/q14");
  // The frequency is split over two fields: "14.0" from field 4 and "2500" from field 15 join to
  // "14.02500". With both blank, as in the second record, the result is empty.
  EXPECT_EQ(contacts[0].frequency(), "14.02500");
  EXPECT_EQ(contacts[0].storedNumber(), 25);
  EXPECT_EQ(contacts[1].number, 2);
  EXPECT_EQ(contacts[1].frequency(), "");
  // Fields are numbered from 1 to 16. A number on either side of that range gives an empty string
  // and no error.
  EXPECT_EQ(contacts[1].field(0), "");
  EXPECT_EQ(contacts[1].field(17), "");

  // The W1AW record is in the file, but the header's count of 0 decides, so the callback must not
  // run.
  int others = 0;
  store.forEachContact(files[1], [&](const LogContact&) { ++others; });
  EXPECT_EQ(others, 0);
}

TEST(LogStore, DamagedLogFilesAreRefusedWithTheirReason) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string message;
  };
  // A well-formed header of 128 bytes whose count alone is varied by the cases.
  auto header = [](int32_t last) { return fitWidth(fitWidth("DX", 12) + le32Bytes(last), 128); };
  // The records held are the whole 128-byte blocks after the header. In the third case the file
  // has 128 + 128 + 4 bytes, so the four bytes of "F6YY" make no second record and the count of 2
  // is refused.
  const Case cases[] = {
      {"no header record", "DX", "LOG001.DAT is damaged: it holds no header record"},
      {"a count beyond the records", header(10) + logRecordOf({"F5XX"}),
       "LOG001.DAT is damaged: its header counts 10 contacts, the file holds records for 1"},
      {"a last record cut short", header(2) + logRecordOf({"F5XX"}) + "F6YY",
       "LOG001.DAT is damaged: its header counts 2 contacts, the file holds records for 1"},
      {"a negative count", header(-3), "LOG001.DAT is damaged: its header names contact -3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandData d;
    test::writeFile(d.data / "LOG001.DAT", c.bytes);
    // Opening the store must succeed even with a damaged log. The headers are read by logFiles(),
    // which is why only that call is wrapped in failureOf.
    LogStore store(d.data);
    std::string message = failureOf([&] { store.logFiles(); });
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
  }
}

TEST(LogStore, WhatIsNotADataDirectoryIsNamed) {
  test::TempDir dir;
  EXPECT_NE(failureOf([&] { LogStore store(dir / "missing"); }).find("no data directory " + (dir / "missing").string()),
            std::string::npos);
  test::writeFile(dir / "file", "x");
  EXPECT_NE(failureOf([&] { LogStore store(dir / "file"); }).find("is not a directory"), std::string::npos);
  // This directory exists, but holds only the small file written above, so it is refused by its
  // contents and the message points to setup.
  std::string empty = failureOf([&] { LogStore store(dir.path()); });
  EXPECT_NE(empty.find(dir.path().string() + " holds no data directory (ridu2 setup"), std::string::npos) << empty;
  // A refused directory must be left as it was, without a lock file in it.
  EXPECT_FALSE(std::filesystem::exists(dir / "RIDU2.LCK"));

  CommandData d;
  // A directory without these files still opens as a data directory. Each read then reports its
  // own missing file when it is called, so one absent file need not block the others.
  for (const char* name : {"LOG001.DAT", "LOG002.DAT", "LOGINDEX.INX", "DXCC.INX"})
    std::filesystem::remove(d.data / name);
  LogStore store(d.data);
  EXPECT_NE(failureOf([&] { store.logFiles(); }).find("holds no log file (LOG001.DAT)"), std::string::npos);
  EXPECT_NE(failureOf([&] { store.forEachIndexRow([](const IndexRow&) {}); }).find("holds no LOGINDEX.INX"),
            std::string::npos);
  EXPECT_NE(failureOf([&] { store.forEachAwardEntry([](const AwardEntry&) {}); }).find("holds no DXCC.INX"),
            std::string::npos);
  // A file that is present but is no database gets a message different from that for a missing
  // one, with the full path of the table.
  test::writeFile(d.data / "LOGINDEX.INX", "not a database at all");
  EXPECT_NE(failureOf([&] { store.forEachIndexRow([](const IndexRow&) {}); })
                .find("Index table cannot be opened: index table " + (d.data / "LOGINDEX.INX").string()),
            std::string::npos);
}

TEST(LogStore, AnotherRidu2OnTheDirectoryIsRefused) {
  CommandData d;
  // `first` has to stay in scope, since it holds the directory while the second store tries to
  // open it. The refusal applies even within a single process.
  LogStore first(d.data);
  EXPECT_NE(failureOf([&] { LogStore second(d.data); }).find("in use by another ridu2"), std::string::npos);
}

TEST(LogStore, IndexRowsInTheOrderTheyWereStored) {
  CommandData d;
  // The import has to be finished before the store is opened, because two users of one directory
  // exclude each other. W1AW goes in first although DL1ABC sorts before it, so the rows below tell
  // stored order from call order.
  ASSERT_EQ(d.import(test::adifField("CALL", "W1AW") + test::adifField("QSO_DATE", "20240105") + "<EOR>" +
                     test::adifField("CALL", "DL1ABC/P") + "<EOR>")
                .status,
            0);
  LogStore store(d.data);
  std::vector<IndexRow> rows;
  store.forEachIndexRow([&](const IndexRow& row) { rows.push_back(row); });
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].callbook, fitWidth("W1AW", 12));
  EXPECT_EQ(rows[0].file, 2);
  EXPECT_EQ(rows[0].record, 1);
  // The ADIF date 20240105 is year, month, day; DateNumber takes the same day as month/day/year.
  EXPECT_EQ(rows[0].chron, DateNumber("01/05/24"));
  // The callbook key drops the "/P", while the alpha key keeps the call as it was logged.
  EXPECT_EQ(rows[1].callbook, fitWidth("DL1ABC", 12));
  EXPECT_EQ(rows[1].alpha, fitWidth("DL1ABC/P", 12));
  EXPECT_EQ(rows[1].file, 1);
}

TEST(LogStore, UsedAwardSlotsByCountryAndSlot) {
  CommandData d;
  // One record is 22 slots of 20 bytes, 440 in all. One is filled with zero bytes and the other
  // with blanks, since both must read as unused slots.
  std::string first(440, '\0'), second(440, ' ');
  putBytes(first, 8 * 20 + 1, test::awardSlotOf(1, 3, "DL1ABC", 'Y', -1642));
  putBytes(first, 21 * 20 + 1, test::awardSlotOf(2, 70000, "W1AW", 'N', 8770));
  putBytes(second, 1, test::awardSlotOf(1, 1, "JA1XX", 'N', 0));
  // The third record is cut short after its first slot.
  test::writeFile(d.data / "DXCC.INX", first + second + test::awardSlotOf(1, 9, "VK2AA", 'Y', 5));
  LogStore store(d.data);
  std::vector<AwardEntry> entries;
  store.forEachAwardEntry([&](const AwardEntry& e) { entries.push_back(e); });
  ASSERT_EQ(entries.size(), 4u);
  // The country is not stored in the slot; it is the number of the record in the file, counted
  // from 1.
  EXPECT_EQ(entries[0].country, 1);
  EXPECT_EQ(entries[0].slot, 9);
  EXPECT_EQ(entries[0].fileCode, 1);
  EXPECT_EQ(entries[0].contact, 3);
  EXPECT_EQ(entries[0].call, "DL1ABC");
  EXPECT_TRUE(entries[0].confirmed);
  // Day numbers are signed 16-bit values, so a negative one must come back unchanged.
  EXPECT_EQ(entries[0].day, -1642);
  EXPECT_EQ(entries[1].slot, 22);
  EXPECT_EQ(entries[1].contact, 70000);
  EXPECT_FALSE(entries[1].confirmed);
  EXPECT_EQ(entries[2].country, 2);
  EXPECT_EQ(entries[2].slot, 1);
  EXPECT_EQ(entries[3].country, 3);
  EXPECT_EQ(entries[3].call, "VK2AA");
}

}  // namespace
}  // namespace ridu2
