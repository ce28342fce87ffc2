// The store stage's ring and its two threads. The reading thread alone writes
// head_ and the entries at and after it; the stage alone writes tail_ and the
// entries before head_. A side that sleeps says so first (stageSleeps_,
// readerWaits_) and then looks at the other's index once more; the other side
// moves its index first and then looks whether it must wake it. All four are
// sequentially consistent, so of the two looks at least one sees the other's
// move: no wake-up is lost, and none is made while the other side runs.
#include "record/store_stage.h"

#include <utility>

namespace ridu2 {

StoreStage::StoreStage(std::function<void(TransferRecord&)> take)
    : take_(std::move(take)), thread_([this] { run(); }) {}

StoreStage::~StoreStage() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  stageWakes_.notify_one();
  thread_.join();
}

void StoreStage::throwFailure() const { std::rethrow_exception(failure_); }

void StoreStage::handOver(TransferRecord& record) {
  if (failed()) throwFailure();
  const uint64_t head = head_.load(std::memory_order_relaxed);
  if (head - knownTail_ == kEntries) {
    knownTail_ = tail_.load(std::memory_order_acquire);
    if (head - knownTail_ == kEntries) {
      waitUntilTaken(head - kEntries + kRoomAt);
      knownTail_ = tail_.load(std::memory_order_acquire);
      if (failed()) throwFailure();
    }
  }
  TransferRecord& entry = ring_[head % kEntries];
  for (size_t slot = kCall; slot <= kContactSlots; ++slot) entry.slots[slot].swap(record.slots[slot]);
  entry.slots[kStoredNumber] = record.slots[kStoredNumber];
  head_.store(head + 1);
  if (stageSleeps_.load() && head + 1 - tail_.load(std::memory_order_relaxed) >= kWakeAt) wakeStage();
}

void StoreStage::drain() {
  const uint64_t head = head_.load(std::memory_order_relaxed);
  if (tail_.load(std::memory_order_acquire) != head) {
    drainWanted_.store(true);
    if (stageSleeps_.load()) wakeStage();
    waitUntilTaken(head);
    drainWanted_.store(false);
  }
  knownTail_ = head;
  if (failed()) throwFailure();
}

// Taking the lock first: a stage between its last look and its wait holds it,
// so the notification finds it waiting.
void StoreStage::wakeStage() {
  { std::lock_guard<std::mutex> lock(mutex_); }
  stageWakes_.notify_one();
}

void StoreStage::waitUntilTaken(uint64_t tail) {
  std::unique_lock<std::mutex> lock(mutex_);
  awaitedTail_.store(tail);
  readerWaits_.store(true);
  while (tail_.load() < tail) readerWakes_.wait(lock);
  readerWaits_.store(false);
}

void StoreStage::run() {
  uint64_t tail = 0;
  for (;;) {
    if (knownHead_ == tail) {
      knownHead_ = head_.load(std::memory_order_acquire);
      if (knownHead_ == tail) {
        sleepUntilWork(tail);
        knownHead_ = head_.load(std::memory_order_acquire);
        if (knownHead_ == tail) return;  // quit, with nothing left to take
      }
    }
    TransferRecord& entry = ring_[tail % kEntries];
    if (!failed_.load(std::memory_order_relaxed)) {
      try {
        take_(entry);
      } catch (...) {
        failure_ = std::current_exception();
        failed_.store(true, std::memory_order_release);
      }
    }
    entry.clearContact();  // its strings go back to the reading thread emptied
    tail_.store(++tail);
    if (readerWaits_.load() && tail >= awaitedTail_.load(std::memory_order_relaxed)) {
      { std::lock_guard<std::mutex> lock(mutex_); }
      readerWakes_.notify_one();
    }
  }
}

// Until a batch of kWakeAt waits, or the reading thread drains, or the stage
// is to end.
void StoreStage::sleepUntilWork(uint64_t tail) {
  std::unique_lock<std::mutex> lock(mutex_);
  stageSleeps_.store(true);
  for (;;) {
    const uint64_t waiting = head_.load() - tail;
    if (quit_ || (waiting > 0 && (waiting >= kWakeAt || drainWanted_.load()))) break;
    stageWakes_.wait(lock);
  }
  stageSleeps_.store(false);
}

}  // namespace ridu2
