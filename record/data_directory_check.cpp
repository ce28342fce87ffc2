// The data-directory check: each file read whole (the directories checked are
// small), every disagreement written down as a line of text.
#include "record/data_directory_check.h"

#include <regex>
#include <set>
#include <string_view>
#include <utility>

#include "record/log_database.h"
#include "suite/bytes.h"
#include "suite/errors.h"
#include "suite/files.h"
#include "suite/keys.h"
#include "suite/logfiles.h"
#include "suite/settings.h"
#include "suite/suite.h"
#include "suite/text.h"

namespace fs = std::filesystem;

namespace ridu2 {

namespace {

// The file's bytes; empty when it is missing (the size checks then say so).
std::string bytesOf(const fs::path& file) {
  try {
    return readWholeFile(file);
  } catch (const RunTimeError&) {
    return {};
  }
}

}  // namespace

int64_t DataDirectoryCheck::storedContacts() const {
  int64_t sum = 0;
  for (const auto& [code, last] : lastContacts) sum += last;
  return sum;
}

std::string DataDirectoryCheck::describe() const {
  std::string text;
  for (const std::string& problem : problems) text += problem + "\n";
  return text;
}

void reopenLogDatabase(const fs::path& data) {
  Suite suite;
  suite.dataDirectory = data;
  LogDatabase database(suite);
  if (database.open()) database.close();
}

std::string storedCall(const std::string& logBytes, int64_t number) {
  const size_t offset = static_cast<size_t>(number) * kLogRecordLength;
  return number >= 0 && offset < logBytes.size() ? trimRight(logBytes.substr(offset, 12)) : std::string();
}

DataDirectoryCheck checkDataDirectory(const fs::path& data, DataDirectoryCheckOptions options) {
  DataDirectoryCheck check;
  auto problem = [&](const std::string& text) { check.problems.push_back(text); };

  // Log files: the header's last contact number n, records 1 .. n + 1 present.
  std::map<int, std::string> logs;
  int64_t totalU = 0, totalOther = 0;
  static const std::regex kLogFileName("LOG([0-9]{3})\\.DAT");
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(data, ec)) {
    const std::string name = entry.path().filename().string();
    std::smatch m;
    if (!std::regex_match(name, m, kLogFileName)) continue;
    const int code = std::stoi(m[1]);
    std::string bytes = bytesOf(entry.path());
    if (bytes.size() < kLogRecordLength) {
      problem(name + ": no header (" + std::to_string(bytes.size()) + " bytes)");
      continue;
    }
    // A run cut short may leave records (the last perhaps in part) beyond
    // the contacts the header counts: they are written before the header.
    const int32_t last = ByteRecord(bytes).le32(13);
    const uint64_t needed = (static_cast<uint64_t>(last) + 1) * kLogRecordLength;
    if (last < 0 || bytes.size() < needed || (!options.uncountedRecords && bytes.size() != needed))
      problem(name + ": header says " + std::to_string(last) + " contacts but the file has " +
              std::to_string(bytes.size()) + " bytes");
    check.lastContacts[code] = last;
    (bytes[0] == 'U' ? totalU : totalOther) += last;
    logs[code] = std::move(bytes);
  }
  if (ec) problem(data.string() + ": " + ec.message());

  // Totals: 45 records; records 44 and 45 a leading blank and a number.
  const std::string totals = bytesOf(data / "LOGM.DAT");
  if (totals.size() != 45 * 128) problem("LOGM.DAT: " + std::to_string(totals.size()) + " bytes, not 45 records");
  if (options.freshBeforeRun && totals.size() == 45 * 128) {
    const std::pair<int, int64_t> expected[] = {{44, totalOther}, {45, totalU}};
    for (const auto& [record, count] : expected) {
      std::string text = trimRight(totals.substr(static_cast<size_t>(record - 1) * 128, 20));
      if (text != " " + std::to_string(count))
        problem("LOGM.DAT record " + std::to_string(record) + ": total '" + text + "', log files hold " +
                std::to_string(count));
    }
  }

  // Index table: sound, and each row on a stored contact of its call.
  const std::string integrity = IndexedTable::integrityCheck(data / "LOGINDEX.INX");
  if (integrity != "ok") problem("LOGINDEX.INX: integrity check: " + integrity);
  try {
    check.rows = IndexedTable::readRows(data / "LOGINDEX.INX");
  } catch (const RunTimeError& error) {
    problem(std::string("LOGINDEX.INX: ") + error.what());
  }
  std::set<std::pair<int, int32_t>> seen;
  for (const IndexRow& row : check.rows) {
    const std::string where = "index row of " + logFileName(row.file) + " contact " + std::to_string(row.record);
    auto log = logs.find(row.file);
    if (log == logs.end() || row.record < 1 || row.record > check.lastContacts[row.file]) {
      problem(where + ": no such contact");
      continue;
    }
    if (!seen.insert({row.file, row.record}).second) problem(where + ": twice");
    const std::string call = storedCall(log->second, row.record);
    if (fitWidth(AlphaKey(call), 12) != row.alpha)
      problem(where + ": key '" + row.alpha + "' but the contact is '" + call + "'");
  }
  if (options.everyContactIndexed && static_cast<int64_t>(check.rows.size()) != check.storedContacts())
    problem(std::to_string(check.rows.size()) + " index rows for " + std::to_string(check.storedContacts()) +
            " stored contacts");

  try {
    Settings settings;
    LoadSettings(data / "SETTINGS.DAT", settings);
  } catch (const RunTimeError& error) {
    problem(std::string("SETTINGS.DAT: ") + error.what());
  }
  // Award summary: whole 440-byte records of 22 slots; a slot in use (log
  // code 1 and up in its first byte) names a contact its log header counts,
  // holding the slot's call.
  const std::string awards = bytesOf(data / "DXCC.INX");
  if (awards.size() % 440 != 0) problem("DXCC.INX: not whole 440-byte records");
  for (size_t at = 0; at + 20 <= awards.size(); at += 20) {
    const std::string_view bytes = std::string_view(awards).substr(at, 20);
    const ByteRecord slot = ByteRecord::over(bytes);
    const int code = static_cast<unsigned char>(slot.character(1));
    if (code == 0 || bytes.find_first_not_of(' ') == std::string_view::npos) continue;
    const int32_t number = slot.le32(2);
    const std::string where = "DXCC.INX record " + std::to_string(at / 440 + 1) + " slot " +
                              std::to_string(at % 440 / 20 + 1);
    auto log = logs.find(code);
    if (log == logs.end() || number < 1 || number > check.lastContacts[code])
      problem(where + ": names contact " + std::to_string(number) + " of " + logFileName(code) +
              ", which its header does not count");
    else if (storedCall(log->second, number) != trimRight(slot.text(6, 12)))
      problem(where + ": call '" + trimRight(slot.text(6, 12)) + "' but the contact is '" +
              storedCall(log->second, number) + "'");
  }
  return check;
}

}  // namespace ridu2
