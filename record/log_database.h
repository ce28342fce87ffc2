// The suite's log database as the import sees it: the log files (through the
// suite's log-file selection), the index table LITable in LOGINDEX.INX, the
// totals in LOGM.DAT records 44 and 45 (and text settings 32, 33), the prefix
// table LOGP.INX and the award summary DXCC.INX. Opened once at start-up, kept
// open for the run, closed together when the program leaves.
#pragma once

#include <cstdint>
#include <string>

#include "suite/files.h"
#include "suite/index_table.h"
#include "suite/logfiles.h"

namespace ridu2 {

struct Suite;
struct TransferRecord;

class LogDatabase {
 public:
  explicit LogDatabase(Suite& suite);
  // Opens the four files, each located with LocateDataFile; false when one is
  // missing (the program then leaves at once). An index table that cannot be
  // opened is the RunTimeError 73.
  bool open();
  void close();

  // Appends a contact to log file `code` (header first, then a blank record,
  // then the totals); returns the new contact number.
  int32_t appendContact(int code);
  // Writes the 16 fields of contact `number` into the current log file.
  void writeFields(int32_t number, const TransferRecord& record);
  void insertIndexRow(int code, int32_t number, const TransferRecord& record);
  // Commits the index table; flushes the log files at the end of an import.
  void checkpoint();
  void flushToDisk();

  RandomFile& prefixTable() { return prefixes_; }
  RandomFile& awardSummary() { return awards_; }
  IndexedTable& indexTable() { return index_; }

 private:
  Suite& suite_;
  IndexedTable index_;
  RandomFile totals_, prefixes_, awards_;
  LogFiles logs_;
  OpenedLog current_;
  float totalOther_ = 0, totalU_ = 0;
};

}  // namespace ridu2
