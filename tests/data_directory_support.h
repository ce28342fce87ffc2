// Data directories of the reliability tests: a copy of one made by setup, its
// totals, and the check of the directory (record/data_directory_check.h),
// which the tests hold to an empty list of problems.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "record/data_directory_check.h"
#include "suite/index_table.h"
#include "suite/settings.h"
#include "tests/test_support.h"

namespace ridu2::test {

using ridu2::checkDataDirectory;
using ridu2::DataDirectoryCheck;
using ridu2::reopenLogDatabase;
using ridu2::storedCall;
using CheckOptions = ridu2::DataDirectoryCheckOptions;

// A copy of the data directory `from` (made by setup) at `to`, its error
// report (text setting 89, an absolute folder) written in the copy.
inline void copyDataDirectory(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::filesystem::copy(from, to);
  Settings settings;
  LoadSettings(to / "SETTINGS.DAT", settings);
  settings.text[89] = (to / "").string();
  SaveSettings(to / "SETTINGS.DAT", settings);
}

// The two totals of LOGM.DAT (records 44 and 45) added up; -1 when it does not
// hold 45 records.
inline int64_t totalContacts(const std::filesystem::path& data) {
  const std::string totals = readFile(data / "LOGM.DAT");
  if (totals.size() != 45 * 128) return -1;
  return std::atoll(totals.substr(43 * 128, 20).c_str()) + std::atoll(totals.substr(44 * 128, 20).c_str());
}

inline std::string sqliteIntegrity(const std::filesystem::path& file) { return IndexedTable::integrityCheck(file); }

}  // namespace ridu2::test
