// One ridu2 at a time on a data directory: the lock file RIDU2.LCK holds an
// exclusive lock for as long as the program runs. The lock goes with the
// process, so one left behind by a process that died does not block.
#pragma once

#include <filesystem>

namespace ridu2 {

class DataDirectoryLock {
 public:
  // Takes the lock; a RunTimeError (data directory in use) naming the other
  // process when another ridu2 holds it.
  explicit DataDirectoryLock(const std::filesystem::path& directory);
  ~DataDirectoryLock();
  DataDirectoryLock(const DataDirectoryLock&) = delete;
  DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace ridu2
