// The indexed table LITable on SQLite. Rows go in through one prepared insert
// with bound parameters into the pending table, inside a write transaction that
// the checkpoint commits; closing moves them into LITable and syncs the file.
#include "suite/index_table.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>

#include "suite/errors.h"
#include "suite/numbers.h"
#include "suite/side_thread.h"
#include "suite/text.h"

namespace fs = std::filesystem;

namespace ridu2 {

namespace {

constexpr size_t kKeyWidth = 12;
constexpr std::array<const char*, 5> kColumns{"CALLBOOK", "ALPHA", "CHRON", "FILE", "RECORD"};
constexpr std::array<const char*, 3> kIndexNames{"Field1", "Field2", "Field3"};

constexpr const char* kTable =
    "CREATE TABLE LITable (CALLBOOK TEXT, ALPHA TEXT, CHRON REAL, FILE INTEGER, RECORD INTEGER);";
constexpr const char* kPendingTable =
    "CREATE TABLE IF NOT EXISTS LIPending (CALLBOOK TEXT, ALPHA TEXT, CHRON REAL, FILE INTEGER, RECORD INTEGER);";
constexpr const char* kRedoTable =
    "CREATE TABLE IF NOT EXISTS LIRedo (FILE TEXT, RECORD INTEGER, BYTES BLOB, BEFORE BLOB);";
constexpr std::array<const char*, 3> kIndexDefinitions{"CREATE INDEX IF NOT EXISTS Field1 ON LITable (CALLBOOK, CHRON);",
                                                       "CREATE INDEX IF NOT EXISTS Field2 ON LITable (ALPHA, CHRON);",
                                                       "CREATE INDEX IF NOT EXISTS Field3 ON LITable (CHRON);"};
constexpr const char* kDropIndexes =
    "DROP INDEX IF EXISTS Field1; DROP INDEX IF EXISTS Field2; DROP INDEX IF EXISTS Field3;";

// The index build sorts in worker threads, one for each core (SQLite caps
// them at eight): measured on a million rows, 1.56-2.06 s without them,
// 1.38-1.40 s with eight.
std::string sortThreads() {
  return "PRAGMA threads=" + std::to_string(std::max(1u, std::thread::hardware_concurrency())) + ";";
}

// The connection's settings while the indexes are rebuilt:
// - Each sort thread holds a list as large as the page cache while it sorts,
//   so the cache is cut to 1000 KiB: the close of a million rows then needs
//   about 15 MB less memory and takes as long (lists of 0.25-2 MB measured
//   alike).
// - The pages of the dropped indexes and of the emptied pending table are not
//   overwritten with zeros (the library's default here), which wrote them all
//   once more: dropping the indexes of a million rows took 0.27-0.34 s instead
//   of 0.03-0.05 s. What they held is not gone from the file anyway: every
//   row lives on in LITable and its new indexes.
constexpr const char* kRebuildSettings = "PRAGMA cache_size=-1000; PRAGMA secure_delete=FAST;";

// The page size of a new file, whatever the library's default. The close of
// a million rows, measured: 4096 bytes 1.9-2.3 s; 1024 and 2048 2.4-2.9 s;
// 8192 and 16384 2.2-2.7 s. The whole import measured alike with 1024, 2048
// and 4096, though a checkpoint's commit writes fewer bytes in smaller pages.
constexpr const char* kPageSize = "PRAGMA page_size=4096;";

// Below this many pending rows the indexes are never rebuilt.
constexpr int64_t kRebuildAtLeast = 10000;
// From one new row for every eight old ones the indexes are rebuilt: going in
// through them costs a page read and write per row once they outgrow the page
// cache. Measured on a table of 1,000,000 rows, inserting against rebuilding:
// 60,000 new rows 1.9 s against 3.2 s, 100,000 3.9 s against 3.5 s, 150,000
// 4.0-5.1 s against 3.4 s, 300,000 7.1 s against 4.6 s; on 200,000 rows the
// same share breaks even.
constexpr int64_t kRebuildFromOneNewRowIn = 8;

// WAL: readers of other suite programs are not blocked by our open transaction;
// NORMAL: a commit survives a crash of the process without a sync per
// checkpoint; closing the table syncs the whole file.
// The writer checkpoints the WAL into the file only every 65536 pages (256
// MB): a checkpoint inside a commit stalls the storage thread for 0.14-0.17 s,
// long enough for the reading to wait on it. Measured on an import of a
// million contacts: 3.71-4.32 s, 4.00 s on average, against 4.05-4.59 s,
// 4.24 s, with a checkpoint every 8192 pages. An open table copies it beside
// the writer long before that (WalCopying::afterFrames).
constexpr const char* kDurability =
    "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=65536;";

int errorNumberOf(int sqliteCode) {
  switch (sqliteCode & 0xff) {
    case SQLITE_FULL: return kDiskFull;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_READONLY:
    case SQLITE_PERM: return kPermissionDenied;
    default: return kDeviceIoError;
  }
}

[[noreturn]] void fail(int number, const std::string& what, sqlite3* db) {
  std::string detail = db ? sqlite3_errmsg(db) : "out of memory";
  throw RunTimeError(number, describeError(number) + ": " + what + " (" + detail + ")");
}

void execute(sqlite3* db, const char* sql, const std::string& what) {
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) fail(errorNumberOf(rc), what, db);
}

void makeIndexes(sqlite3* db, const std::string& what) {
  for (const char* index : kIndexDefinitions) execute(db, index, what);
}

// Whether the file holds the tables and indexes beside LITable: read from the
// schema's rows, which costs less than a statement that makes or counts them.
bool hasEveryPart(sqlite3* db, const std::string& what) {
  static constexpr std::array<std::pair<const char*, const char*>, 5> kParts{{
      {"table", "LIPending"}, {"table", "LIRedo"}, {"index", "Field1"}, {"index", "Field2"}, {"index", "Field3"}}};
  std::array<bool, kParts.size()> found{};
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT type, name FROM sqlite_schema", -1, &statement, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
    for (size_t i = 0; i < kParts.size(); ++i)
      found[i] = found[i] || (type && name && std::string_view(type) == kParts[i].first &&
                              equalsNoCase(name, kParts[i].second));
    rc = SQLITE_OK;
  }
  sqlite3_finalize(statement);
  if (rc != SQLITE_DONE && rc != SQLITE_OK) fail(errorNumberOf(rc), what, db);
  return std::all_of(found.begin(), found.end(), [](bool f) { return f; });
}

// Why `db` is not the index table: its error code and message, or SQLITE_OK
// when it holds LITable with the five columns in their order.
std::pair<int, std::string> indexTableProblem(sqlite3* db) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, "PRAGMA table_info(LITable)", -1, &statement, nullptr);
  size_t column = 0;
  bool matches = true;
  while (rc == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
    matches = matches && column < kColumns.size() && name && equalsNoCase(name, kColumns[column]);
    ++column;
  }
  if (rc == SQLITE_OK) rc = sqlite3_finalize(statement);
  if (rc != SQLITE_OK) return {rc, sqlite3_errmsg(db)};
  if (!matches || column != kColumns.size())
    return {SQLITE_NOTFOUND, "no table LITable with the columns CALLBOOK, ALPHA, CHRON, FILE, RECORD"};
  return {SQLITE_OK, {}};
}

}  // namespace

// Copies the committed frames of the WAL into the file on a connection and a
// thread of its own, beside the writer: WAL mode lets one checkpoint run while
// one connection writes, and a passive one never waits for it nor makes it
// wait. A copy that is busy or fails leaves its frames in the WAL, where every
// reader still finds them, so nothing is lost and nothing is reported: the
// close's own checkpoint copies whatever is left and is the one whose failure
// counts.
class WalCopier {
 public:
  explicit WalCopier(std::filesystem::path file) : file_(std::move(file)) {}
  // Once a copy under way has ended.
  ~WalCopier() {
    side_.wait();
    // Not the last connection to the file (the writer's is open), so its
    // close neither checkpoints nor removes the WAL.
    sqlite3_close(db_);
  }
  WalCopier(const WalCopier&) = delete;
  WalCopier& operator=(const WalCopier&) = delete;

  // Starts a copy of what is committed now and returns at once; false, and
  // nothing started, while the copy started before is under way.
  bool copy() {
    if (side_.busy()) return false;
    side_.wait();  // ended: gives back nothing, as copyNow throws nothing
    side_.start([this] { copyNow(); });
    return true;
  }

 private:
  void copyNow() {
    if (!db_ && sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
      return;  // the handle is closed with the copier
    // A connection finds the WAL with a read: a checkpoint before that copies nothing.
    sqlite3_exec(db_, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  }

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;  // used on the side thread only, between a start and its end
  SideThread side_;        // last: ended first
};

IndexedTable::IndexedTable() = default;

IndexedTable::~IndexedTable() {
  try {
    close();
  } catch (const RunTimeError&) {
    // Leaving anyway: what was checkpointed is on the disk.
  }
}

void IndexedTable::abandon() {
  if (!db_) return;
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  release();
}

void IndexedTable::open(const fs::path& file, int busyTimeoutMs, WalCopying copying) {
  close();
  copying_ = copying;
  const std::string what = "index table " + file.string();
  // One thread at a time uses the connection (the storage thread only between
  // a hand-over and the caller's wait for it), so it takes no mutex of its
  // own: each of the five binds of a row took and released one.
  int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  std::pair<int, std::string> problem{rc, db_ ? sqlite3_errmsg(db_) : "out of memory"};
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db_, busyTimeoutMs);
    problem = indexTableProblem(db_);
  }
  try {
    // Held by another program: not a missing table, so not error 73.
    if ((problem.first & 0xff) == SQLITE_BUSY) fail(kPermissionDenied, what, db_);
    if (problem.first != SQLITE_OK)
      throw RunTimeError(kIndexEngineMissing,
                         describeError(kIndexEngineMissing) + ": " + what + " (" + problem.second + ")");
    if (sqlite3_db_readonly(db_, "main") == 1) throw RunTimeError(kPermissionDenied, "Permission denied: " + what);
    execute(db_, kDurability, what);
    if (copying_.afterFrames > 0) sqlite3_wal_hook(db_, &IndexedTable::walCommitted, this);
    framesCommitted_ = framesCopied_ = 0;
    // A table or an index lost (dropped by another program, or never made) is
    // made again; a file that has them all is only looked at.
    if (!hasEveryPart(db_, what)) {
      execute(db_, kPendingTable, what);
      execute(db_, kRedoTable, what);
      execute(db_, sortThreads().c_str(), what);
      makeIndexes(db_, what);
    }
    path_ = file;
    movePendingRows();
  } catch (const RunTimeError&) {
    release();
    throw;
  }
  currentIndex_ = 0;
}

namespace {

// The first column of the first row of `sql` as a number.
int64_t integerOf(sqlite3* db, const std::string& sql, const std::string& what) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
  int64_t count = 0;
  if (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
    count = sqlite3_column_int64(statement, 0);
    rc = SQLITE_OK;
  }
  sqlite3_finalize(statement);
  if (rc != SQLITE_OK) fail(errorNumberOf(rc), what, db);
  return count;
}

int64_t rowCount(sqlite3* db, const char* table, const std::string& what) {
  return integerOf(db, std::string("SELECT count(*) FROM ") + table, what);
}

// 0 for an empty table, else at least its number of rows, and that number
// while rows were only ever added, or all deleted at once (as the pending
// table's are): found at once, where counting a million rows reads them all
// (30-45 ms).
int64_t rowsAtMost(sqlite3* db, const char* table, const std::string& what) {
  return integerOf(db, std::string("SELECT ifnull(max(rowid), 0) FROM ") + table, what);
}

// The settings that kRebuildSettings changes, as they are now, as statements
// that put them back.
std::string settingsBeforeARebuild(sqlite3* db, const std::string& what) {
  const int64_t secureDelete = integerOf(db, "PRAGMA secure_delete", what);  // 2 is FAST
  return "PRAGMA cache_size=" + std::to_string(integerOf(db, "PRAGMA cache_size", what)) +
         "; PRAGMA secure_delete=" + (secureDelete == 2 ? "FAST" : std::to_string(secureDelete)) + ";";
}

}  // namespace

// One transaction: either every pending row is in LITable or none is. Many new
// rows into large random-key indexes cost a page write per row, so when the new
// rows are more than an eighth of the old ones the indexes are dropped and
// built again by sorting. The rows move in the transaction that builds the
// first index; each further index is a transaction of its own, so that the
// copier copies what one wrote while the next is built and the close's last
// checkpoint copies only the last (the smallest). An index that a crash
// left unmade is made by the next open, as any index lost.
void IndexedTable::movePendingRows() {
  const std::string what = "moving rows into index table " + path_.string();
  // Estimates will do for the choice: a rebuild is as sound as going in
  // through the indexes, only slower or faster.
  const int64_t pending = rowsAtMost(db_, "LIPending", what);
  if (pending == 0) return;
  const int64_t present = rowsAtMost(db_, "LITable", what);
  bool rebuild = pending >= kRebuildAtLeast && pending * kRebuildFromOneNewRowIn >= present;
  // Into an empty table, a rebuild renames the pending table and makes its
  // indexes; fewer rows go in through the indexes, as a rename and three new
  // indexes would cost a small import far more than its rows.
  const bool takeTheirPlace = rebuild && present == 0;
  // A failure here ends with the connection released (open and close), so
  // the settings are put back only on success.
  const std::string settingsBefore = rebuild ? settingsBeforeARebuild(db_, what) : std::string();
  execute(db_, "BEGIN IMMEDIATE", what);
  try {
    if (rebuild) {
      execute(db_, sortThreads().c_str(), what);
      execute(db_, kRebuildSettings, what);
      execute(db_, kDropIndexes, what);
    }
    if (takeTheirPlace) {
      // The pending rows are the whole table: it takes their place as it stands.
      execute(db_, "DROP TABLE LITable; ALTER TABLE LIPending RENAME TO LITable;", what);
      execute(db_, kPendingTable, what);
    } else {
      execute(db_, "INSERT INTO LITable SELECT * FROM LIPending ORDER BY rowid; DELETE FROM LIPending;", what);
    }
    if (rebuild) {
      // What the reading committed is copied into the file while the first
      // index is built, and what each index wrote while the next is built.
      if (framesCommitted_ >= copying_.afterFrames && framesCommitted_ > framesCopied_) copyCommittedFrames();
      for (size_t i = 0; i < kIndexDefinitions.size(); ++i) {
        if (i > 0) execute(db_, "BEGIN IMMEDIATE", what);
        execute(db_, kIndexDefinitions[i], what);
        if (i + 1 < kIndexDefinitions.size()) execute(db_, "COMMIT", what);
      }
    }
    execute(db_, "COMMIT", what);
    if (rebuild) execute(db_, settingsBefore.c_str(), what);
  } catch (const RunTimeError&) {
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

// The inserts are prepared when first used: a run that stores nothing (most
// short imports) never pays for compiling them.
sqlite3_stmt* IndexedTable::prepared(sqlite3_stmt*& statement, Statement which) {
  if (statement) return statement;
  std::string sql;
  if (which == Statement::redo) {
    sql = "INSERT INTO LIRedo (FILE, RECORD, BYTES, BEFORE) VALUES (?, ?, ?, ?)";
  } else {
    sql = "INSERT INTO LIPending (CALLBOOK, ALPHA, CHRON, FILE, RECORD) VALUES (?, ?, ?, ?, ?)";
    if (which == Statement::batch)
      for (size_t row = 1; row < kBatchRows; ++row) sql += ", (?, ?, ?, ?, ?)";
  }
  const int rc = sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
  if (rc != SQLITE_OK) fail(errorNumberOf(rc), "index table " + path_.string(), db_);
  return statement;
}

int IndexedTable::setCurrentIndex(const std::string& name) {
  for (size_t i = 0; i < kIndexNames.size(); ++i)
    if (name == kIndexNames[i]) return currentIndex_ = static_cast<int>(i) + 1;
  throw RunTimeError(kIllegalFunctionCall, describeError(kIllegalFunctionCall) + ": no index " + name +
                                               " in the index table");
}

void IndexedTable::begin() {
  if (inTransaction_) return;
  execute(db_, "BEGIN IMMEDIATE", "index table " + path_.string());
  inTransaction_ = true;
}

void IndexedTable::insert(const IndexRow& row) {
  if (!db_) throw RunTimeError(kBadFileMode, describeError(kBadFileMode) + ": index table not open");
  waiting_.push_back({fitWidth(row.callbook, kKeyWidth), fitWidth(row.alpha, kKeyWidth), row.chron, row.file,
                      row.record});
  if (waiting_.size() == kBatchRows) insertWaitingRows();
}

void IndexedTable::insert(std::span<const IndexRow> rows) {
  if (!db_) throw RunTimeError(kBadFileMode, describeError(kBadFileMode) + ": index table not open");
  auto fullWidth = [](const IndexRow& row) { return row.callbook.size() == kKeyWidth && row.alpha.size() == kKeyWidth; };
  // Rows already waiting go first: the order of insertion is kept.
  while (!waiting_.empty() && !rows.empty()) {
    insert(rows.front());
    rows = rows.subspan(1);
  }
  while (rows.size() >= kBatchRows) {
    const std::span<const IndexRow> statement = rows.first(kBatchRows);
    if (std::all_of(statement.begin(), statement.end(), fullWidth)) {
      insertRows(statement);
    } else {
      for (const IndexRow& row : statement) insert(row);  // fitted, and handed over with the last of them
    }
    rows = rows.subspan(kBatchRows);
  }
  for (const IndexRow& row : rows) insert(row);
}

// Rows that fail to go in are dropped with the error: the error trap ends the
// run, and no later checkpoint tries them again.
void IndexedTable::insertWaitingRows() {
  if (waiting_.empty()) return;
  std::vector<IndexRow> rows;
  rows.swap(waiting_);
  waiting_.reserve(kBatchRows);
  insertRows(rows);
}

// `rows` (keys of 12 characters) in statements of kBatchRows, the rest one at
// a time. Every parameter is bound again before each step, so the bindings
// are never cleared.
void IndexedTable::insertRows(std::span<const IndexRow> rows) {
  begin();
  size_t first = 0;
  while (first < rows.size()) {
    const bool batch = rows.size() - first >= kBatchRows;
    sqlite3_stmt* statement = batch ? prepared(insertBatch_, Statement::batch) : prepared(insert_, Statement::one);
    const size_t perStatement = batch ? kBatchRows : 1;
    for (size_t i = 0; i < perStatement; ++i) {
      const IndexRow& row = rows[first + i];
      const int column = static_cast<int>(i) * 5;
      sqlite3_bind_text(statement, column + 1, row.callbook.data(), static_cast<int>(row.callbook.size()), SQLITE_STATIC);
      sqlite3_bind_text(statement, column + 2, row.alpha.data(), static_cast<int>(row.alpha.size()), SQLITE_STATIC);
      sqlite3_bind_double(statement, column + 3, row.chron);
      sqlite3_bind_int(statement, column + 4, row.file);
      sqlite3_bind_int(statement, column + 5, row.record);
    }
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (rc != SQLITE_DONE) fail(errorNumberOf(rc), "inserting into index table " + path_.string(), db_);
    first += perStatement;
  }
}

void IndexedTable::checkpoint() { commit({}); }

void IndexedTable::commit(const std::vector<RedoWrite>& redo) {
  if (!db_) return;
  insertWaitingRows();
  if (!redo.empty()) {
    const std::string what = "writing index table " + path_.string();
    begin();
    execute(db_, "DELETE FROM LIRedo", what);
    sqlite3_stmt* insertRedo = prepared(insertRedo_, Statement::redo);
    for (const RedoWrite& write : redo) {
      sqlite3_bind_text(insertRedo, 1, write.file.data(), static_cast<int>(write.file.size()), SQLITE_STATIC);
      sqlite3_bind_int64(insertRedo, 2, write.record);
      sqlite3_bind_blob(insertRedo, 3, write.bytes.data(), static_cast<int>(write.bytes.size()), SQLITE_STATIC);
      sqlite3_bind_blob(insertRedo, 4, write.before.data(), static_cast<int>(write.before.size()), SQLITE_STATIC);
      const int rc = sqlite3_step(insertRedo);
      sqlite3_reset(insertRedo);
      sqlite3_clear_bindings(insertRedo);
      if (rc != SQLITE_DONE) fail(errorNumberOf(rc), what, db_);
    }
  }
  if (!inTransaction_) return;
  // The next insert opens the next transaction, so no write lock is held while
  // the program waits for the operator.
  inTransaction_ = false;
  const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    inTransaction_ = !sqlite3_get_autocommit(db_);
    fail(errorNumberOf(rc), "writing index table " + path_.string(), db_);
  }
}

std::vector<RedoWrite> IndexedTable::redoWrites() {
  std::vector<RedoWrite> writes;
  if (!db_) return writes;
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT FILE, RECORD, BYTES, BEFORE FROM LIRedo ORDER BY rowid", -1, &statement,
                              nullptr);
  auto bytes = [&](int column) {
    const void* b = sqlite3_column_blob(statement, column);
    return std::string(b ? static_cast<const char*>(b) : "", static_cast<size_t>(sqlite3_column_bytes(statement, column)));
  };
  while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
    writes.push_back({bytes(0), sqlite3_column_int64(statement, 1), bytes(2), bytes(3)});
    rc = SQLITE_OK;
  }
  sqlite3_finalize(statement);
  if (rc != SQLITE_DONE && rc != SQLITE_OK) fail(errorNumberOf(rc), "reading index table " + path_.string(), db_);
  return writes;
}

void IndexedTable::clearRedo() {
  if (!db_) return;
  const std::string what = "writing index table " + path_.string();
  if (rowCount(db_, "LIRedo", what) == 0) return;
  begin();
  execute(db_, "DELETE FROM LIRedo", what);
  checkpoint();
}

// Called by SQLite after each commit of the writer, with the frames the WAL
// holds now. It takes the place of the library's automatic checkpoint.
int IndexedTable::walCommitted(void* table, sqlite3* db, const char*, int frames) {
  auto& self = *static_cast<IndexedTable*>(table);
  if (frames < self.framesCommitted_) self.framesCopied_ = 0;  // the WAL started again from its beginning
  self.framesCommitted_ = frames;
  if (frames - self.framesCopied_ >= self.copying_.afterFrames) {
    self.copyCommittedFrames();
  } else if (frames >= self.copying_.mostFrames) {
    // The copier never catches up with a writer that goes on committing, so
    // the WAL is never found wholly copied and never starts again: what the
    // copier was not asked to copy (less than afterFrames) is copied
    // here, between the writer's transactions, so that the next one starts
    // it again. Busy while the copier copies: then at a later commit.
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  }
  return SQLITE_OK;
}

// Never throws (it runs inside SQLite's commit): a copier that cannot be
// started leaves the copy to the close.
void IndexedTable::copyCommittedFrames() noexcept {
  if (copying_.afterFrames <= 0) return;
  try {
    if (!copier_) copier_ = std::make_unique<WalCopier>(path_);
    if (!copier_->copy()) return;  // asked again at the next commit
  } catch (const std::exception&) {
    // No copier: the writer copies past mostFrames.
  }
  framesCopied_ = framesCommitted_;
}

void IndexedTable::close() {
  if (!db_) return;
  std::optional<RunTimeError> failure;
  try {
    checkpoint();
    movePendingRows();
    // The copier is ended first: a checkpoint of its own still under way
    // would make this one busy, and this one must copy everything.
    copier_.reset();
    execute(db_, "PRAGMA wal_checkpoint(TRUNCATE)", "writing index table " + path_.string());
  } catch (const RunTimeError& error) {
    failure = error;
  }
  release();
  if (failure) throw *failure;
}

void IndexedTable::release() {
  copier_.reset();
  sqlite3_finalize(insert_);
  insert_ = nullptr;
  sqlite3_finalize(insertBatch_);
  insertBatch_ = nullptr;
  sqlite3_finalize(insertRedo_);
  insertRedo_ = nullptr;
  waiting_.clear();
  sqlite3_close_v2(db_);
  db_ = nullptr;
  inTransaction_ = false;
  currentIndex_ = 0;
}

void IndexedTable::create(const fs::path& file) {
  sqlite3* db = nullptr;
  const std::string what = "creating index table " + file.string();
  const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  try {
    if (rc != SQLITE_OK) fail(errorNumberOf(rc), what, db);
    execute(db, kPageSize, what);  // before the WAL is made: it fixes the page size
    execute(db, kDurability, what);
    execute(db, "BEGIN", what);
    execute(db, kTable, what);
    makeIndexes(db, what);
    execute(db, kPendingTable, what);
    execute(db, kRedoTable, what);
    execute(db, "COMMIT", what);
  } catch (const RunTimeError&) {
    sqlite3_close(db);
    throw;
  }
  sqlite3_close(db);
}

void IndexedTable::forEachRow(const fs::path& file, const std::function<void(const IndexRow&)>& visit) {
  const std::string what = "index table " + file.string();
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    rc = indexTableProblem(db).first;
  }
  if (rc != SQLITE_OK) {
    std::string detail = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw RunTimeError(kIndexEngineMissing, describeError(kIndexEngineMissing) + ": " + what + " (" + detail + ")");
  }
  bool hasPending = sqlite3_table_column_metadata(db, nullptr, "LIPending", "RECORD", nullptr, nullptr, nullptr,
                                                  nullptr, nullptr) == SQLITE_OK;
  std::string sql = "SELECT CALLBOOK, ALPHA, CHRON, FILE, RECORD FROM LITable";
  if (hasPending) sql += " UNION ALL SELECT CALLBOOK, ALPHA, CHRON, FILE, RECORD FROM LIPending";
  sqlite3_stmt* statement = nullptr;
  rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
  auto text = [&](int column) {
    const unsigned char* t = sqlite3_column_text(statement, column);
    return std::string(t ? reinterpret_cast<const char*>(t) : "",
                       static_cast<size_t>(sqlite3_column_bytes(statement, column)));
  };
  try {
    while (rc == SQLITE_OK && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
      visit({text(0), text(1), sqlite3_column_double(statement, 2),
             clampToInt16(static_cast<double>(sqlite3_column_int64(statement, 3))),
             clampToInt32(static_cast<double>(sqlite3_column_int64(statement, 4)))});
      rc = SQLITE_OK;
    }
  } catch (...) {
    sqlite3_finalize(statement);
    sqlite3_close(db);
    throw;
  }
  sqlite3_finalize(statement);
  if (rc != SQLITE_DONE && rc != SQLITE_OK) {
    std::string detail = sqlite3_errmsg(db);
    sqlite3_close(db);
    throw RunTimeError(kIndexEngineMissing,
                       describeError(kIndexEngineMissing) + ": reading " + what + " (" + detail + ")");
  }
  sqlite3_close(db);
}

std::vector<IndexRow> IndexedTable::readRows(const fs::path& file) {
  std::vector<IndexRow> rows;
  forEachRow(file, [&](const IndexRow& row) { rows.push_back(row); });
  return rows;
}

std::string IndexedTable::integrityCheck(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string result = "cannot be opened";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK) {
      result.clear();
      while (sqlite3_step(statement) == SQLITE_ROW)
        if (const unsigned char* line = sqlite3_column_text(statement, 0)) result += reinterpret_cast<const char*>(line);
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return result;
}

}  // namespace ridu2
