// The store stage: a thread of its own that takes accepted contacts from the
// reading thread, one after another in the order they were handed over, and
// stores them (whatever `take` does), so that reading the next contacts and
// storing the last ones overlap. Between the two threads is a ring of
// kEntries contacts; a contact is handed over by swapping its slots' strings
// with the ring entry's emptied ones, so nothing is allocated per contact and
// memory stays flat. Each side wakes the other only when that one sleeps.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

#include "record/transfer_record.h"

namespace ridu2 {

class StoreStage {
 public:
  static constexpr uint64_t kEntries = 512;
  // A sleeping stage is woken once this many contacts wait (or when the
  // reading thread drains it): one wake-up a batch, not one a contact.
  static constexpr uint64_t kWakeAt = 128;
  // A reading thread waiting for room is woken once this much is free.
  static constexpr uint64_t kRoomAt = kEntries / 2;

  // `take` runs on the stage's thread for each contact. When it throws, the
  // stage takes no further contact (those handed over after it are dropped)
  // and the reading thread's next handOver or drain throws the failure.
  explicit StoreStage(std::function<void(TransferRecord&)> take);
  // Takes what was handed over, then ends the thread.
  ~StoreStage();
  StoreStage(const StoreStage&) = delete;
  StoreStage& operator=(const StoreStage&) = delete;

  // Hands the contact over: slots 1-14 swapped with the entry's emptied ones
  // (the record keeps emptied strings, with their capacity), slot 16 copied
  // (the record keeps it). Waits while the ring is full.
  void handOver(TransferRecord& record);
  // Returns once the stage has taken every contact handed over (from then on
  // what `take` did is seen by the caller); throws the failure when one ended it.
  void drain();
  // Whether `take` has thrown (the caller's next handOver or drain throws it).
  bool failed() const { return failed_.load(std::memory_order_acquire); }

 private:
  void run();
  void sleepUntilWork(uint64_t tail);
  void waitUntilTaken(uint64_t tail);
  void wakeStage();
  void throwFailure() const;

  std::function<void(TransferRecord&)> take_;
  std::array<TransferRecord, kEntries> ring_;
  // Each index on a cache line of its own: the reading thread writes head_,
  // the stage tail_; each keeps the other's last value it read.
  alignas(64) std::atomic<uint64_t> head_{0};  // contacts handed over
  uint64_t knownTail_ = 0;                     // the reading thread's last look at tail_
  alignas(64) std::atomic<uint64_t> tail_{0};  // contacts taken (or dropped after a failure)
  uint64_t knownHead_ = 0;                     // the stage's last look at head_
  alignas(64) std::mutex mutex_;
  std::condition_variable stageWakes_, readerWakes_;
  std::atomic<bool> stageSleeps_{false}, readerWaits_{false}, drainWanted_{false};
  std::atomic<uint64_t> awaitedTail_{0};  // what the waiting reading thread waits for
  bool quit_ = false;                     // under mutex_
  std::atomic<bool> failed_{false};
  std::exception_ptr failure_;  // set before failed_
  std::thread thread_;          // last: started once the rest is made
};

}  // namespace ridu2
