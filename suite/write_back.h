// Starts the disk writes of records just written, on a thread of its own:
// the sync that later makes them durable then finds little left to write,
// and the thread that wrote them does not pay for starting the writes. Only a
// hint to the operating system: nobody waits for it, and what it does not
// start the sync writes as before.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "suite/files.h"

namespace ridu2 {

class WriteBack {
 public:
  WriteBack();
  // Ends the thread once the range being started is; the rest is left to the sync.
  ~WriteBack();
  WriteBack(const WriteBack&) = delete;
  WriteBack& operator=(const WriteBack&) = delete;

  // Records first .. first + count - 1 of `file`, which stays open until this
  // is destroyed.
  void start(const RandomFile& file, int64_t first, int64_t count);

 private:
  struct Range {
    const RandomFile* file;
    int64_t first, count;
  };
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Range> pending_;  // under mutex_, and the two flags too
  bool sleeps_ = false, quit_ = false;
  std::thread thread_;  // made by the first start(), once the rest is
};

}  // namespace ridu2
