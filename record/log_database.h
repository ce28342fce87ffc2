// The suite's log database as the import sees it: the log files (through the
// suite's log-file selection), the index table LITable in LOGINDEX.INX, the
// totals in LOGM.DAT records 44 and 45 (and text settings 32, 33), the prefix
// table LOGP.INX and the award summary DXCC.INX. Opened once at start-up, kept
// open for the run, closed together when the program leaves.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "record/prefix_index.h"
#include "suite/files.h"
#include "suite/index_table.h"
#include "suite/logfiles.h"

namespace ridu2 {

struct Suite;
struct TransferRecord;

// Widths of the 16 fields of a log record (entries 1..16, sum 128); the same
// table is handed to the reader of files in this layout.
inline constexpr std::array<int, 17> kLogFieldWidths = {0, 12, 8, 5, 4, 12, 12, 12, 20, 1, 1, 4, 4, 3, 22, 4, 4};

// The channel number the index table is opened on (text setting 71).
inline constexpr int kIndexTableChannel = 1;

// One entry of the prefix table LOGP.INX, as read at start-up.
struct PrefixEntry {
  std::string prefix;   // without trailing blanks; empty matches every text
  int32_t country = 0;  // numeric value of the country text
  bool dated = false;   // the date field is not blank
  int16_t day = 0;      // DayNumber of the date, when dated
  char flag = ' ';      // "A" valid after the day, "D" valid before it
};

// Every entry of an open prefix table LOGP.INX (entry e is record e + 37).
std::vector<PrefixEntry> readPrefixEntries(const RandomFile& prefixTable);

// The 128 bytes of the log record of a contact: fields 1-14 from slots 1-14,
// field 15 from characters 5-8 of `frequency`, field 16 from `stored_number`.
std::string logRecordBytes(const TransferRecord& record);
// The same formed in the kLogRecordLength bytes from `bytes`.
void formLogRecord(char* bytes, const TransferRecord& record);

class SideThread;
class WriteBack;

class LogDatabase {
 public:
  explicit LogDatabase(Suite& suite);
  // Without close, nothing more is committed: the rows inserted since the last
  // checkpoint name records that were never written.
  ~LogDatabase();
  LogDatabase(const LogDatabase&) = delete;
  LogDatabase& operator=(const LogDatabase&) = delete;
  // Opens the four files, each located with LocateDataFile, and the log files
  // of both codes, checking their headers. A missing or damaged file is a
  // RunTimeError naming it, with nothing written; an index table that cannot
  // be opened is the RunTimeError 73. Returns true.
  bool open();
  void close();

  // Appends the contact to log file `code` as contact n = the header's last
  // contact number + 1 and returns n. Its record (the 16 fields, record n + 1),
  // the header's number and the totals (text settings 32/33 at once, LOGM.DAT
  // records 44/45) are kept in memory until the next checkpoint.
  int32_t appendContact(int code, const TransferRecord& record);
  void insertIndexRow(int code, int32_t number, const TransferRecord& record);
  // The same with the day number of the contact's date, worked out once per
  // contact by the caller (DayNumber).
  void insertIndexRow(int code, int32_t number, const TransferRecord& record, int16_t day);
  // Stores everything appended since the last checkpoint, in the commit order
  // described at its definition, and returns when it is stored. After a
  // failure the database stores nothing more; close then drops what no
  // checkpoint committed.
  void checkpoint();
  // From now until close, handOverCheckpoint stores on a thread of its own.
  void startStorageThread();
  // A checkpoint of everything appended so far. With the storage thread, it is
  // queued and stored there while the caller goes on (the caller waits only
  // while several are queued; a failure of one before is thrown here).
  // Without it, the same as checkpoint.
  void handOverCheckpoint();
  // Contacts (counted by their index rows) since open whose checkpoint is
  // stored (its index commit done: the next open finishes its later writes
  // when they failed): what a count shown may say. Any thread may ask.
  int64_t storedContacts() const { return storedContacts_.load(std::memory_order_acquire); }
  // Contacts with an index row since open, stored or not.
  int64_t indexedContacts() const { return takenContacts_ + static_cast<int64_t>(rows_.size()); }
  // Forces the log files, the totals and the award summary to the disk.
  void flushToDisk();

  // Award summary record n (award_record::kLength bytes, zero bytes past the end of DXCC.INX)
  // and its change. Records once read are kept: nothing else writes the file
  // during the run. A changed record names contacts the log headers do not
  // count yet, so it reaches the file with the headers, at the next checkpoint:
  // its changed slots (20 bytes each), or the whole record when it lies past
  // the end of the file, which stays a file of whole records.
  const std::string& awardRecord(int n);
  // Bytes from `offset` of award record n (one slot) replaced in place: the
  // rest of the record is not copied.
  void writeAwardSlot(int n, size_t offset, std::string_view bytes);

  RandomFile& prefixTable() { return prefixes_; }
  IndexedTable& indexTable() { return index_; }
  // Prefix entry e (1-based) is record e + 37 of LOGP.INX. The import never
  // writes the table, so it is read once at start-up.
  const std::vector<PrefixEntry>& prefixEntries() const { return prefixEntries_; }
  // The entries bucketed for the look-up, built with them.
  const PrefixIndex& prefixIndex() const { return prefixIndex_; }

 private:
  // What one checkpoint writes, taken out of the buffers by the caller's
  // thread, so that it can be stored on the storage thread while the next
  // contacts are appended.
  struct CheckpointWrites {
    std::vector<RecordBatch> records;
    std::vector<IndexRow> rows;
    std::vector<FileWrite> counts;  // headers, totals, award records
  };
  class StorageThread;

  // Award record n as kept for the run, read from DXCC.INX the first time.
  std::string& keptAwardRecord(int n);
  void addToTotal(const std::string& kind);
  void formTotalText(bool u);
  // Everything appended since the last checkpoint into `writes`, whose
  // buffers (those of a checkpoint stored before, or none) are reused.
  void takeCheckpoint(CheckpointWrites& writes);
  // With `writeBack`, the disk writes of the group's log records are started
  // there once they are written; with `recordWriter`, the records are written
  // there while the index rows are inserted.
  void store(std::span<CheckpointWrites> group, WriteBack* writeBack = nullptr, SideThread* recordWriter = nullptr);
  static void writeRecordsOf(std::span<const CheckpointWrites> group, WriteBack* writeBack);
  static void mergeCounts(std::vector<FileWrite>& into, std::vector<FileWrite>&& next);
  void waitForStorageThread();
  void finishInterruptedCheckpoint();
  template <typename Step>
  void guarded(Step&& step);  // by reference: no copy of the step per call

  Suite& suite_;
  IndexedTable index_;
  RandomFile totals_, prefixes_, awards_;
  RandomFile awardSlots_;  // DXCC.INX as records of one slot
  LogFiles logs_;
  std::map<int, std::string> awardRecords_;
  std::map<int, uint32_t> changedAwardSlots_;  // award record -> a bit for each changed slot
  int64_t awardRecordsInFile_ = 0;             // whole records in DXCC.INX once its writes are done
  float totalOther_ = 0, totalU_ = 0;
  // LOGM.DAT records 44 and 45 as read at start-up; only their first 20 bytes change.
  std::string totalOtherRecord_, totalURecord_;
  bool totalOtherChanged_ = false, totalUChanged_ = false;
  bool broken_ = false;  // a write failed: nothing more is committed
  std::vector<IndexRow> rows_;  // index rows since the last checkpoint
  int64_t takenContacts_ = 0;                   // rows taken into checkpoints since open
  std::atomic<int64_t> storedContacts_{0};  // rows of the stored ones
  CheckpointWrites taking_;  // the buffers of the next checkpoint
  std::unique_ptr<StorageThread> storage_;
  std::vector<PrefixEntry> prefixEntries_;
  PrefixIndex prefixIndex_;
};

}  // namespace ridu2
