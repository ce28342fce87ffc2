// The store stage: a thread of its own that takes accepted contacts from the
// reading thread, one after another in the order they were handed over, and
// stores them (whatever `take` does), so that reading the next contacts and
// storing the last ones overlap. Between the two threads is a ring of
// kEntries contacts; a contact is handed over as its texts copied back to back
// into the entry's fixed bytes (a few cache lines, a few fixed-size moves), so
// nothing is allocated per contact and memory stays flat. Each side wakes the
// other only when that one sleeps.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "record/transfer_record.h"

namespace ridu2 {

class StoreStage {
 public:
  static constexpr uint64_t kEntries = 2048;
  // A sleeping stage is woken once this many contacts wait (or when the
  // reading thread drains it): one wake-up a batch, not one a contact.
  static constexpr uint64_t kWakeAt = 256;
  // A reading thread waiting for room is woken once this much is free.
  static constexpr uint64_t kRoomAt = kEntries / 2;
  // Each side makes its progress seen every this many contacts (and whenever
  // the other may wait for it): a sequentially consistent store waits for
  // every store before it, the entry's cache lines among them.
  static constexpr uint64_t kPublishEvery = 32;

  // `take` runs on the stage's thread for each contact. When it throws, the
  // stage takes no further contact (those handed over after it are dropped)
  // and the reading thread's next handOver or drain throws the failure.
  explicit StoreStage(std::function<void(TransferRecord&)> take);
  // Takes what was handed over, then ends the thread.
  ~StoreStage();
  StoreStage(const StoreStage&) = delete;
  StoreStage& operator=(const StoreStage&) = delete;

  // Hands a copy of the contact over (slots 1-14 and 16; the record keeps its
  // texts). Waits while the ring is full.
  void handOver(const TransferRecord& record);
  // Returns once the stage has taken every contact handed over (from then on
  // what `take` did is seen by the caller); throws the failure when one ended it.
  void drain();
  // The texts of the contact handed over last, slots kCall to kContactSlots,
  // into `into` (nothing before the first): the reading thread's own copy
  // stays in the ring until the next hand-over.
  void copyLastHandedOver(TransferRecord& into) const;
  // Whether `take` has thrown (the caller's next handOver or drain throws it).
  bool failed() const { return failed_.load(std::memory_order_acquire); }

 private:
  void run();
  void publishHead();
  void publishTail(uint64_t tail);
  void sleepUntilWork(uint64_t tail);
  void waitUntilTaken(uint64_t tail);
  void wakeStage();
  void throwFailure() const;
  // The texts of contact `index` from its entry into `into`, slots kCall to `last`.
  void unpack(uint64_t index, TransferRecord& into, int last) const;

  // A contact in the ring: the texts of its slots back to back in `bytes`; a
  // text that does not fit behind the others is kept in its own string
  // (kLongText), whose buffer the next contacts in that entry reuse; those
  // strings are made at the first such text (form fields drawn wide).
  static constexpr int kSlotsHandedOver = kStoredNumber + 1;
  static constexpr uint16_t kLongText = 0xffff;
  // Bytes every std::string's buffer holds, whatever its length.
  static constexpr size_t kOneMove = 16;
  struct alignas(64) Entry {
    std::array<uint16_t, kSlotsHandedOver> lengths;
    char bytes[256 - kSlotsHandedOver * sizeof(uint16_t)];
  };
  static bool handedOver(int slot) { return (slot >= kCall && slot <= kContactSlots) || slot == kStoredNumber; }

  std::function<void(TransferRecord&)> take_;
  std::array<Entry, kEntries> ring_;
  using LongTexts = std::array<std::string, kSlotsHandedOver>;
  std::unique_ptr<LongTexts[]> longTexts_;
  TransferRecord taken_;  // the contact the stage takes, its buffers reused
  // Each index on a cache line of its own: the reading thread writes head_,
  // the stage tail_; each keeps the other's last value it read.
  alignas(64) std::atomic<uint64_t> head_{0};  // contacts handed over, as the stage may see them
  uint64_t written_ = 0;                       // contacts handed over (head_ follows)
  uint64_t knownTail_ = 0;                     // the reading thread's last look at tail_
  alignas(64) std::atomic<uint64_t> tail_{0};  // contacts taken (or dropped after a failure), as seen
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
