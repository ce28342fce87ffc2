/*
 * Hands tasks to one worker thread through a single slot guarded by mutex_. start() fills the slot
 * and raises running_, run() takes the task out and lowers running_ when it has ended, and wait()
 * sleeps until then. wake_ signals the worker, done_ the waiting caller.
 */
#include "suite/side_thread.h"

#include <utility>

namespace ridu2 {

SideThread::SideThread() = default;

SideThread::~SideThread() {
  // A failure not collected before this point is dropped.
  wait();
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

// The thread is made for the first task: a caller that never starts one
// (a small transfer) costs no thread.
void SideThread::start(std::function<void()> task) {
  if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  {
    std::lock_guard<std::mutex> lock(mutex_);
    task_ = std::move(task);
    running_ = true;
    failure_ = nullptr;
  }
  wake_.notify_one();
}

std::exception_ptr SideThread::wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [&] { return !running_; });
  // Handing the failure over clears it, so a second wait() returns none.
  return std::exchange(failure_, nullptr);
}

bool SideThread::busy() {
  std::lock_guard<std::mutex> lock(mutex_);
  return running_;
}

void SideThread::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return running_ || quit_; });
    if (!running_) return;
    std::function<void()> task = std::move(task_);
    // Unlocked while the task runs, so busy() can answer meanwhile.
    lock.unlock();
    std::exception_ptr failure;
    try {
      task();
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    failure_ = failure;
    running_ = false;
    done_.notify_all();
  }
}

}  // namespace ridu2
