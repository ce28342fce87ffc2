// The run state of one import, owned by the import control and lent to the
// pipeline and the readers.
#pragma once

#include <cstdint>
#include <string>

namespace ridu2 {

struct RunState {
  int16_t sourceKind = 0;     // the chosen import choice, 0 = nothing chosen
  std::string sourceFile;     // the file that opened in the file-name dialog
  int32_t recordsRead = 0;    // records attempted by the reader
  int32_t recordsImported = 0;  // contacts stored (the store pipeline's count)
  int32_t recordsRejected = 0;  // contacts listed on the error report
  int32_t duplicatesSkipped = 0;  // contacts the duplicate check kept out of the log
  // Bytes after the last whole record a record stream read: a record length
  // that does not divide the data leaves some.
  uint64_t bytesLeftOver = 0;
  int abortFlag = 0;          // the operator stopped the transfer with Escape
  int cancelFlag = 0;         // a cancelled dialog, a rejected call, a declined confirmation
  int statusLineFlag = 0;     // a message is showing on the status line
  // A reader's question was cancelled: the program leaves at once, without the summary.
  bool leaveWithoutSummary = false;
};

}  // namespace ridu2
