// The store stage's ring and its two threads. The reading thread alone writes
// head_ and the entries at and after it; the stage alone writes tail_ and the
// entries before head_. A side that sleeps says so first (stageSleeps_,
// readerWaits_) and then looks at the other's index once more; the other side
// moves its index first and then looks whether it must wake it. All four are
// sequentially consistent, so of the two looks at least one sees the other's
// move: no wake-up is lost, and none is made while the other side runs.
#include "record/store_stage.h"

#include <utility>

#include "suite/text.h"

namespace ridu2 {

StoreStage::StoreStage(std::function<void(TransferRecord&)> take)
    : take_(std::move(take)), thread_([this] { run(); }) {}

StoreStage::~StoreStage() {
  head_.store(written_);  // what was handed over since the last publication too
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  stageWakes_.notify_one();
  thread_.join();
}

void StoreStage::throwFailure() const { std::rethrow_exception(failure_); }

void StoreStage::handOver(const TransferRecord& record) {
  if (failed()) throwFailure();
  if (written_ - knownTail_ == kEntries) {
    knownTail_ = tail_.load(std::memory_order_acquire);
    if (written_ - knownTail_ == kEntries) {
      publishHead();
      waitUntilTaken(written_ - kEntries + kRoomAt);
      knownTail_ = tail_.load(std::memory_order_acquire);
      if (failed()) throwFailure();
    }
  }
  Entry& entry = ring_[written_ % kEntries];
  size_t at = 0;
  for (int slot = kCall; slot < kSlotsHandedOver; ++slot) {
    if (!handedOver(slot)) continue;
    const std::string& text = record.slots[static_cast<size_t>(slot)];
    const size_t room = sizeof(entry.bytes) - at;
    if (text.size() <= room) {
      // Most texts: one fixed move, of bytes the string's buffer holds (its
      // room for short texts, or capacity + 1), the bytes past the text
      // overwritten by the next one or never read.
      if (text.size() < kOneMove && text.capacity() >= kOneMove - 1 && kOneMove <= room)
        __builtin_memcpy(entry.bytes + at, text.data(), kOneMove);
      else
        copyShortText(entry.bytes + at, text.data(), text.size());
      entry.lengths[static_cast<size_t>(slot)] = static_cast<uint16_t>(text.size());
      at += text.size();
    } else {
      if (!longTexts_) longTexts_ = std::make_unique<LongTexts[]>(kEntries);
      longTexts_[written_ % kEntries][static_cast<size_t>(slot)].assign(text);
      entry.lengths[static_cast<size_t>(slot)] = kLongText;
    }
  }
  if (++written_ % kPublishEvery == 0) publishHead();
}

void StoreStage::publishHead() {
  head_.store(written_);
  if (stageSleeps_.load() && written_ - tail_.load(std::memory_order_relaxed) >= kWakeAt) wakeStage();
}

void StoreStage::drain() {
  if (tail_.load(std::memory_order_acquire) != written_) {
    head_.store(written_);
    drainWanted_.store(true);
    if (stageSleeps_.load()) wakeStage();
    waitUntilTaken(written_);
    drainWanted_.store(false);
  }
  knownTail_ = written_;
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
      publishTail(tail);  // all that is known is taken: the reading thread may wait for it
      knownHead_ = head_.load(std::memory_order_acquire);
      if (knownHead_ == tail) {
        sleepUntilWork(tail);
        knownHead_ = head_.load(std::memory_order_acquire);
        if (knownHead_ == tail) return;  // quit, with nothing left to take
      }
    }
    if (!failed_.load(std::memory_order_relaxed)) {
      unpack(tail, taken_, kSlotsHandedOver - 1);
      try {
        take_(taken_);
      } catch (...) {
        failure_ = std::current_exception();
        failed_.store(true, std::memory_order_release);
      }
    }
    if (++tail % kPublishEvery == 0) publishTail(tail);
  }
}

void StoreStage::unpack(uint64_t index, TransferRecord& into, int last) const {
  const Entry& entry = ring_[index % kEntries];
  size_t at = 0;
  for (int slot = kCall; slot <= last; ++slot) {
    if (!handedOver(slot)) continue;
    const uint16_t length = entry.lengths[static_cast<size_t>(slot)];
    std::string& text = into.slots[static_cast<size_t>(slot)];
    if (length == kLongText) {
      text.assign(longTexts_[index % kEntries][static_cast<size_t>(slot)]);
    } else {
      text.assign(entry.bytes + at, length);
      at += length;
    }
  }
}

void StoreStage::copyLastHandedOver(TransferRecord& into) const {
  if (written_ > 0) unpack(written_ - 1, into, kContactSlots);
}

void StoreStage::publishTail(uint64_t tail) {
  if (tail_.load(std::memory_order_relaxed) == tail) return;
  tail_.store(tail);
  if (readerWaits_.load() && tail >= awaitedTail_.load(std::memory_order_relaxed)) {
    { std::lock_guard<std::mutex> lock(mutex_); }
    readerWakes_.notify_one();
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
