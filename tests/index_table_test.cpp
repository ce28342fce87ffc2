// The indexed table LITable on SQLite: rows, checkpoints that survive a killed
// process, the refusal (error 73) of files that are not the table, and a
// second program holding the database.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <thread>

#include "suite/errors.h"
#include "suite/fault_points.h"
#include "suite/index_table.h"
#include "suite/text.h"
#include "tests/test_support.h"

namespace ridu2 {
namespace {

// A second connection, as another program of the suite would hold it.
class Connection {
 public:
  explicit Connection(const std::filesystem::path& file) { sqlite3_open(file.c_str(), &db_); }
  ~Connection() { sqlite3_close(db_); }
  std::string text(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    std::string result;
    if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
      const auto* column = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      result = column ? column : "";
    }
    sqlite3_finalize(statement);
    return result;
  }
  int exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

 private:
  sqlite3* db_ = nullptr;
};

IndexRow rowNumber(int n) {
  return {"K9QQX", "W1/K9QQX", -1642 + n / 1440.0, 2, n};
}

// A sound file whose rows have all left the pending table, with its three
// indexes.
void expectMovedAndIndexed(Connection& check) {
  EXPECT_EQ(check.text("PRAGMA integrity_check"), "ok");
  EXPECT_EQ(check.text("SELECT count(*) FROM LIPending"), "0");
  EXPECT_EQ(check.text("SELECT group_concat(name) FROM (SELECT name FROM sqlite_master WHERE type = 'index' "
                       "ORDER BY name)"),
            "Field1,Field2,Field3");
}

int errorNumberOfOpening(const std::filesystem::path& file) {
  IndexedTable table;
  try {
    table.open(file);
  } catch (const RunTimeError& error) {
    return error.number();
  }
  return 0;
}

TEST(IndexedTable, StoresTheRowsWithKeysOfTwelveCharacters) {
  test::TempDir dir;
  const auto file = dir / "LOGINDEX.INX";
  IndexedTable::create(file);
  {
    IndexedTable table;
    table.open(file);
    EXPECT_EQ(table.setCurrentIndex("Field1"), 1);
    EXPECT_EQ(table.currentIndex(), 1);
    table.insert({"K9QQX", "A-CALLSIGN-TOO-LONG", 12.5, 2, 7});
    table.insert(rowNumber(8));
    table.close();
    EXPECT_FALSE(table.isOpen());
  }
  Connection check(file);
  EXPECT_EQ(check.text("SELECT count(*) FROM LITable"), "2");
  EXPECT_EQ(check.text("SELECT CALLBOOK || '|' || ALPHA || '|' || CHRON || '|' || FILE || '|' || RECORD "
                       "FROM LITable WHERE RECORD = 7"),
            "K9QQX       |A-CALLSIGN-T|12.5|2|7");
  EXPECT_EQ(check.text("SELECT group_concat(name) FROM (SELECT name FROM sqlite_master WHERE type = 'index' "
                       "ORDER BY name)"),
            "Field1,Field2,Field3");
}

// Rows handed over many at a time keep their order and get keys of twelve
// characters, whether they go in from where they lie (keys of twelve
// already), fitted one by one (a short or long key among them), or after
// rows that were waiting from single inserts.
TEST(IndexedTable, RowsHandedOverTogetherKeepTheirOrderAndTheirKeysFitted) {
  test::TempDir dir;
  const auto file = dir / "LOGINDEX.INX";
  IndexedTable::create(file);
  auto key = [](int n) {
    std::string text = "K" + std::to_string(n);
    if (n == 150) return text;                          // short
    if (n == 320) return text + "-TOO-LONG-FOR-A-KEY";  // long
    return text + std::string(12 - text.size(), ' ');
  };
  std::vector<IndexRow> rows;
  for (int n = 1; n <= 560; ++n) rows.push_back({key(n), key(n), n / 1440.0, static_cast<int16_t>(1 + n % 2), n});
  {
    IndexedTable table;
    table.open(file);
    table.insert(rows[0]);  // waiting when the first span comes
    table.insert(std::span<const IndexRow>(rows).subspan(1, 250));
    table.checkpoint();
    table.insert(std::span<const IndexRow>(rows).subspan(251));
    table.close();
  }
  const std::vector<IndexRow> stored = IndexedTable::readRows(file);
  ASSERT_EQ(stored.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i + 1));
    EXPECT_EQ(stored[i].record, rows[i].record);
    EXPECT_EQ(stored[i].file, rows[i].file);
    EXPECT_EQ(stored[i].callbook, fitWidth(rows[i].callbook, 12));
    EXPECT_EQ(stored[i].alpha, fitWidth(rows[i].alpha, 12));
  }
}

TEST(IndexedTable, UnknownIndexNameIsARunTimeError) {
  test::TempDir dir;
  IndexedTable::create(dir / "LOGINDEX.INX");
  IndexedTable table;
  table.open(dir / "LOGINDEX.INX");
  EXPECT_EQ(table.setCurrentIndex("Field3"), 3);
  EXPECT_THROW(table.setCurrentIndex("Field4"), RunTimeError);
}

TEST(IndexedTable, CheckpointedRowsSurviveAKilledProcess) {
  test::TempDir dir;
  const auto file = dir / "LOGINDEX.INX";
  IndexedTable::create(file);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    IndexedTable table;
    table.open(file);
    table.setCurrentIndex("Field1");
    for (int n = 1; n <= 150; ++n) {
      table.insert(rowNumber(n));
      if (n == 100) table.checkpoint();
    }
    kill(getpid(), SIGKILL);
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

  IndexedTable reopened;
  reopened.open(file);
  reopened.insert(rowNumber(101));
  reopened.close();
  Connection check(file);
  EXPECT_EQ(check.text("PRAGMA integrity_check"), "ok");
  EXPECT_EQ(check.text("SELECT count(*) FROM LITable"), "101");
  EXPECT_EQ(check.text("SELECT max(RECORD) FROM LITable WHERE RECORD <= 100"), "100");
  EXPECT_EQ(check.text("SELECT count(*) FROM LITable WHERE RECORD = 101"), "1");
}

TEST(IndexedTable, RowsAfterTheLastCheckpointAreCommittedByClose) {
  test::TempDir dir;
  const auto file = dir / "LOGINDEX.INX";
  IndexedTable::create(file);
  {
    IndexedTable table;
    table.open(file);
    for (int n = 1; n <= 5; ++n) table.insert(rowNumber(n));
  }  // leaving through the destructor, as after a run-time error
  Connection check(file);
  EXPECT_EQ(check.text("SELECT count(*) FROM LITable"), "5");
}

TEST(IndexedTable, FilesThatAreNotTheTableGiveError73) {
  test::TempDir dir;
  test::writeFile(dir / "TEXT.INX", "This is a text file, not a table.\r\n");
  test::writeFile(dir / "EMPTY.INX", "");
  {
    Connection other(dir / "OTHER.INX");
    other.exec("CREATE TABLE Contacts (CALL TEXT)");
  }
  {
    Connection wrong(dir / "WRONG.INX");
    wrong.exec("CREATE TABLE LITable (CALLBOOK TEXT, ALPHA TEXT, CHRON REAL)");
  }
  for (const char* name : {"TEXT.INX", "EMPTY.INX", "OTHER.INX", "WRONG.INX", "MISSING.INX"})
    EXPECT_EQ(errorNumberOfOpening(dir / name), kIndexEngineMissing) << name;
  EXPECT_FALSE(std::filesystem::exists(dir / "MISSING.INX"));
}

TEST(IndexedTable, AnotherProgramHoldingTheDatabaseGivesAnErrorNotAHang) {
  test::TempDir dir;
  const auto file = dir / "LOGINDEX.INX";
  IndexedTable::create(file);
  Connection other(file);
  ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);
  IndexedTable table;
  table.open(file, 50);
  try {
    table.insert(rowNumber(1));
    table.checkpoint();
    FAIL() << "checkpoint went through a held write lock";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), kPermissionDenied);
  }
  other.exec("ROLLBACK");
  table.insert(rowNumber(1));
  table.close();
  EXPECT_EQ(other.text("SELECT count(*) FROM LITable"), "1");
}

}  // namespace
}  // namespace ridu2

namespace ridu2 {
namespace {

TEST(IndexedTable, CheckpointedRowsAreReadBackWhileTheTableIsOpen) {
  test::TempDir dir;
  const auto file = dir / "LOGINDEX.INX";
  IndexedTable::create(file);
  IndexedTable table;
  table.open(file);
  for (int n = 1; n <= 3; ++n) table.insert(rowNumber(n));
  EXPECT_TRUE(IndexedTable::readRows(file).empty());
  table.checkpoint();
  auto rows = IndexedTable::readRows(file);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2].record, 3);
  table.close();
  EXPECT_EQ(IndexedTable::readRows(file).size(), 3u);
}

// Many new rows rebuild the indexes, into an empty table and into one that
// holds rows already; few new rows into a large one go in through them. Either
// way every row is in LITable, in order, and the indexes are there and sound.
TEST(IndexedTable, PendingRowsMoveIntoTheTableWithItsIndexes) {
  test::TempDir dir;
  const auto file = dir / "LOGINDEX.INX";
  IndexedTable::create(file);
  for (int batch : {12000, 50, 11000}) {
    IndexedTable table;
    table.open(file);
    for (int n = 1; n <= batch; ++n) {
      table.insert(rowNumber(n));
      if (n % 100 == 0) table.checkpoint();
    }
    table.close();
  }
  Connection check(file);
  expectMovedAndIndexed(check);
  EXPECT_EQ(check.text("SELECT count(*) FROM LITable"), "23050");
  EXPECT_EQ(check.text("SELECT RECORD FROM LITable WHERE rowid = 12001"), "1");
  EXPECT_EQ(check.text("SELECT RECORD FROM LITable WHERE rowid = 12051"), "1");
  EXPECT_EQ(check.text("SELECT RECORD FROM LITable WHERE rowid = 23050"), "11000");
}

// A file that lost its pending and redo tables or an index (another program,
// an older file) gets them back at the open; a few rows into an empty table
// go in through its indexes, in order.
TEST(IndexedTable, TheOpenMakesWhatIsMissingAndFewRowsGoInThroughTheIndexes) {
  const char* losses[] = {"", "DROP TABLE LIRedo", "DROP TABLE LIPending", "DROP INDEX Field2",
                          "DROP TABLE LIPending; DROP TABLE LIRedo; DROP INDEX Field1; DROP INDEX Field3"};
  for (const char* loss : losses) {
    SCOPED_TRACE(loss);
    test::TempDir dir;
    const auto file = dir / "LOGINDEX.INX";
    IndexedTable::create(file);
    {
      Connection damage(file);
      ASSERT_EQ(damage.exec(loss), SQLITE_OK);
    }
    IndexedTable table;
    table.open(file);
    for (int n = 1; n <= 30; ++n) table.insert(rowNumber(n));
    table.close();
    Connection check(file);
    expectMovedAndIndexed(check);
    EXPECT_EQ(check.text("SELECT group_concat(RECORD) FROM LITable WHERE rowid IN (1, 2, 30)"), "1,2,30");
    EXPECT_EQ(check.text("SELECT count(*) FROM LITable"), "30");
    EXPECT_EQ(check.text("SELECT count(*) FROM LIRedo"), "0");
  }
}


// The wait status of a child process that runs `body` and leaves.
template <typename Body>
int statusOfAChild(Body body) {
  const pid_t child = fork();
  if (child == 0) {
    body();
    _exit(3);
  }
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child ? status : -1;
}

// 12,000 checkpointed pending rows; the close rebuilds the indexes.
void fillForARebuild(IndexedTable& table, const std::filesystem::path& file) {
  table.open(file);
  for (int n = 1; n <= 12000; ++n) {
    table.insert(rowNumber(n));
    if (n % 100 == 0) table.checkpoint();
  }
}

// Killed at a write or sync of the close's rebuild, the next open finds every
// checkpointed row, once, with the indexes sound: the rows move in one
// transaction and an index left unmade is made by the next open, into an
// empty table and into one that holds rows already.
TEST(IndexedTable, ARebuildKilledAtAnyStageLosesNoRow) {
  installSqliteFaultShim();
  test::TempDir dir;
  const auto empty = dir / "EMPTY.INX", holding = dir / "HOLDING.INX";
  IndexedTable::create(empty);
  IndexedTable::create(holding);
  {
    IndexedTable table;
    table.open(holding);
    for (int n = 100001; n <= 130000; ++n) {
      table.insert(rowNumber(n));
      if (n % 100 == 0) table.checkpoint();
    }
    table.close();
  }
  struct Start {
    std::filesystem::path file;
    int rows;
  };
  for (const Start& start : {Start{empty, 0}, Start{holding, 30000}}) {
    const std::string rows = std::to_string(start.rows + 12000);
    long closeCalls = 0;
    {
      test::TempDir counted;
      const auto file = counted / "LOGINDEX.INX";
      std::filesystem::copy_file(start.file, file);
      IndexedTable table;
      fillForARebuild(table, file);
      planFault({0, FaultAction::fail, 5, kFaultSqlite});
      table.close();
      closeCalls = faultCallsCounted();
      clearFault();
    }
    ASSERT_GT(closeCalls, 4) << start.rows;
    for (long at : {1L, 2L, closeCalls / 4, closeCalls / 2, closeCalls - 2, closeCalls}) {
      test::TempDir killed;
      const auto file = killed / "LOGINDEX.INX";
      std::filesystem::copy_file(start.file, file);
      const int status = statusOfAChild([&] {
        IndexedTable table;
        fillForARebuild(table, file);
        planFault({at, FaultAction::kill, 5, kFaultSqlite});
        try {
          table.close();
        } catch (...) {
        }
      });
      const std::string where = "call " + std::to_string(at) + " of " + std::to_string(closeCalls) + ", " +
                                std::to_string(start.rows) + " rows before";
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << where;
      IndexedTable reopened;
      reopened.open(file);
      reopened.close();
      Connection check(file);
      EXPECT_EQ(check.text("PRAGMA integrity_check"), "ok") << where;
      EXPECT_EQ(check.text("SELECT count(*) FROM LITable"), rows) << where;
      EXPECT_EQ(check.text("SELECT count(DISTINCT RECORD) FROM LITable"), rows) << where;
      EXPECT_EQ(check.text("SELECT count(*) FROM LIPending"), "0") << where;
      EXPECT_EQ(check.text("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name LIKE 'Field_'"), "3")
          << where;
      EXPECT_EQ(check.text("PRAGMA journal_mode"), "wal") << where;
    }
  }
}

constexpr int kCopiedRows = 12000, kRowsPerCommit = 500;
constexpr int kCopyOften = 4;  // WAL frames

uintmax_t sizeOf(const std::filesystem::path& file) {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(file, error);
  return error ? 0 : size;
}

// Rows 1.. kCopiedRows in commits of kRowsPerCommit, the WAL copied whenever a
// few frames are committed; `committed` is told of each commit done.
void fillWhileTheWalIsCopied(IndexedTable& table, const std::function<void()>& committed) {
  for (int n = 1; n <= kCopiedRows; ++n) {
    table.insert(rowNumber(n));
    if (n % kRowsPerCommit == 0) {
      table.checkpoint();
      committed();
    }
  }
}

// The WAL is copied into the file while the table is written, not only at the
// close; the close (a rebuild of the indexes, copied too) still leaves every
// row in LITable with its indexes, and no WAL.
TEST(IndexedTable, TheWalIsCopiedBesideTheWriterAndTheCloseLeavesItEmpty) {
  test::TempDir dir;
  const auto file = dir / "LOGINDEX.INX";
  IndexedTable::create(file);
  const uintmax_t created = sizeOf(file);
  IndexedTable table;
  table.open(file, IndexedTable::kBusyTimeoutMs, {.afterFrames = kCopyOften});
  fillWhileTheWalIsCopied(table, [] {});
  for (int wait = 0; wait < 1000 && sizeOf(file) <= created; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_GT(sizeOf(file), created) << "nothing copied from the WAL before the close";
  table.close();
  EXPECT_EQ(sizeOf(dir / "LOGINDEX.INX-wal"), 0u);
  Connection check(file);
  expectMovedAndIndexed(check);
  EXPECT_EQ(check.text("SELECT count(*) FROM LITable"), std::to_string(kCopiedRows));
  EXPECT_EQ(check.text("SELECT count(DISTINCT RECORD) FROM LITable"), std::to_string(kCopiedRows));
}

// A writer that goes on committing keeps the WAL within its bound: past it,
// the writer copies what the copier was not asked to, between two of its
// transactions, so that the next one starts the WAL again from its beginning.
TEST(IndexedTable, TheWalStaysWithinItsBoundWhenTheCopierIsNotAsked) {
  test::TempDir dir;
  const auto file = dir / "LOGINDEX.INX";
  IndexedTable::create(file);
  constexpr int kMostFrames = 32, kFrame = 4096 + 24;
  IndexedTable table;
  table.open(file, IndexedTable::kBusyTimeoutMs, {.afterFrames = 1 << 30, .mostFrames = kMostFrames});
  uintmax_t largest = 0;
  fillWhileTheWalIsCopied(table, [&] { largest = std::max(largest, sizeOf(dir / "LOGINDEX.INX-wal")); });
  // A commit of kRowsPerCommit rows writes a few dozen frames at most.
  EXPECT_LT(largest, uintmax_t{3 * kMostFrames * kFrame}) << "the WAL grew past its bound";
  EXPECT_GT(largest, 0u);
  table.close();
  Connection check(file);
  expectMovedAndIndexed(check);
  EXPECT_EQ(check.text("SELECT count(*) FROM LITable"), std::to_string(kCopiedRows));
}

// A kill, or a failed write, sync or truncation, at calls spread over the
// filling and the close while the WAL is copied beside the writer: the call
// may be the copier's or the writer's. Every commit that returned is in the
// file after the next open, whole and once, with the indexes sound; a failure
// of the writer's is reported, and a run that reports none has stored every
// row (a failure of the copier's is not the import's: the close copies again).
TEST(IndexedTable, AFaultWhileTheWalIsCopiedKeepsEveryCommittedRow) {
  installSqliteFaultShim();
  test::TempDir dir;
  const auto empty = dir / "EMPTY.INX";
  IndexedTable::create(empty);
  const long calls = [&] {
    const auto file = dir / "COUNTED.INX";
    std::filesystem::copy_file(empty, file);
    planFault({0, FaultAction::fail, EIO, kFaultSqlite});
    IndexedTable table;
    table.open(file, IndexedTable::kBusyTimeoutMs, {.afterFrames = kCopyOften});
    fillWhileTheWalIsCopied(table, [] {});
    table.close();
    const long counted = faultCallsCounted();
    clearFault();
    return counted;
  }();
  ASSERT_GT(calls, 100);
  constexpr int kThrew = 1, kFired = 2;
  int failuresOfTheCopier = 0;
  for (FaultAction action : {FaultAction::fail, FaultAction::kill}) {
    for (long at = 1; at <= calls; at += std::max(1L, calls / 15)) {
      const std::string where = std::string(action == FaultAction::kill ? "kill" : "failure") + " at call " +
                                std::to_string(at) + " of about " + std::to_string(calls);
      SCOPED_TRACE(where);
      test::TempDir run;
      const auto file = run / "LOGINDEX.INX";
      std::filesystem::copy_file(empty, file);
      int told[2];
      ASSERT_EQ(pipe(told), 0);
      const int status = statusOfAChild([&] {
        close(told[0]);
        planFault({at, action, at % 2 ? EIO : ENOSPC, kFaultSqlite});
        int outcome = 0;
        try {
          IndexedTable table;
          table.open(file, IndexedTable::kBusyTimeoutMs, {.afterFrames = kCopyOften});
          fillWhileTheWalIsCopied(table, [&] { (void)!write(told[1], "c", 1); });
          table.close();
        } catch (const RunTimeError&) {
          outcome |= kThrew;
        }
        if (faultFired()) outcome |= kFired;
        _exit(outcome);
      });
      close(told[1]);
      int commitsReturned = 0;
      for (char c; read(told[0], &c, 1) == 1;) ++commitsReturned;
      close(told[0]);
      ASSERT_TRUE(WIFEXITED(status) || (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) << status;
      const int outcome = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      if (outcome == kFired) ++failuresOfTheCopier;

      {
        IndexedTable reopened;
        reopened.open(file);
        reopened.close();
      }
      EXPECT_EQ(sizeOf(file.string() + "-wal"), 0u);
      Connection check(file);
      expectMovedAndIndexed(check);
      const int rows = std::stoi(check.text("SELECT count(*) FROM LITable"));
      EXPECT_EQ(check.text("SELECT count(DISTINCT RECORD) FROM LITable"), std::to_string(rows));
      EXPECT_EQ(check.text("SELECT ifnull(max(RECORD), 0) FROM LITable"), std::to_string(rows)) << "not the first rows";
      EXPECT_EQ(rows % kRowsPerCommit, 0) << "a commit stored in part";
      EXPECT_GE(rows, commitsReturned * kRowsPerCommit) << "a commit that returned was lost";
      if (outcome == 0 || outcome == kFired) {
        EXPECT_EQ(rows, kCopiedRows) << "success reported, rows missing";
      }
    }
  }
  RecordProperty("failures_of_the_copier", failuresOfTheCopier);
  std::printf("faults while the WAL is copied: %ld calls, %d failures of the copier\n", calls, failuresOfTheCopier);
}

}  // namespace
}  // namespace ridu2
