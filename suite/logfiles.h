// The log files of the suite: LOGnnn.DAT in the data directory, 128-byte
// records, record 1 the header (bytes 1-12 the kind text, 13-16 the last contact
// number, 21-24 the second header number). SelectLogFile picks the file of a
// callsign; OpenLogFile makes it current and keeps every opened file open for
// the rest of the run, so storing a contact opens nothing. The header is read
// when a file is first opened and then kept in memory: the run holds the data
// directory's lock, so no other program changes it meanwhile.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "suite/files.h"
#include "suite/index_table.h"

namespace ridu2 {

struct Suite;

inline constexpr size_t kLogRecordLength = 128;

// Log file code 1..255 (never 32) of a callsign: the US blocks (first letter
// K, N or W, or AA to AL) give 2, all others 1.
int SelectLogFile(const std::string& callsign);

// The codes SelectLogFile gives: the other log and the US log.
inline constexpr int kImportLogFiles[] = {1, 2};

// The name of the log file of a code: LOG001.DAT, LOG002.DAT, ...
std::string logFileName(int code);

// Codes 1..255 and the contact numbers of a header are signed 32-bit: no log
// file this program writes is longer than 2^31 records of 128 bytes.
inline constexpr uint64_t kLongestLogFile = (uint64_t{1} << 31) * 128;

// Why a log file of `size` bytes whose header counts `lastContact` contacts
// cannot be one this program (or a run a crash cut short) left; empty when it
// can be. Records past the count are what a crash leaves, and are allowed; an
// empty file is a new log.
std::string logFileDamage(uint64_t size, int32_t lastContact);
// A RunTimeError naming `path` and its damage, when logFileDamage finds one.
void refuseDamagedLogFile(const std::filesystem::path& path, uint64_t size, int32_t lastContact);

// Whole records `bytes` written from record `first` of `file`.
struct RecordBatch {
  RandomFile* file = nullptr;
  int64_t first = 0;
  std::string bytes;
};

// A write of one record and the file it goes to.
struct FileWrite {
  RandomFile* file = nullptr;
  RedoWrite write;
};

struct OpenedLog {
  RandomFile* file = nullptr;
  int32_t lastContact = 0;    // the header's fields (suite/log_header.h)
  int32_t secondNumber = 0;
  std::string kind;
};

class LogFiles {
 public:
  explicit LogFiles(std::filesystem::path directory) : directory_(std::move(directory)) {}
  // Makes log file `code` current, opening it and reading its header on first
  // use. A log file that does not exist is a RunTimeError (file not found), and
  // so is a damaged one (logFileDamage), before anything is written to it.
  // The fields stay valid, and follow setLastContact, until closeAll.
  const OpenedLog& open(int code);
  // Sets the header of log file `code` (opened before) in memory: bytes 13-20
  // the last contact number and 4 blanks, bytes 21-25 the second number and a
  // blank; every other header byte stays as it was.
  void setLastContact(int code, int32_t lastContact, int32_t secondNumber);
  // Adds the 128 bytes of contact `number` of log file `code` (opened before)
  // to the records that writePendingRecords writes.
  void appendRecord(int code, int32_t number, std::string_view record);
  // The same with the record formed in place by the caller: the room for its
  // 128 bytes, valid until the next append or take.
  char* appendedRecord(int code, int32_t number);
  // The records appended since the last call, one batch per file, handed to
  // the caller to write (one write each). They lie past what the headers on
  // the disk count until their header writes are done. The buffers of the
  // batches in `batches` on the call, written and no longer needed, are
  // emptied and become the files' next ones: a caller that hands back what it
  // took allocates nothing once they are large enough.
  void takePendingRecords(std::vector<RecordBatch>& batches);
  // The writes of every header changed since the last call, each with the
  // header as it was last handed out, and the file it goes to; from now on the
  // headers count as written.
  std::vector<FileWrite> takeHeaderWrites();
  // Writes every header changed since it was last written.
  void writeHeaders();
  // Forces every open log file to the disk.
  void syncAll();
  void closeAll();

 private:
  struct Log {
    RandomFile file;
    std::string header;  // as last handed out; its numbers come from `opened` when its write is taken
    std::string writtenHeader;  // as on the disk
    OpenedLog opened;  // the header's fields, the numbers as last set
    bool changed = false;
    std::string pending;  // records appended since the last takePendingRecords
    int32_t firstPending = 0;
  };
  std::filesystem::path directory_;
  std::map<int, Log> files_;
};

// After a contact was appended: nothing visible in this program.
void LogAppended(Suite& suite);

}  // namespace ridu2
