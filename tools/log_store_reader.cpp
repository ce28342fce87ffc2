// The read-only view of a data directory's log database (see
// log_store_reader.h). Log files and DXCC.INX are read sequentially, record by
// record; the index table through its engine's read-only row walk.
#include "tools/log_store_reader.h"

#include <algorithm>
#include <array>
#include <map>

#include "record/award_record.h"
#include "record/log_database.h"
#include "suite/errors.h"
#include "suite/files.h"
#include "suite/log_header.h"
#include "suite/logfiles.h"
#include "suite/numbers.h"
#include "suite/text.h"
#include "tools/setup.h"

namespace fs = std::filesystem;

namespace ridu2 {

namespace {

using namespace award_record;

// First position (from 1) of each log-record field, from the width table.
constexpr std::array<size_t, 18> kFieldPositions = [] {
  std::array<size_t, 18> positions{};
  positions[1] = 1;
  for (size_t k = 1; k <= 16; ++k) positions[k + 1] = positions[k] + static_cast<size_t>(kLogFieldWidths[k]);
  return positions;
}();

std::string notADataDirectory(const fs::path& directory, const std::string& name) {
  return directory.string() + " holds no " + name + ": not a data directory (ridu2 setup " + directory.string() +
         " creates one)";
}

// The code of a log file name LOGnnn.DAT (any case), 0 for any other name.
int logFileCode(const std::string& name) {
  std::string upper = toUpper(name);
  if (upper.size() != 10 || upper.compare(0, 3, "LOG") != 0 || upper.compare(6, 4, ".DAT") != 0) return 0;
  for (size_t i = 3; i < 6; ++i)
    if (!isDigit(upper[i])) return 0;
  return std::stoi(upper.substr(3, 3));
}

[[noreturn]] void damaged(const fs::path& file, const std::string& why) {
  throw RunTimeError(kInputPastEnd, file.string() + " is damaged: " + why);
}

// The same check as the import's (suite/logfiles.h), so both refuse the same files.
LogFileInfo readHeader(int code, const fs::path& path) {
  RandomFile file(path, kLogRecordLength, false);
  const LogHeader header = readLogHeader(ByteRecord(file.read(1)));
  LogFileInfo info{code, path, header.kind, header.lastContact, header.secondNumber};
  refuseDamagedLogFile(path, file.byteSize(), info.lastContact);
  return info;
}

}  // namespace

std::string LogContact::field(int k) const {
  if (k < 1 || k > 16) return {};
  return record.text(kFieldPositions[static_cast<size_t>(k)], static_cast<size_t>(kLogFieldWidths[static_cast<size_t>(k)]));
}

std::string LogContact::text(int k) const { return trimRight(field(k)); }

std::string LogContact::frequency() const { return trimRight(field(4) + field(15)); }

float LogContact::storedNumber() const { return record.single(kFieldPositions[16]); }

LogStore::LogStore(fs::path directory) : directory_(std::move(directory)) {
  std::error_code ec;
  if (!fs::exists(directory_, ec)) throw RunTimeError(kPathAccessError, "no data directory " + directory_.string());
  if (!fs::is_directory(directory_, ec))
    throw RunTimeError(kPathAccessError, directory_.string() + " is not a directory");
  // A folder without any file of a data directory is not locked (no lock
  // file is left in it).
  bool holdsAny = false;
  for (const char* name : dataDirectoryFiles()) holdsAny = holdsAny || !LocateDataFile(directory_, name).empty();
  if (!holdsAny)
    throw RunTimeError(kFileNotFound, directory_.string() + " holds no data directory (ridu2 setup " +
                                          directory_.string() + " creates one)");
  lock_.emplace(directory_);
}

fs::path LogStore::required(const std::string& name) const {
  fs::path path = LocateDataFile(directory_, name);
  if (path.empty()) throw RunTimeError(kFileNotFound, notADataDirectory(directory_, name));
  return path;
}

std::vector<LogFileInfo> LogStore::logFiles() const {
  // By code; of two names that differ only in case the one in capitals.
  std::map<int, fs::path> found;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(directory_, ec)) {
    const std::string name = entry.path().filename().string();
    const int code = logFileCode(name);
    if (code == 0 || !entry.is_regular_file(ec)) continue;
    auto [place, added] = found.emplace(code, entry.path());
    if (!added && name == toUpper(name)) place->second = entry.path();
  }
  if (ec) throw RunTimeError(kPathAccessError, "cannot read " + directory_.string() + ": " + ec.message());
  if (found.empty()) throw RunTimeError(kFileNotFound, notADataDirectory(directory_, "log file (LOG001.DAT)"));
  std::vector<LogFileInfo> files;
  for (const auto& [code, path] : found) files.push_back(readHeader(code, path));
  return files;
}

void LogStore::forEachContact(const LogFileInfo& file, const std::function<void(const LogContact&)>& visit) const {
  InputFile input(file.path);
  input.read(kLogRecordLength);  // the header
  LogContact contact;
  contact.fileCode = file.code;
  for (int32_t n = 1; n <= file.lastContact; ++n) {
    std::string bytes = input.read(kLogRecordLength);
    // The file may have shrunk since its header was checked.
    if (bytes.size() < kLogRecordLength) damaged(file.path, "it ends inside contact " + std::to_string(n));
    contact.number = n;
    contact.record = ByteRecord(bytes);
    visit(contact);
  }
}

void LogStore::forEachIndexRow(const std::function<void(const IndexRow&)>& visit) const {
  IndexedTable::forEachRow(required("LOGINDEX.INX"), visit);
}

void LogStore::forEachAwardEntry(const std::function<void(const AwardEntry&)>& visit) const {
  InputFile input(required("DXCC.INX"));
  for (int country = 1;; ++country) {
    std::string bytes = input.read(kLength);
    if (bytes.empty()) return;
    // A record cut short reads as zero bytes past the end, as the import reads it.
    bytes.resize(kLength, '\0');
    for (int slot = 1; slot <= kSlots; ++slot) {
      const ByteRecord s =
          ByteRecord::over(std::string_view(bytes).substr(static_cast<size_t>(slot - 1) * kSlotLength, kSlotLength));
      const uint8_t code = s.byte(kCodePos);
      if (code == 0 || code == ' ') continue;
      visit({country, slot, code, s.le32(kContactPos), trimRight(s.text(kCallPos, kCallWidth)),
             s.character(kQslPos) == 'Y', s.le16(kDayPos)});
    }
  }
}

}  // namespace ridu2
