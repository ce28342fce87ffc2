// Random-access sources: record n (from 1) of a fixed length L, read in any
// order. A record past the end of the file is not there; a last record cut
// short by the end of the file reads with zero bytes in place of the rest.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "suite/files.h"

namespace ridu2 {

class RandomRecords {
 public:
  RandomRecords(const std::filesystem::path& file, size_t recordLength);

  // Number of records, a last partial one included.
  int64_t count() const { return count_; }
  // Record n into `record`; false (and `record` empty) when n is below 1 or past the end.
  bool read(int64_t n, std::string& record) const;
  size_t recordLength() const { return file_.recordLength(); }

 private:
  RandomFile file_;
  int64_t count_ = 0;
};

}  // namespace ridu2
