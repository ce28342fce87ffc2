#include "suite/write_back.h"

#include <utility>

namespace ridu2 {

WriteBack::WriteBack() = default;

WriteBack::~WriteBack() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

// A range that follows the last one waiting in the same file joins it.
void WriteBack::start(const RandomFile& file, int64_t first, int64_t count) {
  if (count <= 0) return;
  // Made at the first range: a transfer that starts none costs no thread.
  if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  bool wake = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!pending_.empty() && pending_.back().file == &file && pending_.back().first + pending_.back().count == first)
      pending_.back().count += count;
    else
      pending_.push_back({&file, first, count});
    wake = std::exchange(sleeps_, false);
  }
  if (wake) wake_.notify_one();
}

void WriteBack::run() {
  std::vector<Range> starting;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    while (pending_.empty() && !quit_) {
      sleeps_ = true;
      wake_.wait(lock);
    }
    if (quit_) return;
    starting.swap(pending_);
    lock.unlock();
    for (const Range& range : starting) range.file->startWriteBack(range.first, range.count);
    starting.clear();
    lock.lock();
  }
}

}  // namespace ridu2
