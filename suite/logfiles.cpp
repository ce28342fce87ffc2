// The log files of the suite: which file a callsign belongs to, and the files
// themselves, each opened once on first use and kept open for the run.
#include "suite/logfiles.h"

#include <cstring>
#include <limits>

#include "suite/bytes.h"
#include "suite/errors.h"
#include "suite/log_header.h"
#include "suite/numbers.h"
#include "suite/text.h"

namespace ridu2 {

namespace {

constexpr int kOtherLog = 1;
constexpr int kUsLog = 2;

using log_header::kLastContactPos;
using log_header::kSecondNumberPos;

}  // namespace

// Only the first two characters after the blanks count: read in place.
int SelectLogFile(const std::string& callsign) {
  const std::string_view call = trimLeftView(callsign);
  if (call.empty()) return kOtherLog;
  const char first = asciiUpper(call[0]);
  if (first == 'K' || first == 'N' || first == 'W') return kUsLog;
  // A blank second character is no letter: trimming could not have changed it.
  const char second = call.size() > 1 ? asciiUpper(call[1]) : ' ';
  if (first == 'A' && second >= 'A' && second <= 'L') return kUsLog;
  return kOtherLog;
}

std::string logFileName(int code) { return "LOG" + zeroPadded(code, 3) + ".DAT"; }

std::string logFileDamage(uint64_t size, int32_t lastContact) {
  // An empty file is a log without its first header yet; a part of one is a cut header.
  if (size == 0) return {};
  if (size < kLogRecordLength) return "it holds no header record";
  if (lastContact < 0) return "its header names contact " + std::to_string(lastContact);
  const uint64_t records = size / kLogRecordLength - 1;
  if (static_cast<uint64_t>(lastContact) > records)
    return "its header counts " + std::to_string(lastContact) + " contacts, the file holds records for " +
           std::to_string(records);
  if (size > kLongestLogFile)
    return "it has " + std::to_string(size) + " bytes, more than any log file (at most " +
           std::to_string(kLongestLogFile) + ")";
  return {};
}

void refuseDamagedLogFile(const std::filesystem::path& path, uint64_t size, int32_t lastContact) {
  std::string why = logFileDamage(size, lastContact);
  if (!why.empty()) throw RunTimeError(kInputPastEnd, path.string() + " is damaged: " + why);
}

const OpenedLog& LogFiles::open(int code) {
  auto found = files_.find(code);
  if (found == files_.end()) {
    const std::string name = logFileName(code);
    const auto path = LocateDataFile(directory_, name);
    if (path.empty())
      throw RunTimeError(kFileNotFound, describeError(kFileNotFound) + ": log file " + (directory_ / name).string());
    RandomFile file(path, kLogRecordLength);
    std::string header = file.read(1);
    const LogHeader fields = readLogHeader(ByteRecord(header));
    refuseDamagedLogFile(path, file.byteSize(), fields.lastContact);
    OpenedLog opened{nullptr, fields.lastContact, fields.secondNumber, fields.kind};
    Log log{std::move(file), header, header, std::move(opened), false, {}, 0};
    found = files_.emplace(code, std::move(log)).first;
    found->second.opened.file = &found->second.file;
  }
  Log& log = found->second;
  const OpenedLog& opened = log.opened;
  // The next contact goes to record last + 2: a negative or exhausted number
  // would overwrite the header or wrap around.
  if (opened.lastContact < 0 || opened.lastContact == std::numeric_limits<int32_t>::max())
    throw RunTimeError(kBadRecordNumber, describeError(kBadRecordNumber) + ": last contact number " +
                                             std::to_string(opened.lastContact) + " in the header of " +
                                             log.file.path().string());
  return opened;
}

void LogFiles::setLastContact(int code, int32_t lastContact, int32_t secondNumber) {
  auto found = files_.find(code);
  if (found == files_.end())
    throw RunTimeError(kBadFileMode, describeError(kBadFileMode) + ": log file " + logFileName(code) + " is not open");
  Log& log = found->second;
  // The header's bytes are formed when its write is taken, not per contact.
  log.opened.lastContact = lastContact;
  log.opened.secondNumber = secondNumber;
  log.changed = true;
}

void LogFiles::appendRecord(int code, int32_t number, std::string_view record) {
  const std::string fitted = record.size() == kLogRecordLength ? std::string() : fitWidth(record, kLogRecordLength);
  std::memcpy(appendedRecord(code, number), fitted.empty() ? record.data() : fitted.data(), kLogRecordLength);
}

char* LogFiles::appendedRecord(int code, int32_t number) {
  auto found = files_.find(code);
  if (found == files_.end())
    throw RunTimeError(kBadFileMode, describeError(kBadFileMode) + ": log file " + logFileName(code) + " is not open");
  Log& log = found->second;
  if (log.pending.empty()) log.firstPending = number;
  const size_t at = log.pending.size();
  log.pending.resize(at + kLogRecordLength);
  return log.pending.data() + at;
}

void LogFiles::takePendingRecords(std::vector<RecordBatch>& batches) {
  size_t taken = 0;
  for (auto& [code, log] : files_) {
    if (log.pending.empty()) continue;
    if (taken == batches.size()) batches.emplace_back();
    RecordBatch& batch = batches[taken++];
    batch.file = &log.file;
    batch.first = int64_t{log.firstPending} + 1;
    batch.bytes.swap(log.pending);
    log.pending.clear();
    // A first buffer, or a spare one smaller than this: room for as many again.
    if (log.pending.capacity() < batch.bytes.size()) log.pending.reserve(batch.bytes.size());
  }
  batches.resize(taken);
}

std::vector<FileWrite> LogFiles::takeHeaderWrites() {
  std::vector<FileWrite> writes;
  for (auto& [code, log] : files_) {
    if (!log.changed) continue;
    putBytes(log.header, kLastContactPos, le32Bytes(log.opened.lastContact) + "    ");
    putBytes(log.header, kSecondNumberPos, le32Bytes(log.opened.secondNumber) + " ");
    writes.push_back({&log.file, {log.file.path().filename().string(), 1, log.header, log.writtenHeader}});
    log.writtenHeader = log.header;
    log.changed = false;
  }
  return writes;
}

void LogFiles::writeHeaders() {
  for (FileWrite& header : takeHeaderWrites()) header.file->write(header.write.record, header.write.bytes);
}

void LogFiles::syncAll() {
  for (auto& [code, log] : files_) log.file.sync();
}

void LogFiles::closeAll() {
  for (auto& [code, log] : files_) log.file.close();
  files_.clear();
}

void LogAppended(Suite&) {}

}  // namespace ridu2
