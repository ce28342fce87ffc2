// The log database read back byte by byte: the log header and record, the
// totals in LOGM.DAT and text settings 32/33, the index rows, a full disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "record/log_database.h"
#include "suite/errors.h"
#include "suite/files.h"
#include "suite/keys.h"
#include "suite/numbers.h"
#include "tests/record_fixture.h"

namespace ridu2 {
namespace {

using test::DataDirectory;

class LogDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    suite.text(32) = " 10";
    suite.text(33) = " 20";
    data.write(suite);
  }
  void TearDown() override { failWriteAfter(0); }

  // Appends and writes one contact as the store pipeline does.
  int32_t store(const TransferRecord& record, int code) {
    int32_t n = database.appendContact(code, record);
    database.insertIndexRow(code, n, record);
    return n;
  }
  std::string totalsRecord(int n) { return test::readFile(data.path("LOGM.DAT")).substr(static_cast<size_t>(n - 1) * 128, 128); }

  Suite suite;
  DataDirectory data;
  LogDatabase database{suite};
};

TEST_F(LogDatabaseTest, OpenSetsTheIndexSettings) {
  ASSERT_TRUE(database.open());
  EXPECT_EQ(suite.text(71), " 1");
  EXPECT_EQ(suite.text(72), " 1");
  EXPECT_TRUE(database.indexTable().isOpen());
  EXPECT_EQ(database.indexTable().currentIndex(), 1);
}

TEST(LogDatabaseOpen, AMissingFileIsARunTimeErrorNamingIt) {
  for (const char* missing : {"LOGINDEX.INX", "LOGM.DAT", "LOGP.INX", "DXCC.INX", "LOG001.DAT", "LOG002.DAT"}) {
    Suite suite;
    DataDirectory data;
    data.write(suite);
    std::filesystem::remove(data.path(missing));
    LogDatabase database(suite);
    try {
      database.open();
      ADD_FAILURE() << "opened without " << missing;
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.number(), kFileNotFound) << missing;
      EXPECT_NE(std::string(error.what()).find(data.path(missing).string()), std::string::npos) << error.what();
    }
    database.close();
    EXPECT_FALSE(std::filesystem::exists(data.path(missing)));
  }
}

// A log file shorter than its header says is refused before anything is
// written: not its records, not the index table's file.
TEST(LogDatabaseOpen, ADamagedLogFileIsRefusedWithNothingWritten) {
  Suite suite;
  DataDirectory data;
  data.write(suite, 0, 2);  // LOG002.DAT counts 2 contacts but holds only its header
  const std::string index = test::readFile(data.path("LOGINDEX.INX"));
  LogDatabase database(suite);
  try {
    database.open();
    FAIL() << "opened a damaged log file";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(std::string(error.what()), data.path("LOG002.DAT").string() +
                                             " is damaged: its header counts 2 contacts, the file holds records for 0");
  }
  database.close();
  EXPECT_EQ(test::readFile(data.path("LOG002.DAT")).size(), 128u);
  EXPECT_EQ(test::readFile(data.path("LOGINDEX.INX")), index);
  EXPECT_FALSE(std::filesystem::exists(data.path("LOGINDEX.INX-wal")));
}

TEST(LogDatabaseOpen, FileNamesInAnyCase) {
  Suite suite;
  DataDirectory data;
  data.write(suite);
  std::filesystem::rename(data.path("LOGM.DAT"), data.path("logm.dat"));
  LogDatabase database(suite);
  EXPECT_TRUE(database.open());
}

TEST(LogDatabaseOpen, AnIndexFileThatIsNoTableIsError73) {
  Suite suite;
  DataDirectory data;
  data.write(suite);
  test::writeFile(data.path("LOGINDEX.INX"), "not a table");
  LogDatabase database(suite);
  try {
    database.open();
    FAIL() << "no error";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), kIndexEngineMissing);
  }
}

TEST_F(LogDatabaseTest, FirstContactGoesToRecordTwo) {
  ASSERT_TRUE(database.open());
  TransferRecord record = test::sampleContact();
  EXPECT_EQ(database.appendContact(1, record), 1);
  // Nothing is written per contact: the checkpoint writes the record, then
  // the header that counts it.
  EXPECT_EQ(test::readFile(data.path("LOG001.DAT")).size(), 128u);
  database.checkpoint();
  std::string log = test::readFile(data.path("LOG001.DAT"));
  ASSERT_EQ(log.size(), 256u);
  EXPECT_EQ(log.substr(128), logRecordBytes(record));
  std::string expectedHeader = test::logHeader("DX", 1, 7);
  putBytes(expectedHeader, 17, "    ");
  putBytes(expectedHeader, 25, " ");
  EXPECT_EQ(test::readFile(data.path("LOG001.DAT")).substr(0, 128), expectedHeader);

  EXPECT_EQ(database.appendContact(1, record), 2);
  database.close();
  EXPECT_EQ(test::lastContactOf(data.path("LOG001.DAT")), 2);
  EXPECT_EQ(ByteRecord(test::readFile(data.path("LOG001.DAT"))).le32(21), 7);
}

TEST_F(LogDatabaseTest, FiveContactsOfAUKind) {
  ASSERT_TRUE(database.open());
  TransferRecord record = test::sampleContact();
  for (int i = 0; i < 5; ++i) database.appendContact(2, record);  // LOG002.DAT is of kind "US"
  database.checkpoint();  // the totals' texts are formed when they are written
  EXPECT_EQ(suite.text(33), " 25");
  EXPECT_EQ(suite.text(32), " 10");
  EXPECT_EQ(totalsRecord(45), " 25" + std::string(17, ' ') + test::totalsRecord(45).substr(20));
  EXPECT_EQ(totalsRecord(44), test::totalsRecord(44));

  database.appendContact(1, record);
  database.checkpoint();
  EXPECT_EQ(suite.text(32), " 11");
  EXPECT_EQ(totalsRecord(44).substr(0, 20), fitWidth(" 11", 20));
  EXPECT_EQ(totalsRecord(44).substr(20), test::totalsRecord(44).substr(20));
  EXPECT_EQ(test::lastContactOf(data.path("LOG002.DAT")), 5);
}

TEST_F(LogDatabaseTest, TotalsThatAreNotNumbersStartFromZero) {
  std::string totals = test::readFile(data.path("LOGM.DAT"));
  totals.replace(43 * 128, 20, fitWidth("lots", 20));
  totals.replace(44 * 128, 20, std::string(20, ' '));
  test::writeFile(data.path("LOGM.DAT"), totals);
  suite.text(32) = "many";
  suite.text(33) = "";
  ASSERT_TRUE(database.open());
  database.appendContact(1, test::sampleContact());
  database.appendContact(2, test::sampleContact());
  database.checkpoint();
  EXPECT_EQ(suite.text(32), " 1");
  EXPECT_EQ(suite.text(33), " 1");
}

// A run ended by the trap or a crash saves no settings, but its checkpoints
// wrote LOGM.DAT: the next run counts on from the larger of the two, so the
// totals never shrink, and its settings agree with the file again.
TEST_F(LogDatabaseTest, TotalsCountOnFromTheLargerOfSettingsAndFile) {
  struct Case {
    std::string setting, record;
    std::string expectedAfterOne;
  } cases[] = {
      {" 12", " 40700", " 40701"},  // the settings of a run before the trap
      {" 40700", " 12", " 40701"},  // a file older than the settings
      {" 5", std::string(20, '\0'), " 6"},  // a record never written
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting + " / " + c.record);
    std::string totals = test::readFile(data.path("LOGM.DAT"));
    totals.replace(43 * 128, 20, fitWidth(c.record, 20));
    test::writeFile(data.path("LOGM.DAT"), totals);
    suite.text(32) = c.setting;
    ASSERT_TRUE(database.open());
    database.appendContact(1, test::sampleContact());
    database.close();
    EXPECT_EQ(suite.text(32), c.expectedAfterOne);
    EXPECT_EQ(totalsRecord(44).substr(0, 20), fitWidth(c.expectedAfterOne, 20));
  }
}

TEST_F(LogDatabaseTest, ACheckpointedTotalLargerThanTheSettingIsTakenAtOpen) {
  std::string totals = test::readFile(data.path("LOGM.DAT"));
  totals.replace(44 * 128, 20, fitWidth(" 900", 20));
  test::writeFile(data.path("LOGM.DAT"), totals);
  ASSERT_TRUE(database.open());
  EXPECT_EQ(suite.text(33), " 900");
  EXPECT_EQ(suite.text(32), " 10");
  database.close();
}

// The positions of the 16 fields of a log record, from 1.
struct FieldAt {
  size_t pos, width;
};
constexpr FieldAt kFields[17] = {{0, 0},   {1, 12},  {13, 8},  {21, 5},  {26, 4},  {30, 12},
                                 {42, 12}, {54, 12}, {66, 20}, {86, 1},  {87, 1},  {88, 4},
                                 {92, 4},  {96, 3},  {99, 22}, {121, 4}, {125, 4}};

TEST_F(LogDatabaseTest, SixteenFieldsAtTheirPositions) {
  ASSERT_TRUE(database.open());
  TransferRecord record = test::sampleContact();
  record.frequency() = "14.02500";
  record.code() = "007";
  record.flags() = "/D291 /q14";
  record[kSpare] = "SPARE TEXT";
  store(record, 1);
  database.checkpoint();
  std::string bytes = test::logRecord(data.path("LOG001.DAT"), 1);
  ASSERT_EQ(bytes.size(), 128u);
  ByteRecord stored(bytes);
  const char* expected[17] = {"",     "DL1ABC", "07/04/95", "23:05", "14.0", "599", "579", "Hans", "Berlin",
                              "Y",    "N",      "CW",       "100",   "007",  "/D291 /q14", "2500", nullptr};
  for (int f = 1; f <= 15; ++f)
    EXPECT_EQ(stored.text(kFields[f].pos, kFields[f].width), fitWidth(expected[f], kFields[f].width)) << "field " << f;
  EXPECT_EQ(stored.single(125), 0.0f);
  EXPECT_EQ(bytes.find("SPARE"), std::string::npos);
}

// Each field holds its text cut to its width, blanks after a shorter one:
// texts of every length around each width.
TEST(LogRecordBytes, EachFieldCutToItsWidth) {
  for (const int shorter : {-40, -1, 0, 1, 40}) {
    TransferRecord record;
    for (int slot = 1; slot <= 14; ++slot) {
      const int length = std::max(0, static_cast<int>(kFields[slot].width) + shorter);
      for (int i = 0; i < length; ++i) record[slot] += static_cast<char>('A' + (slot + i) % 26);
    }
    record.frequency() = std::string(static_cast<size_t>(std::max(0, 8 + shorter)), '7');
    const std::string bytes = logRecordBytes(record);
    ASSERT_EQ(bytes.size(), 128u);
    const ByteRecord stored(bytes);
    for (int f = 1; f <= 14; ++f) {
      const std::string expected = f == kFrequency ? record.frequency().substr(0, 4) : record[f];
      EXPECT_EQ(stored.text(kFields[f].pos, kFields[f].width), fitWidth(expected, kFields[f].width))
          << "field " << f << ", " << shorter;
    }
    const std::string frequency = record.frequency();
    EXPECT_EQ(stored.text(121, 4), fitWidth(frequency.size() > 4 ? frequency.substr(4) : "", 4)) << shorter;
    EXPECT_EQ(stored.single(125), 0.0f);
  }
}

TEST_F(LogDatabaseTest, FrequencySplitAndEmptyCode) {
  ASSERT_TRUE(database.open());
  struct Case {
    const char* frequency;
    const char* field4;
    const char* field15;
  } cases[] = {{"7.0", "7.0 ", "    "}, {"14.02500", "14.0", "2500"}, {"14.0", "14.0", "    "},
               {"14.025", "14.0", "25  "}, {"144.3000999", "144.", "3000"}, {"", "    ", "    "}};
  int32_t n = 0;
  for (const auto& c : cases) {
    TransferRecord record = test::sampleContact();
    record.frequency() = c.frequency;
    n = store(record, 1);
    database.checkpoint();
    std::string bytes = test::logRecord(data.path("LOG001.DAT"), n);
    ByteRecord stored(bytes);
    EXPECT_EQ(stored.text(26, 4), c.field4) << c.frequency;
    EXPECT_EQ(stored.text(121, 4), c.field15) << c.frequency;
    EXPECT_EQ(stored.text(96, 3), "   ");
  }
}

std::string singleOf(float v) { return singleBytes(v); }

TEST_F(LogDatabaseTest, StoredNumberAsAWholeNumber) {
  ASSERT_TRUE(database.open());
  struct Case {
    std::string bytes;
    float stored;
  } cases[] = {
      {"", 0},
      {std::string("\0\0\x20", 3), 0},
      {singleOf(2.5f) + "x", 0},
      {"    ", 0},
      {singleOf(2.5f), 2},
      {singleOf(3.5f), 4},
      {singleOf(-2.5f), -2},
      {singleOf(0.4f), 0},
      {singleOf(-0.0f), 0},
      {singleOf(1234.6f), 1235},
      {singleOf(1e9f), 32767},  // held at the 16-bit bounds, not wrapped
      {singleOf(-1e9f), -32768},
      {singleOf(std::numeric_limits<float>::infinity()), 32767},
      {singleOf(std::numeric_limits<float>::quiet_NaN()), 0},
      {"ABCD", 781},  // 781.035
  };
  for (const auto& c : cases) {
    TransferRecord record = test::sampleContact();
    record[kStoredNumber] = c.bytes;
    int32_t n = store(record, 1);
    database.checkpoint();
    float stored = ByteRecord(test::logRecord(data.path("LOG001.DAT"), n)).single(125);
    EXPECT_EQ(stored, c.stored) << "case " << n;
    EXPECT_FALSE(std::signbit(stored) && stored == 0) << "case " << n;
  }
}

TEST_F(LogDatabaseTest, OverlongAndEightBitTextIsCutToItsField) {
  ASSERT_TRUE(database.open());
  TransferRecord record;
  std::string eightBit;
  for (int c = 128; c < 256; ++c) eightBit.push_back(static_cast<char>(c));
  for (int slot = 1; slot <= 16; ++slot) record[slot] = eightBit + std::string(5000, 'Z');
  int32_t n = store(record, 1);
  database.checkpoint();
  std::string bytes = test::logRecord(data.path("LOG001.DAT"), n);
  ASSERT_EQ(bytes.size(), 128u);
  EXPECT_EQ(bytes.substr(0, 12), eightBit.substr(0, 12));
  EXPECT_EQ(bytes.substr(98, 22), eightBit.substr(0, 22));
  EXPECT_EQ(test::readFile(data.path("LOG001.DAT")).size(), 256u);
}

TEST_F(LogDatabaseTest, IndexRowOfTheContact) {
  ASSERT_TRUE(database.open());
  TransferRecord record = test::sampleContact("dl1abc/p  ");
  store(record, 1);
  record = test::sampleContact("W1AW");
  record.date() = "12/31/49";
  record.time() = "00:00";
  store(record, 2);
  database.checkpoint();
  auto rows = test::indexRows(data.path("LOGINDEX.INX"));
  ASSERT_EQ(rows.size(), 2u);
  std::string base = "dl1abc/p";
  EXPECT_EQ(rows[0].callbook, CallbookKey(BaseCallsign(base)));
  EXPECT_EQ(rows[0].callbook, "DL1ABC      ");
  EXPECT_EQ(rows[0].alpha, AlphaKey("dl1abc/p"));
  EXPECT_EQ(rows[0].chron, DateNumber("07/04/95") + TimeNumber("23:05"));
  EXPECT_EQ(rows[0].file, 1);
  EXPECT_EQ(rows[0].record, 1);
  EXPECT_EQ(rows[1].callbook, "W1AW        ");
  EXPECT_EQ(rows[1].chron, DateNumber("12/31/49"));
  EXPECT_EQ(rows[1].file, 2);
  EXPECT_EQ(rows[1].record, 1);
}

TEST_F(LogDatabaseTest, RowsAreVisibleAfterTheCheckpointOnly) {
  ASSERT_TRUE(database.open());
  store(test::sampleContact(), 1);
  EXPECT_EQ(test::indexRows(data.path("LOGINDEX.INX")).size(), 0u);
  database.checkpoint();
  EXPECT_EQ(test::indexRows(data.path("LOGINDEX.INX")).size(), 1u);
  store(test::sampleContact(), 1);
  database.flushToDisk();
  database.close();
  EXPECT_EQ(test::indexRows(data.path("LOGINDEX.INX")).size(), 2u);
}

// A write that fails at any step of a checkpoint leaves the database as the
// last commit counts it (after the redo writes the next open does): the
// checkpoint before it whole, and the failing one whole or not at all. On the
// storage thread the failure is thrown by the next call that waits for it,
// never passed over.
TEST_F(LogDatabaseTest, AFullDiskKeepsWhatACheckpointStored) {
  for (bool onStorageThread : {false, true})
    for (long failing = 1;; ++failing) {
      SCOPED_TRACE("write " + std::to_string(failing) + " fails" + (onStorageThread ? ", storage thread" : ""));
      suite.text(32) = " 10";
      suite.text(33) = " 20";
      DataDirectory fresh;
      fresh.write(suite);
      LogDatabase db(suite);
      ASSERT_TRUE(db.open());
      if (onStorageThread) db.startStorageThread();
      auto add = [&](const char* call) {
        TransferRecord record = test::sampleContact(call);
        record.flags() = "/D291";
        int32_t n = db.appendContact(2, record);
        db.insertIndexRow(2, n, record);
      };
      for (int i = 0; i < 3; ++i) add("W1AW");
      db.checkpoint();
      for (int i = 0; i < 2; ++i) add("K1ABC");
      failWriteAfter(failing);
      bool failed = false;
      try {
        if (onStorageThread) db.handOverCheckpoint();
        db.checkpoint();
      } catch (const RunTimeError& error) {
        EXPECT_EQ(error.number(), kDiskFull);
        failed = true;
      }
      failWriteAfter(0);
      db.close();
      if (!failed) break;  // no write left to fail
      LogDatabase reopened(suite);
      ASSERT_TRUE(reopened.open());
      reopened.close();
      const int32_t counted = test::lastContactOf(fresh.path("LOG002.DAT"));
      EXPECT_TRUE(counted == 3 || counted == 5) << counted;
      EXPECT_EQ(test::indexRows(fresh.path("LOGINDEX.INX")).size(), static_cast<size_t>(counted));
      for (int32_t n = 1; n <= counted; ++n)
        EXPECT_EQ(test::logRecord(fresh.path("LOG002.DAT"), n).substr(0, 1), n <= 3 ? "W" : "K") << n;
      std::string totals = test::readFile(fresh.path("LOGM.DAT"));
      EXPECT_EQ(leadingNumber(totals.substr(44 * 128, 20)), 20 + counted);
    }
}

// Checkpoints handed to the storage thread are stored in their order while
// contacts are appended; the checkpoint after them waits for them, and then
// the files hold exactly what was appended.
TEST_F(LogDatabaseTest, TheStorageThreadStoresEveryHandedOverCheckpoint) {
  ASSERT_TRUE(database.open());
  database.startStorageThread();
  for (int i = 1; i <= 1050; ++i) {
    TransferRecord record = test::sampleContact(i % 2 ? "W1AW" : "DL1ABC");
    store(record, i % 2 ? 2 : 1);
    if (i % 100 == 0) database.handOverCheckpoint();
  }
  database.checkpoint();
  EXPECT_EQ(test::lastContactOf(data.path("LOG001.DAT")) + test::lastContactOf(data.path("LOG002.DAT")), 1050);
  EXPECT_EQ(test::indexRows(data.path("LOGINDEX.INX")).size(), 1050u);
  database.close();
  std::vector<test::StoredRow> rows = test::indexRows(data.path("LOGINDEX.INX"));
  ASSERT_EQ(rows.size(), 1050u);
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].file, i % 2 ? 1 : 2) << i;
    EXPECT_EQ(rows[i].record, static_cast<int64_t>(i / 2 + 1)) << i;
  }
  EXPECT_EQ(test::logRecord(data.path("LOG002.DAT"), 525).substr(0, 4), "W1AW");
  EXPECT_EQ(leadingNumber(totalsRecord(44).substr(0, 20)), 10 + 525);
  EXPECT_EQ(leadingNumber(totalsRecord(45).substr(0, 20)), 20 + 525);
}

// The thread gathers checkpoints into groups, but never sits on one: a
// checkpoint handed over alone is stored without another call, and the count
// of stored contacts follows it.
TEST_F(LogDatabaseTest, ACheckpointHandedOverAloneIsStoredWithoutAnotherCall) {
  ASSERT_TRUE(database.open());
  database.startStorageThread();
  for (int i = 0; i < 3; ++i) store(test::sampleContact("W1AW"), 2);
  EXPECT_EQ(database.indexedContacts(), 3);
  database.handOverCheckpoint();
  for (int wait = 0; wait < 5000 && database.storedContacts() < 3; ++wait) ::usleep(1000);
  EXPECT_EQ(database.storedContacts(), 3);
  EXPECT_EQ(test::lastContactOf(data.path("LOG002.DAT")), 3);
  EXPECT_EQ(test::indexRows(data.path("LOGINDEX.INX")).size(), 3u);
  database.close();
}

// The award summary reaches DXCC.INX as the changed slots of the records it
// holds, and as whole records past its end: the file holds every kept record
// and stays a file of whole records.
TEST_F(LogDatabaseTest, AwardRecordsReachTheFileSlotBySlotOrWhole) {
  ASSERT_TRUE(database.open());
  struct Step {
    int record;
    size_t offset;
    char fill;
    size_t fileRecords;  // after the checkpoint
  };
  const Step steps[] = {
      {5, 0, 'a', 5},     // past the end: records 1-4 a hole of zero bytes
      {5, 420, 'b', 5},   // the last slot of a record the file holds
      {2, 200, 'c', 5},   // a slot inside the hole
      {2, 20, 'd', 5},    // another, and a third in the same checkpoint
      {7, 40, 'e', 7},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE("record " + std::to_string(step.record) + " at " + std::to_string(step.offset));
    database.writeAwardSlot(step.record, step.offset, std::string(20, step.fill));
    if (step.fill == 'd') database.writeAwardSlot(2, 60, std::string(20, 'f'));
    database.checkpoint();
    const std::string file = test::readFile(data.path("DXCC.INX"));
    ASSERT_EQ(file.size(), step.fileRecords * 440);
    for (int n = 1; n <= static_cast<int>(step.fileRecords); ++n)
      EXPECT_EQ(file.substr(static_cast<size_t>(n - 1) * 440, 440), database.awardRecord(n)) << n;
  }
  EXPECT_EQ(database.awardRecord(2).substr(200, 20), std::string(20, 'c'));
  EXPECT_EQ(database.awardRecord(5).substr(420, 20), std::string(20, 'b'));
  database.close();
}

// Checkpoints stored as one group (they queue behind the first while another
// connection holds the index table's write lock) leave each award record as
// the last of them did: a record written whole replaces every slot of it that
// the group's earlier checkpoints changed, and one not changed again stays.
TEST_F(LogDatabaseTest, AGroupOfCheckpointsLeavesEachAwardRecordAsTheLastOfThemDid) {
  ASSERT_TRUE(database.open());
  database.writeAwardSlot(3, 0, std::string(20, 'x'));  // past the end: the file holds three records
  database.writeAwardSlot(4, 0, std::string(20, 'x'));
  database.checkpoint();
  database.startStorageThread();
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(data.path("LOGINDEX.INX").c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const int32_t before = test::lastContactOf(data.path("LOG002.DAT"));
  store(test::sampleContact("W1AW"), 2);
  database.handOverCheckpoint();  // its records are written, then it waits for the lock
  for (int wait = 0; wait < 5000 && std::filesystem::file_size(data.path("LOG002.DAT")) < (before + 2) * 128u; ++wait)
    ::usleep(1000);
  struct Change {
    int record;
    size_t offset;
    char fill;
  };
  const std::vector<std::vector<Change>> group = {
      {{3, 20, 'a'}, {4, 20, 'a'}},
      {{3, 40, 'b'}, {4, 60, 'b'}},
      {{3, 20, 'c'}, {3, 40, 'd'}, {4, 40, 'd'}},  // record 3 whole, one slot of record 4
  };
  for (const std::vector<Change>& checkpoint : group) {
    for (const Change& change : checkpoint)
      database.writeAwardSlot(change.record, change.offset, std::string(20, change.fill));
    store(test::sampleContact("W1AW"), 2);
    database.handOverCheckpoint();
  }
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  database.checkpoint();
  const std::string file = test::readFile(data.path("DXCC.INX"));
  ASSERT_GE(file.size(), 4 * 440u);
  for (int n : {3, 4}) EXPECT_EQ(file.substr(static_cast<size_t>(n - 1) * 440, 440), database.awardRecord(n)) << n;
  EXPECT_EQ(file.substr(2 * 440, 80), std::string(20, 'x') + std::string(20, 'c') + std::string(20, 'd') +
                                          std::string(20, '\0'));
  EXPECT_EQ(file.substr(3 * 440, 80), std::string(20, 'x') + std::string(20, 'a') + std::string(20, 'd') +
                                          std::string(20, 'b'));
  EXPECT_EQ(test::lastContactOf(data.path("LOG002.DAT")), before + 4);
  database.close();
}

TEST_F(LogDatabaseTest, AMissingLogFileIsFileNotFound) {
  ASSERT_TRUE(database.open());
  try {
    database.appendContact(3, test::sampleContact());
    FAIL() << "no error";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), kFileNotFound);
  }
}

}  // namespace
}  // namespace ridu2
