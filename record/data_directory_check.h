// The check of what the other programs of the suite rely on in a data
// directory after an import, however it ended: every log header consistent
// with the size of its file, LOGM.DAT of 45 records whose totals count the
// stored contacts, LOGINDEX.INX passing SQLite's integrity check with an index
// row for stored contacts only (each on its contact's record, none twice), a
// settings file that loads, and an award summary of whole records naming only
// counted contacts. The reliability tests and the fault-injecting fuzz target
// both hold a directory to it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "suite/index_table.h"

namespace ridu2 {

struct DataDirectoryCheck {
  std::vector<std::string> problems;    // empty when the directory is sound
  std::map<int, int32_t> lastContacts;  // log file code -> last contact number of its header
  std::vector<IndexRow> rows;           // every committed index row, in the order of insertion
  int64_t storedContacts() const;
  // The problems, one a line.
  std::string describe() const;
};

struct DataDirectoryCheckOptions {
  // The directory was fresh before the one run: the totals count exactly the
  // contacts of the log files (the next run starts them from the settings).
  bool freshBeforeRun = true;
  // Every stored contact has its row; false after a crash, which loses the
  // rows since the last checkpoint (the rows there are must still be sound).
  bool everyContactIndexed = true;
  // A run was cut short (killed, or a write failed) in this directory: its
  // log files may hold records of contacts the headers do not count, which
  // stay until later contacts are written over them.
  bool uncountedRecords = false;
};

// Reads the directory and changes nothing; a missing or unreadable file is a
// problem, never an exception.
DataDirectoryCheck checkDataDirectory(const std::filesystem::path& data, DataDirectoryCheckOptions options = {});

// Opens and closes the log database of `data` as a run does at start-up and
// at its end, which finishes what a crash or a failed write left half done.
// A run-time error of the open or the close is passed on.
void reopenLogDatabase(const std::filesystem::path& data);

// The call of contact `number` of a log file's bytes (trailing blanks removed;
// empty past the end).
std::string storedCall(const std::string& logBytes, int64_t number);

}  // namespace ridu2
