// Helpers of the tests of the commands that read the log database (dump,
// export, awards): a fresh data directory filled through `ridu2 import`, log
// records and award slots written byte by byte, and running a command on it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "record/log_database.h"
#include "suite/bytes.h"
#include "suite/logfiles.h"
#include "suite/text.h"
#include "tests/test_support.h"
#include "tools/setup.h"

namespace ridu2::test {

// A 128-byte log record of the fields 1..15 given (texts, each cut or padded
// to its width) and the stored number `number` in field 16.
inline std::string logRecordOf(const std::vector<std::string>& fields, float number = 0) {
  std::string record;
  for (size_t k = 1; k <= 15; ++k)
    record += fitWidth(k <= fields.size() ? fields[k - 1] : "", static_cast<size_t>(kLogFieldWidths[k]));
  return record + singleBytes(number);
}

// A 20-byte award slot: log file code, contact number, call, QSL, day number.
inline std::string awardSlotOf(char code, int32_t contact, const std::string& call, char qsl, int16_t day) {
  return std::string(1, code) + le32Bytes(contact) + fitWidth(call, 12) + std::string(1, qsl) + le16Bytes(day);
}

// A data directory made by setup, for the commands.
struct CommandData {
  explicit CommandData(const std::filesystem::path& countryFile = countryFilePath()) {
    createDataDirectory(data, countryFile);
  }

  // Imports `text` as source kind `kind` with the confirmation answered Y.
  CommandResult import(const std::string& text, int kind = 1, const std::string& name = "source.log") {
    writeFile(dir / name, text);
    return runRidu2("import --data '" + data.string() + "' --kind " + std::to_string(kind) + " --yes '" +
                    (dir / name).string() + "'");
  }
  // `ridu2 COMMAND --data DIR` followed by `options`.
  CommandResult run(const std::string& command, const std::string& options = "") const {
    return runRidu2(command + " --data '" + data.string() + "'" + (options.empty() ? "" : " " + options));
  }
  // Log file `code` replaced by a header of `lastContact` and `records`.
  void writeLog(int code, int32_t lastContact, const std::vector<std::string>& records) const {
    std::string bytes = fitWidth(code == 2 ? "US" : "DX", 12) + le32Bytes(lastContact) + "    " + le32Bytes(0);
    bytes = fitWidth(bytes, 128);
    for (const std::string& record : records) bytes += record;
    writeFile(data / logFileName(code), bytes);
  }

  TempDir dir;
  std::filesystem::path data = dir / "data";
};

// An ADIF field: <NAME:length>value, the length in bytes.
inline std::string adifField(const std::string& name, const std::string& value) {
  return "<" + name + ":" + std::to_string(value.size()) + ">" + value;
}

}  // namespace ridu2::test
