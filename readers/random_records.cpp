#include "readers/random_records.h"

namespace ridu2 {

RandomRecords::RandomRecords(const std::filesystem::path& file, size_t recordLength)
    : file_(file, recordLength == 0 ? 1 : recordLength, false), count_(recordLength == 0 ? 0 : file_.recordCount()) {}

bool RandomRecords::read(int64_t n, std::string& record) const {
  record.clear();
  if (n < 1 || n > count_) return false;
  record = file_.read(n);
  return true;
}

}  // namespace ridu2
