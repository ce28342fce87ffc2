/*
 * Reads fixed-length records by number through a cached window of the file and feeds a range of
 * them to the record loop. The constructor settles the record count and the length of the last
 * record. read() serves from the window and refills it on a miss, and readPresent() trims the last
 * record before the import hands it to the parser.
 */
#include "readers/random_records.h"

#include <algorithm>

#include "readers/import_context.h"
#include "readers/record_loop.h"
#include "suite/bytes.h"

namespace ridu2 {

// A zero length opens the file with length 1 but leaves the count at 0, so no record can be read.
RandomRecords::RandomRecords(const std::filesystem::path& file, size_t recordLength)
    : file_(file, recordLength == 0 ? 1 : recordLength, false), count_(recordLength == 0 ? 0 : file_.recordCount()) {
  // A file of 250 bytes in records of 100 counts 3, the last holding 250 - 200 = 50 bytes.
  if (count_ > 0)
    lastLength_ = static_cast<size_t>(file_.byteSize() - static_cast<uint64_t>(count_ - 1) * recordLength);
}

namespace {
constexpr size_t kWindowBytes = 64 * 1024;
}  // namespace

bool RandomRecords::read(int64_t n, std::string& record) const {
  record.clear();
  if (n < 1 || n > count_) return false;
  const size_t length = file_.recordLength();
  // The window starts out empty, so the first read fills it; a miss makes n its first record, so
  // stepping backwards refetches every time.
  if (n < windowFirst_ || n >= windowFirst_ + windowCount_) {
    // At length 100 a window holds 655 records, fewer near the end; a record over 64 KB still gets
    // a window of one.
    windowCount_ = std::min<int64_t>(std::max<size_t>(kWindowBytes / length, 1), count_ - n + 1);
    windowFirst_ = n;
    window_ = file_.readRecords(n, windowCount_);
  }
  record.assign(window_, static_cast<size_t>(n - windowFirst_) * length, length);
  return true;
}

bool RandomRecords::readPresent(int64_t n, std::string& record) const {
  if (!read(n, record)) return false;
  if (n == count_) record.resize(lastLength_);
  return true;
}

void importRandomRecords(ImportContext& context, const RandomRecords& records, const RandomRecordParse& parse,
                         int64_t first, int64_t last, RecordLoop::Escape escape) {
  RecordLoop loop(context, escape);
  loop.start();
  std::string bytes;
  for (int64_t n = std::max<int64_t>(first, 1); n <= last && n <= records.count(); ++n) {
    // A per-block loop takes each record as its block: the check comes before the record is read.
    if (!loop.blockCheck()) break;
    if (!records.readPresent(n, bytes)) break;
    if (!loop.contact([&](TransferRecord& record) { return parse(ByteRecord::over(bytes), record); })) break;
  }
  loop.finish();
}

}  // namespace ridu2
