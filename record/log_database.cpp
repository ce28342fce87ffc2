// Opening the log database and storing contacts into it: the log records and
// headers, the index rows of LITable, the two totals (text settings 32/33 and
// LOGM.DAT records 44/45) and the award summary, a checkpoint at a time.
#include "record/log_database.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "record/award_record.h"
#include "record/transfer_record.h"
#include "suite/bytes.h"
#include "suite/errors.h"
#include "suite/keys.h"
#include "suite/numbers.h"
#include "suite/suite.h"
#include "suite/text.h"
#include "suite/text_settings.h"
#include "suite/side_thread.h"
#include "suite/write_back.h"

namespace ridu2 {

namespace {

constexpr int64_t kTotalOtherRecord = 44, kTotalURecord = 45;
constexpr size_t kTotalsRecordLength = 128, kTotalTextWidth = 20;

// LOGP.INX: 21-byte records, prefix entry e in record e + 37.
constexpr size_t kPrefixRecordLength = 21;
constexpr int64_t kPrefixRecordsBefore = 37;
constexpr size_t kAwardRecordLength = award_record::kLength;
// A group's records are written beside its index rows from this many
// (the transfer checkpoints every 100).
constexpr size_t kContactsWorthTheSideThreads = 64;

// The totals in the suite's number form: a leading blank, no trailing zeros.
std::string totalText(float total) { return total < 0 ? singleText(total) : " " + singleText(total); }

// Field 16: `stored_number` as a whole single-precision number; anything but
// four bytes that are not four blanks is 0.
float storedWholeNumber(const std::string& bytes) {
  if (bytes.size() != 4 || bytes == "    ") return 0;
  float value = singleFromBytes(bytes);
  if (value == 0) return 0;
  double whole = std::isfinite(value) ? roundHalfEven(value) : value;
  return clampToInt16(whole);
}

// The settings are saved only when the program leaves normally, while LOGM.DAT
// is written at every checkpoint: after the trap or a crash the file holds the
// larger, truer count, and starting from the stale setting would shrink it.
float startingTotal(std::string& setting, const std::string& record) {
  double saved = leadingNumber(setting);
  double checkpointed = leadingNumber(std::string_view(record).substr(0, kTotalTextWidth));
  if (checkpointed <= saved) return static_cast<float>(saved);
  float total = static_cast<float>(checkpointed);
  setting = totalText(total);
  return total;
}

std::filesystem::path locate(Suite& suite, const char* name) { return LocateDataFile(suite.dataDirectory, name); }

// A file the log database cannot do without: missing, it is a RunTimeError
// naming it.
std::filesystem::path required(Suite& suite, const char* name) {
  std::filesystem::path path = locate(suite, name);
  if (path.empty())
    throw RunTimeError(kFileNotFound, describeError(kFileNotFound) + ": " + (suite.dataDirectory / name).string() +
                                          " (a file of the log database)");
  return path;
}

}  // namespace

LogDatabase::LogDatabase(Suite& suite) : suite_(suite), logs_(suite.dataDirectory) {}

LogDatabase::~LogDatabase() {
  storage_.reset();
  index_.abandon();
}

// Every file is found before anything is opened, so a missing one (the data
// directory moved, or a file lost) writes nothing; the log files are checked
// before any contact is stored.
bool LogDatabase::open() {
  storage_.reset();
  rows_.clear();
  taking_ = CheckpointWrites();
  takenContacts_ = 0;
  storedContacts_ = 0;
  logs_ = LogFiles(suite_.dataDirectory);
  awardRecords_.clear();
  changedAwardSlots_.clear();
  const std::filesystem::path indexPath = required(suite_, "LOGINDEX.INX"), totalsPath = required(suite_, "LOGM.DAT"),
                              prefixPath = required(suite_, "LOGP.INX"), awardPath = required(suite_, "DXCC.INX");
  for (int code : kImportLogFiles) logs_.open(code);  // refuses a damaged one
  logs_.closeAll();
  index_.open(indexPath);
  broken_ = false;
  finishInterruptedCheckpoint();
  suite_.text(setting::kIndexChannel) = numberText(kIndexTableChannel);
  suite_.text(setting::kIndexNumber) = numberText(index_.setCurrentIndex("Field1"));

  for (int code : kImportLogFiles) logs_.open(code);  // as the redo writes left them
  totals_ = RandomFile(totalsPath, kTotalsRecordLength);
  totalOtherRecord_ = totals_.read(kTotalOtherRecord);
  totalURecord_ = totals_.read(kTotalURecord);
  totalOther_ = startingTotal(suite_.text(setting::kTotalOther), totalOtherRecord_);
  totalU_ = startingTotal(suite_.text(setting::kTotalU), totalURecord_);

  prefixes_ = RandomFile(prefixPath, kPrefixRecordLength, false);
  prefixEntries_ = readPrefixEntries(prefixes_);
  std::vector<std::string_view> prefixTexts;
  prefixTexts.reserve(prefixEntries_.size());
  for (const PrefixEntry& entry : prefixEntries_) prefixTexts.emplace_back(entry.prefix);
  prefixIndex_.build(prefixTexts);

  awards_ = RandomFile(awardPath, kAwardRecordLength);
  awardSlots_ = RandomFile(awardPath, award_record::kSlotLength);
  awardRecordsInFile_ = static_cast<int64_t>(awards_.byteSize() / kAwardRecordLength);
  return true;
}

// The records read last in the process and their entries: every open of the
// log database reads the one prefix table, and its entries are parsed once.
std::vector<PrefixEntry> readPrefixEntries(const RandomFile& prefixTable) {
  static std::mutex guard;
  static std::string lastRecords;
  static std::vector<PrefixEntry> lastEntries;
  std::vector<PrefixEntry> parsed;
  int64_t entries = prefixTable.recordCount() - kPrefixRecordsBefore;
  if (entries <= 0) return parsed;
  std::string all = prefixTable.readRecords(kPrefixRecordsBefore + 1, entries);
  {
    std::lock_guard<std::mutex> lock(guard);
    if (all == lastRecords) return lastEntries;
  }
  parsed.reserve(static_cast<size_t>(entries));
  for (size_t at = 0; at < all.size(); at += kPrefixRecordLength) {
    ByteRecord entry(all.substr(at, kPrefixRecordLength));
    PrefixEntry& next = parsed.emplace_back();
    next.prefix = trimRight(entry.text(1, 6));
    next.country = clampToInt32(leadingNumber(entry.text(7, 6)));
    std::string date = entry.text(13, 8);
    next.dated = !trim(date).empty();
    next.day = next.dated ? DayNumber(date) : 0;
    next.flag = entry.character(21);
  }
  std::lock_guard<std::mutex> lock(guard);
  lastRecords = std::move(all);
  lastEntries = parsed;
  return parsed;
}

const std::string& LogDatabase::awardRecord(int n) { return keptAwardRecord(n); }

std::string& LogDatabase::keptAwardRecord(int n) {
  auto found = awardRecords_.find(n);
  if (found == awardRecords_.end()) found = awardRecords_.emplace(n, awards_.read(n)).first;
  return found->second;
}

void LogDatabase::writeAwardSlot(int n, size_t offset, std::string_view bytes) {
  std::string& record = keptAwardRecord(n);
  if (record.size() != kAwardRecordLength) record = fitWidth(record, kAwardRecordLength);
  if (offset > record.size() || bytes.size() > record.size() - offset) return;
  record.replace(offset, bytes.size(), bytes);
  if (bytes.empty()) return;
  uint32_t& changed = changedAwardSlots_[n];
  for (size_t slot = offset / award_record::kSlotLength; slot <= (offset + bytes.size() - 1) / award_record::kSlotLength;
       ++slot)
    changed |= uint32_t{1} << slot;
}

// The last checkpoint, its writes forced to the disk, and the redo writes
// forgotten. After a failure, or when this close fails, nothing more is
// committed: what the last commit counts is what the files hold, or will hold
// once the next open has done its redo writes. Every file is closed either way.
void LogDatabase::close() {
  std::exception_ptr failure;
  if (index_.isOpen() && !broken_) {
    try {
      checkpoint();
      flushToDisk();
      index_.clearRedo();
      index_.close();
    } catch (...) {
      failure = std::current_exception();
    }
  }
  storage_.reset();  // after a failure, once what it was storing has ended
  rows_.clear();
  index_.abandon();
  awardRecords_.clear();
  changedAwardSlots_.clear();
  logs_.closeAll();
  totals_.close();
  prefixes_.close();
  awards_.close();
  awardSlots_.close();
  if (failure) std::rethrow_exception(failure);
}

int32_t LogDatabase::appendContact(int code, const TransferRecord& record) {
  const OpenedLog& log = logs_.open(code);
  int32_t number = log.lastContact + 1;  // OpenLogFile refuses a number that cannot grow
  formLogRecord(logs_.appendedRecord(code, number), record);  // in the batch itself: no copy
  logs_.setLastContact(code, number, log.secondNumber);
  addToTotal(log.kind);
  LogAppended(suite_);
  return number;
}

void LogDatabase::addToTotal(const std::string& kind) {
  bool u = !kind.empty() && kind[0] == 'U';
  float& total = u ? totalU_ : totalOther_;
  total += 1;
  (u ? totalUChanged_ : totalOtherChanged_) = true;
}

// The totals' texts are formed when they are written, not per contact.
void LogDatabase::formTotalText(bool u) {
  std::string text = totalText(u ? totalU_ : totalOther_);
  (u ? totalURecord_ : totalOtherRecord_).replace(0, kTotalTextWidth, fitWidth(text, kTotalTextWidth));
  suite_.text(u ? setting::kTotalU : setting::kTotalOther) = std::move(text);
}

// Everything appended since the last checkpoint, taken out of the buffers:
// the log records, the index rows, and the writes that count them (the
// changed log headers, totals and award records), which count as written from
// now on.
void LogDatabase::takeCheckpoint(CheckpointWrites& writes) {
  logs_.takePendingRecords(writes.records);
  writes.rows.clear();
  writes.rows.swap(rows_);
  if (rows_.capacity() < writes.rows.size()) rows_.reserve(writes.rows.size());
  takenContacts_ += static_cast<int64_t>(writes.rows.size());
  writes.counts = logs_.takeHeaderWrites();
  const std::string totals = totals_.path().filename().string();
  if (totalOtherChanged_) {
    formTotalText(false);
    writes.counts.push_back({&totals_, {totals, kTotalOtherRecord, totalOtherRecord_, {}}});
    totalOtherChanged_ = false;
  }
  if (totalUChanged_) {
    formTotalText(true);
    writes.counts.push_back({&totals_, {totals, kTotalURecord, totalURecord_, {}}});
    totalUChanged_ = false;
  }
  // An award record's one changed slot, not all of it: a commit's redo rows
  // stay small when a checkpoint's contacts reach many countries. A record
  // with several changed slots is written whole (one write instead of one a
  // slot), and so is one past the end of the file, which stays a file of
  // whole records.
  const std::string awards = awards_.path().filename().string();
  for (const auto& [n, slots] : changedAwardSlots_) {
    const std::string& record = awardRecords_.at(n);
    if (n > awardRecordsInFile_ || std::popcount(slots) > 1) {
      writes.counts.push_back({&awards_, {awards, n, record, {}}});
      // Records before it read as zero bytes, as the file's hole does.
      awardRecordsInFile_ = std::max<int64_t>(awardRecordsInFile_, n);
      continue;
    }
    const int slot = std::countr_zero(slots);
    const int64_t slotRecord = (int64_t{n} - 1) * award_record::kSlots + slot + 1;
    const size_t at = static_cast<size_t>(slot) * award_record::kSlotLength;
    writes.counts.push_back({&awardSlots_, {awards, slotRecord, record.substr(at, award_record::kSlotLength), {}}});
  }
  changedAwardSlots_.clear();
}

std::string logRecordBytes(const TransferRecord& record) {
  std::string bytes(kLogRecordLength, ' ');
  formLogRecord(bytes.data(), record);
  return bytes;
}

namespace {

// Field `Slot` (1-16) of a log record: its text cut to its width, which is
// known when compiled, so each copy takes only the moves its width allows.
template <size_t Slot>
void putLogField(char* bytes, const TransferRecord& record) {
  constexpr size_t kAt = [] {
    size_t at = 0;
    for (size_t s = 1; s < Slot; ++s) at += static_cast<size_t>(kLogFieldWidths[s]);
    return at;
  }();
  constexpr auto kWidth = static_cast<size_t>(kLogFieldWidths[Slot]);
  std::string_view text;
  if constexpr (Slot == static_cast<size_t>(kFrequency)) {
    text = std::string_view(record.slots[kFrequency]).substr(0, 4);
  } else if constexpr (Slot == static_cast<size_t>(kSpare)) {
    // Field 15: characters 5-8 of the frequency.
    const std::string_view frequency = record.slots[kFrequency];
    if (frequency.size() > 4) text = frequency.substr(4);
  } else {
    text = record.slots[Slot];
  }
  copyShortText(bytes + kAt, text.data(), std::min(text.size(), kWidth));
}

template <size_t... Slots>
void putLogFields(char* bytes, const TransferRecord& record, std::index_sequence<Slots...>) {
  (putLogField<Slots + 1>(bytes, record), ...);
}

}  // namespace

// Formed in a fixed buffer, blanks first: every stored contact takes this.
void formLogRecord(char* bytes, const TransferRecord& record) {
  std::memset(bytes, ' ', kLogRecordLength);
  putLogFields(bytes, record, std::make_index_sequence<kSpare>());
  putLe32(bytes + kLogRecordLength - 4, floatBits(storedWholeNumber(record[kStoredNumber])));
}

template <typename Step>
void LogDatabase::guarded(Step&& step) {
  if (broken_)
    throw RunTimeError(kBadFileMode, describeError(kBadFileMode) + ": the log database stores nothing after a failed write");
  try {
    step();
  } catch (...) {
    broken_ = true;
    throw;
  }
}

void LogDatabase::insertIndexRow(int code, int32_t number, const TransferRecord& record) {
  insertIndexRow(code, number, record, DayNumber(record[kDate]));
}

// Both keys are 12 characters, trimmed and upper-cased by their own forming:
// the row is formed in place, with no copy of the call.
void LogDatabase::insertIndexRow(int code, int32_t number, const TransferRecord& record, int16_t day) {
  guarded([&] {
    IndexRow& row = rows_.emplace_back();
    IndexKeys(row.callbook, row.alpha, record[kCall]);
    row.chron = day + TimeNumber(record[kTime]);
    row.file = static_cast<int16_t>(code);
    row.record = number;
  });
}

// The commit order. What the log headers, the totals and DXCC.INX count or
// name is always exactly what LITable indexes, once each, with every counted
// record in its log file -- once the redo writes of the last commit are done,
// which the next open does when a crash or a failed write came between:
//   1. the new log records, one write per file, past what the headers count
//      (no reader looks there, and the next contacts are written over them);
//   2. one commit of the index table: the rows of those records and, as its
//      redo writes, the new headers, totals and award records;
//   3. those writes themselves.
// A crash before 2 leaves the files and the index as the last commit left
// them; a crash after it leaves the writes of 3 for the next open. Neither a
// header nor an index row ever runs ahead of the other for good. On the
// storage thread the checkpoints are stored in the order they were taken,
// one group at a time; a group of several is stored as one checkpoint holding
// all their contacts (their writes of counts joined by mergeCounts), so the
// order holds for it as well.
// The records of 1 may be written on the record writer while the rows are
// inserted here: the commit waits for them. A group of fewer than
// kContactsWorthTheSideThreads is written here, with no disk writes started
// early: handing it over would cost more than the writes, and a small
// transfer (most of them) then starts neither thread.
void LogDatabase::store(std::span<CheckpointWrites> group, WriteBack* writeBack, SideThread* recordWriter) {
  if (group.empty()) return;
  size_t contacts = 0;
  for (const CheckpointWrites& writes : group) contacts += writes.rows.size();
  if (contacts < kContactsWorthTheSideThreads) {
    writeBack = nullptr;
    recordWriter = nullptr;
  }
  if (!recordWriter) {
    writeRecordsOf(group, writeBack);
    for (const CheckpointWrites& writes : group) index_.insert(writes.rows);
  } else {
    recordWriter->start([group, writeBack] { writeRecordsOf(group, writeBack); });
    std::exception_ptr failure;
    try {
      for (const CheckpointWrites& writes : group) index_.insert(writes.rows);
    } catch (...) {
      failure = std::current_exception();
    }
    // The writes' failure first: it came first in the commit order.
    if (std::exception_ptr written = recordWriter->wait()) std::rethrow_exception(written);
    if (failure) std::rethrow_exception(failure);
  }
  std::vector<FileWrite>& counts = group.front().counts;
  for (CheckpointWrites& writes : group.subspan(1)) mergeCounts(counts, std::move(writes.counts));
  std::vector<RedoWrite> redo;
  redo.reserve(counts.size());
  for (const FileWrite& count : counts) redo.push_back(count.write);
  index_.commit(redo);
  // Committed: stored, even when a write of 3 fails (the next open does it).
  storedContacts_.fetch_add(static_cast<int64_t>(contacts), std::memory_order_release);
  for (const FileWrite& count : counts) count.file->write(count.write.record, count.write.bytes);
}

// The group's records of each file in one write, the files in the order they
// were first written: a checkpoint's records of a file follow those of the
// one before, and are written from where they lie, without joining them.
void LogDatabase::writeRecordsOf(std::span<const CheckpointWrites> group, WriteBack* writeBack) {
  std::vector<const RecordBatch*> batches;
  for (const CheckpointWrites& writes : group)
    for (const RecordBatch& batch : writes.records)
      if (!batch.bytes.empty()) batches.push_back(&batch);
  std::vector<std::string_view> pieces;
  for (size_t start = 0; start < batches.size(); ++start) {
    if (!batches[start]) continue;
    const RecordBatch& first = *batches[start];
    pieces.assign(1, first.bytes);
    int64_t next = first.first + static_cast<int64_t>(first.bytes.size() / kLogRecordLength);
    for (size_t later = start + 1; later < batches.size(); ++later) {
      if (!batches[later] || batches[later]->file != first.file || batches[later]->first != next) continue;
      pieces.push_back(batches[later]->bytes);
      next += static_cast<int64_t>(batches[later]->bytes.size() / kLogRecordLength);
      batches[later] = nullptr;
    }
    first.file->writeRecords(first.first, pieces);
    if (writeBack) writeBack->start(*first.file, first.first, next - first.first);
  }
}

// `next`, taken after `into`, joined to it: of a record both write, the
// write holds what the disk held before `into` and what `next` writes.
// Writes stay in the order they were first taken (the log headers before the
// award records), and no two of them overlap: a write again of the same bytes
// replaces the earlier one, a slot within an award record written whole is put
// into that record, and a whole record replaces the slots of it written before.
void LogDatabase::mergeCounts(std::vector<FileWrite>& into, std::vector<FileWrite>&& next) {
  for (FileWrite& count : next) {
    const size_t length = count.file->recordLength();
    const int64_t start = (count.write.record - 1) * static_cast<int64_t>(length);
    // Kept apart from `count`, which is moved into the first write it covers
    // while the later ones it covers are still to be found.
    const std::string file = count.write.file;
    bool placed = false;
    for (auto earlier = into.begin(); earlier != into.end();) {
      const size_t earlierLength = earlier->file->recordLength();
      const int64_t earlierStart = (earlier->write.record - 1) * static_cast<int64_t>(earlierLength);
      const bool sameFile = earlier->write.file == file;
      if (sameFile && !placed && earlierStart == start && earlierLength == length) {
        earlier->write.bytes = std::move(count.write.bytes);
        placed = true;
        break;
      }
      if (sameFile && !placed && earlierStart <= start &&
          start + static_cast<int64_t>(length) <= earlierStart + static_cast<int64_t>(earlierLength) &&
          earlier->write.bytes.size() == earlierLength && count.write.bytes.size() == length) {
        earlier->write.bytes.replace(static_cast<size_t>(start - earlierStart), length, count.write.bytes);
        placed = true;
        break;
      }
      if (sameFile && start <= earlierStart &&
          earlierStart + static_cast<int64_t>(earlierLength) <= start + static_cast<int64_t>(length)) {
        if (placed) {
          earlier = into.erase(earlier);
          continue;
        }
        count.write.before = std::move(earlier->write.before);
        *earlier = std::move(count);
        placed = true;
      }
      ++earlier;
    }
    if (!placed) into.push_back(std::move(count));
  }
}

void LogDatabase::checkpoint() {
  waitForStorageThread();
  guarded([&] {
    takeCheckpoint(taking_);
    store({&taking_, 1});
  });
}

// Checkpoints handed over wait in a queue of at most kQueuedCheckpoints. The
// thread stores them in groups, each group as one checkpoint (one commit):
// once one is queued it gathers until kGroupCheckpoints are, or for
// kGatherFor at most, or until the caller waits for them; what is queued
// when it starts is the group, up to the largest group so far allowed. That
// is kGroupCheckpoints for the first group and twice as many after each group
// stored, up to the whole queue: the first commits stay small (a disk with
// little room still takes one, and the count shown starts soon), the later
// ones large. A commit costs about as much as the rows of several
// checkpoints, and a larger one writes fewer index pages a contact, so the
// groups cut the thread's work, and when it falls behind the reading the
// groups grow instead of the reader waiting. The caller waits only while the
// queue is full, and wakes the thread only when it is idle or its group is
// complete, so a hand-over seldom makes a system call. After a failure the
// thread stores nothing more; the failure is kept for the caller's next call.
class LogDatabase::StorageThread {
 public:
  static constexpr size_t kQueuedCheckpoints = 32, kGroupCheckpoints = 8;
  static constexpr std::chrono::milliseconds kGatherFor{10};

  explicit StorageThread(LogDatabase& database) : database_(database), thread_([this] { run(); }) {}
  // Once what was handed over is stored (or a failure ended it).
  ~StorageThread() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
      sleep_ = Sleep::awake;
    }
    wake_.notify_one();
    thread_.join();
  }
  StorageThread(const StorageThread&) = delete;
  StorageThread& operator=(const StorageThread&) = delete;

  // Queues what `writes` holds, after waiting for room, and leaves in it the
  // buffers of a checkpoint stored before (or none); throws a failure of one
  // before.
  void handOver(CheckpointWrites& writes) {
    bool wake = false;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      waitUntil(lock, [&] { return queue_.size() < kQueuedCheckpoints; });
      queue_.push_back(std::move(writes));
      writes = CheckpointWrites();
      if (!spare_.empty()) {
        writes = std::move(spare_.back());
        spare_.pop_back();
      }
      wake = sleep_ == Sleep::idle || (sleep_ == Sleep::gathering && queue_.size() >= kGroupCheckpoints);
      if (wake) sleep_ = Sleep::awake;
    }
    if (wake) wake_.notify_one();
  }
  // Until everything handed over is stored; throws its failure.
  void wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    waitUntil(lock, [&] { return queue_.empty() && !storing_; });
  }

 private:
  enum class Sleep { awake, idle, gathering };

  template <typename Done>
  void waitUntil(std::unique_lock<std::mutex>& lock, Done done) {
    while (!failure_ && !done()) {
      callerWaits_ = true;
      if (sleep_ != Sleep::awake) {  // what it gathers is awaited now
        sleep_ = Sleep::awake;
        wake_.notify_one();
      }
      progress_.wait(lock);
    }
    if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
  }

  void run() {
    std::vector<CheckpointWrites> group;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      while (queue_.empty() && !quit_) {
        sleep_ = Sleep::idle;
        wake_.wait(lock);
      }
      const auto gathered = std::chrono::steady_clock::now() + kGatherFor;
      while (queue_.size() < kGroupCheckpoints && !quit_ && !callerWaits_) {
        sleep_ = Sleep::gathering;
        if (wake_.wait_until(lock, gathered) == std::cv_status::timeout) break;
      }
      sleep_ = Sleep::awake;
      if (queue_.empty()) return;
      const auto taken = queue_.begin() + static_cast<std::ptrdiff_t>(std::min(queue_.size(), largestGroup_));
      group.assign(std::make_move_iterator(queue_.begin()), std::make_move_iterator(taken));
      queue_.erase(queue_.begin(), taken);
      storing_ = true;
      notifyCaller();
      lock.unlock();
      std::exception_ptr failure;
      try {
        database_.store(group, &writeBack_, &recordWriter_);
      } catch (...) {
        failure = std::current_exception();
      }
      // Their buffers, emptied, serve the checkpoints to come.
      for (CheckpointWrites& writes : group) {
        for (RecordBatch& batch : writes.records) batch.bytes.clear();
        writes.rows.clear();
        writes.counts.clear();
      }
      lock.lock();
      for (CheckpointWrites& writes : group)
        if (spare_.size() < kQueuedCheckpoints) spare_.push_back(std::move(writes));
      group.clear();
      if (failure) {
        failure_ = failure;
        queue_.clear();  // nothing is committed after a failed write
      } else {
        largestGroup_ = std::min(kQueuedCheckpoints, largestGroup_ * 2);
      }
      storing_ = false;
      notifyCaller();
    }
  }
  // Only when the caller waits: no system call for a wake-up nobody awaits.
  void notifyCaller() {
    if (std::exchange(callerWaits_, false)) progress_.notify_all();
  }

  LogDatabase& database_;
  std::mutex mutex_;
  std::condition_variable wake_, progress_;
  std::vector<CheckpointWrites> queue_;
  std::vector<CheckpointWrites> spare_;  // stored, their buffers emptied for reuse
  Sleep sleep_ = Sleep::awake;
  size_t largestGroup_ = kGroupCheckpoints;
  bool storing_ = false, callerWaits_ = false, quit_ = false;
  std::exception_ptr failure_;
  // The log records' disk writes start as they are written, so that the
  // sync at the end of the transfer has little left to wait for.
  WriteBack writeBack_;
  // The log records of a group are written there while the storage thread
  // inserts their index rows.
  SideThread recordWriter_;
  std::thread thread_;  // last: started once the rest is made
};

void LogDatabase::startStorageThread() {
  if (!storage_) storage_ = std::make_unique<StorageThread>(*this);
}

void LogDatabase::waitForStorageThread() {
  if (storage_) guarded([&] { storage_->wait(); });
}

void LogDatabase::handOverCheckpoint() {
  if (!storage_) return checkpoint();
  guarded([&] {
    takeCheckpoint(taking_);
    storage_->handOver(taking_);
  });
}

// The redo writes of a commit whose writes a crash or a failure interrupted;
// none when the last close ended normally. A log header that holds neither
// what it held before the commit nor what the commit wrote was changed by
// another program after the interrupted run, and its writes are not done again.
void LogDatabase::finishInterruptedCheckpoint() {
  std::vector<RedoWrite> writes = index_.redoWrites();
  if (writes.empty()) return;
  std::map<std::string, RandomFile> files;
  auto fileOf = [&](const RedoWrite& write) -> RandomFile& {
    const std::string key = write.file + "/" + std::to_string(write.bytes.size());
    auto found = files.find(key);
    if (found != files.end()) return found->second;
    auto path = locate(suite_, write.file.c_str());
    if (path.empty())
      throw RunTimeError(kFileNotFound, describeError(kFileNotFound) + ": " +
                                            (suite_.dataDirectory / write.file).string());
    return files.emplace(key, RandomFile(path, write.bytes.size())).first->second;
  };
  bool ours = true;
  for (const RedoWrite& write : writes) {
    if (write.before.empty() || write.record < 1 || write.bytes.empty()) continue;
    const std::string now = fileOf(write).read(write.record);
    ours = ours && (now == write.before || now == write.bytes);
  }
  if (ours) {
    for (const RedoWrite& write : writes)
      if (write.record >= 1 && !write.bytes.empty()) fileOf(write).write(write.record, write.bytes);
    for (auto& [key, file] : files) file.sync();
  }
  index_.clearRedo();
}

void LogDatabase::flushToDisk() {
  waitForStorageThread();
  logs_.syncAll();
  totals_.sync();
  awards_.sync();  // also what went through awardSlots_: one file
}

}  // namespace ridu2
