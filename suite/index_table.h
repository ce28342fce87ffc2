// The indexed table LITable in LOGINDEX.INX, kept in SQLite: five columns
// (CALLBOOK, ALPHA, CHRON, FILE, RECORD), indexes Field1 (CALLBOOK, CHRON),
// Field2 (ALPHA, CHRON) and Field3 (CHRON). Rows are inserted inside one open
// transaction; a checkpoint commits it, so a checkpointed row survives a crash.
// The transaction starts with the first insert after a checkpoint, so no write
// lock is held while nothing is being stored.
//
// Inserted rows first land in the table LIPending of the same file, which has
// no indexes, so a checkpoint writes a few pages instead of one page of every
// index per row. Closing the table moves them into LITable in one transaction
// (rebuilding the indexes when the new rows are more than an eighth of the
// old); opening it moves in whatever a crash left behind. Every program that
// opens the table through this engine therefore sees every checkpointed row in
// LITable.
//
// The table LIRedo of the same file holds writes to other files that a commit
// makes together with its rows (see LogDatabase::checkpoint): the rows and the
// writes that count them are committed as one, and the writes are done after
// the commit, again on the next open when a crash came between.
//
// The WAL is copied into the file by a connection and a thread of their own
// (WalCopier) while this one goes on writing, so the close's checkpoint,
// which the close waits for, copies little more than the last index built.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace ridu2 {

class WalCopier;

// When an open index table's WAL is copied into its file, besides the close.
struct WalCopying {
  // By a connection and a thread of their own beside the writer (WalCopier),
  // each time this many more frames (pages) are committed: 16 MB, a few copies
  // in an import of a million contacts. 0: never, and the library's automatic
  // checkpoint copies every 65536 frames on the writer instead.
  int afterFrames = 4096;
  // By the writer itself past this many frames in the WAL (256 MB), so that it
  // starts again from its beginning.
  int mostFrames = 65536;
};

struct IndexRow {
  std::string callbook;  // 12 characters
  std::string alpha;     // 12 characters
  double chron = 0;
  int16_t file = 0;
  int32_t record = 0;
};

// A write of `bytes` as record `record` (records of bytes.size() bytes, from 1)
// of the file `file` of the data directory. `before`, when not empty, is what
// the record held before: a record that holds neither was changed by someone
// else since, and the write is not done again.
struct RedoWrite {
  std::string file;
  int64_t record = 0;
  std::string bytes;
  std::string before;
};

class IndexedTable {
 public:
  IndexedTable();
  ~IndexedTable();
  IndexedTable(const IndexedTable&) = delete;
  IndexedTable& operator=(const IndexedTable&) = delete;

  // How long a write waits for another program holding the database before it
  // fails with a RunTimeError (Permission denied) instead of hanging.
  static constexpr int kBusyTimeoutMs = 10000;
  // Rows handed to SQLite in one statement: one statement of many rows costs
  // much less than as many statements of one.
  static constexpr size_t kBatchRows = 100;

  // Opens `file` and its table LITable. The table is used by one thread at a
  // time (another may take it over once the first is done with it). A file that cannot be opened as this
  // table (missing, not an SQLite database, no LITable with the five columns)
  // is a RunTimeError with the number 73.
  void open(const std::filesystem::path& file, int busyTimeoutMs = kBusyTimeoutMs,
            WalCopying copying = {});
  // Makes the named index current ("Field1", "Field2" or "Field3"); returns its
  // number. Any other name is a RunTimeError.
  int setCurrentIndex(const std::string& name);
  // Adds the row (keys cut or padded to 12 characters); nothing is replaced.
  // Rows are handed to SQLite a hundred at a time and at each checkpoint.
  void insert(const IndexRow& row);
  // The same for each of `rows` in order. Rows whose keys are 12 characters
  // already are handed to SQLite from the caller's strings, a statement of
  // kBatchRows at a time, without a copy.
  void insert(std::span<const IndexRow> rows);
  // Commits every row inserted so far to the disk.
  void checkpoint();
  // The same, with `redo` replacing the redo writes of the last commit.
  void commit(const std::vector<RedoWrite>& redo);
  // The redo writes of the last commit, until clearRedo.
  std::vector<RedoWrite> redoWrites();
  // Forgets the redo writes: they are on the disk.
  void clearRedo();
  // Commits, moves the pending rows into LITable and writes the file to the disk.
  void close();
  // Closes without committing: rows inserted since the last commit are dropped.
  void abandon();
  bool isOpen() const { return db_ != nullptr; }
  int currentIndex() const { return currentIndex_; }

  // Creates an empty LOGINDEX.INX with the table and its indexes.
  static void create(const std::filesystem::path& file);

  // Every committed row in the order of insertion, the pending ones included,
  // read one at a time without changing the file (for dumps and checks). A
  // file that is not the table is a RunTimeError with the number 73.
  static void forEachRow(const std::filesystem::path& file, const std::function<void(const IndexRow&)>& visit);
  static std::vector<IndexRow> readRows(const std::filesystem::path& file);
  // SQLite's integrity check of the file, read-only: "ok" when it is sound,
  // else what it found ("cannot be opened" when it is no database at all).
  static std::string integrityCheck(const std::filesystem::path& file);

 private:
  void begin();
  void release();
  void copyCommittedFrames() noexcept;
  static int walCommitted(void* table, sqlite3* db, const char* name, int frames);
  void movePendingRows();
  void insertWaitingRows();
  void insertRows(std::span<const IndexRow> rows);
  enum class Statement { one, batch, redo };
  sqlite3_stmt* prepared(sqlite3_stmt*& statement, Statement which);
  std::filesystem::path path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;       // one row
  sqlite3_stmt* insertBatch_ = nullptr;  // kBatchRows rows
  sqlite3_stmt* insertRedo_ = nullptr;
  std::vector<IndexRow> waiting_;
  bool inTransaction_ = false;
  int currentIndex_ = 0;
  std::unique_ptr<WalCopier> copier_;
  WalCopying copying_;
  int framesCommitted_ = 0;
  int framesCopied_ = 0;
};

}  // namespace ridu2
