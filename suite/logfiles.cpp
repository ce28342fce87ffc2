// The log files of the suite: which file a callsign belongs to, and the files
// themselves, each opened once on first use and kept open for the run.
#include "suite/logfiles.h"

#include <limits>

#include "suite/bytes.h"
#include "suite/errors.h"
#include "suite/numbers.h"
#include "suite/text.h"

namespace ridu2 {

namespace {

constexpr int kOtherLog = 1;
constexpr int kUsLog = 2;

}  // namespace

int SelectLogFile(const std::string& callsign) {
  const std::string call = toUpper(trim(callsign));
  if (call.empty()) return kOtherLog;
  if (call[0] == 'K' || call[0] == 'N' || call[0] == 'W') return kUsLog;
  if (call.size() >= 2 && call[0] == 'A' && call[1] >= 'A' && call[1] <= 'L') return kUsLog;
  return kOtherLog;
}

std::string logFileName(int code) { return "LOG" + zeroPadded(code, 3) + ".DAT"; }

OpenedLog LogFiles::open(int code) {
  auto found = files_.find(code);
  if (found == files_.end()) {
    const std::string name = logFileName(code);
    const auto path = LocateDataFile(directory_, name);
    if (path.empty())
      throw RunTimeError(kFileNotFound, describeError(kFileNotFound) + ": log file " + (directory_ / name).string());
    found = files_.emplace(code, RandomFile(path, kLogRecordLength)).first;
  }
  RandomFile& file = found->second;
  const std::string bytes = file.read(1);
  const ByteRecord header(bytes);
  OpenedLog log{&file, header.le32(13), header.le32(21), trim(zerosToBlanks(header.text(1, 12)))};
  // The next contact goes to record last + 2: a negative or exhausted number
  // would overwrite the header or wrap around.
  if (log.lastContact < 0 || log.lastContact == std::numeric_limits<int32_t>::max())
    throw RunTimeError(kBadRecordNumber, describeError(kBadRecordNumber) + ": last contact number " +
                                             std::to_string(log.lastContact) + " in the header of " +
                                             file.path().string());
  return log;
}

void LogFiles::syncAll() {
  for (auto& [code, file] : files_) file.sync();
}

void LogFiles::closeAll() {
  for (auto& [code, file] : files_) file.close();
  files_.clear();
}

void LogAppended(Suite&) {}

}  // namespace ridu2
