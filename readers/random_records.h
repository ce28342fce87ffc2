// Random-access sources: record n (from 1) of a fixed length L, read in any
// order. A record past the end of the file is not there; a last record cut
// short by the end of the file reads with zero bytes in place of the rest.
// Records are read from the file some 64 KB at a time: reading them in order
// takes one read a window, not one a record.
// Also the import of such a source, one contact per record.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>

#include "readers/record_loop.h"
#include "suite/files.h"

namespace ridu2 {

class ByteRecord;
struct ImportContext;
struct TransferRecord;

class RandomRecords {
 public:
  RandomRecords(const std::filesystem::path& file, size_t recordLength);

  // Number of records, a last partial one included.
  int64_t count() const { return count_; }
  // Record n into `record`; false (and `record` empty) when n is below 1 or past the end.
  bool read(int64_t n, std::string& record) const;
  // The same, but a last record cut short keeps only the bytes the file holds
  // (so its missing positions read as blanks through a ByteRecord).
  bool readPresent(int64_t n, std::string& record) const;
  size_t recordLength() const { return file_.recordLength(); }

 private:
  RandomFile file_;
  int64_t count_ = 0;
  size_t lastLength_ = 0;  // bytes of the last record
  mutable std::string window_;  // records windowFirst_ .. windowFirst_ + windowCount_ - 1
  mutable int64_t windowFirst_ = 0, windowCount_ = 0;
};

// Fills the (emptied) transfer record from one record; `nothing` skips the
// record, `end` ends the data before it. The record loop normalises it.
using RandomRecordParse = std::function<RecordHolds(const ByteRecord&, TransferRecord&)>;

// Shows the progress box and runs records `first` to `last` of `records` (at
// most to the end of the file) as contacts of the record loop, filled by
// `parse`, until the data end, the operator declines or stops at Escape.
// The Escape check follows each contact, or with `perRecord` each record read,
// a skipped one too; with `perBlock` it comes before each record is read, so a
// key waiting before the first record stores nothing.
void importRandomRecords(ImportContext& context, const RandomRecords& records, const RandomRecordParse& parse,
                         int64_t first = 1, int64_t last = std::numeric_limits<int64_t>::max(),
                         RecordLoop::Escape escape = RecordLoop::Escape::perContact);

}  // namespace ridu2
