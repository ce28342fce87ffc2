// Reading the log database of a data directory for the commands that show or
// export it (dump, export, awards): the log files and their headers, each
// file's contacts as the 16 fields of the log record, the rows of LITable and
// the used slots of DXCC.INX. Read only; every file is streamed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "control/data_lock.h"
#include "record/award_record.h"
#include "suite/bytes.h"
#include "suite/index_table.h"

namespace ridu2 {

struct LogFileInfo {
  int code = 0;  // from the name: LOG001.DAT is 1
  std::filesystem::path path;
  std::string kind;          // as the log files read it (suite/log_header.h)
  int32_t lastContact = 0;   // header bytes 13-16
  int32_t secondNumber = 0;  // header bytes 21-24
};

// Contact `number` of log file `fileCode`: record number + 1 of the file.
struct LogContact {
  int fileCode = 0;
  int32_t number = 0;
  ByteRecord record;  // the 128 bytes

  // Field k (1..16) as stored, blanks included.
  std::string field(int k) const;
  // The same without its trailing blanks.
  std::string text(int k) const;
  // The frequency as the transfer record had it: fields 4 and 15 joined,
  // trailing blanks removed.
  std::string frequency() const;
  float storedNumber() const;  // field 16
};

// A used slot of the award summary: slot `slot` of record `country`.
struct AwardEntry {
  int country = 0;
  int slot = 0;  // 1..22
  int fileCode = 0;
  int32_t contact = 0;
  std::string call;  // trailing blanks removed
  bool confirmed = false;
  int16_t day = 0;
};

inline constexpr int kAwardSlots = award_record::kSlots;

class LogStore {
 public:
  // A RunTimeError when `directory` is missing, not a folder or holds no file
  // of a data directory, or when another ridu2 holds it: the store keeps the
  // data directory's lock while it exists, so no import writes while it reads.
  explicit LogStore(std::filesystem::path directory);
  const std::filesystem::path& directory() const { return directory_; }

  // Every log file LOGnnn.DAT, by code, each header checked: a RunTimeError
  // when there is none, or when a header is damaged (no header record, a
  // negative last contact number, or one beyond the records the file holds).
  std::vector<LogFileInfo> logFiles() const;
  // Contacts 1 to the header's last contact number, in order.
  void forEachContact(const LogFileInfo& file, const std::function<void(const LogContact&)>& visit) const;
  // Every row of LITable in the order it was inserted; a RunTimeError when
  // LOGINDEX.INX is missing or holds no such table.
  void forEachIndexRow(const std::function<void(const IndexRow&)>& visit) const;
  // Every used slot of DXCC.INX, by country and slot; a RunTimeError when the
  // file is missing.
  void forEachAwardEntry(const std::function<void(const AwardEntry&)>& visit) const;

  // The path of file `name` of the data directory; a RunTimeError naming it
  // when it is missing.
  std::filesystem::path required(const std::string& name) const;

 private:
  std::filesystem::path directory_;
  std::optional<DataDirectoryLock> lock_;
};

}  // namespace ridu2
