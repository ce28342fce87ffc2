// A thread beside the caller's that runs one task at a time: the caller
// starts a task, goes on with work of its own, and waits for the task where
// its result is needed (a failure of the task is given back there).
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace ridu2 {

class SideThread {
 public:
  SideThread();
  // Once a task started has ended.
  ~SideThread();
  SideThread(const SideThread&) = delete;
  SideThread& operator=(const SideThread&) = delete;

  // Runs `task` on the thread; the one started before must have been waited for.
  void start(std::function<void()> task);
  // Returns once the task started last has ended: its failure, or none.
  std::exception_ptr wait();
  // Whether the task started last is still running (wait() would wait).
  bool busy();

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::function<void()> task_;  // under mutex_, with the rest
  bool running_ = false, quit_ = false;
  std::exception_ptr failure_;
  std::thread thread_;  // made by the first start(), once the rest is
};

}  // namespace ridu2
