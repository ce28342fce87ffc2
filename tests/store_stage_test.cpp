// The store stage's ring: every contact reaches the stage's thread whole and
// in order, however long its texts and however many laps of the ring; a
// failure there stops the taking and reaches the reading thread, also one
// that waits for room; a drain or the end takes what waits in the ring.
#include "record/store_stage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "suite/errors.h"

namespace ridu2 {
namespace {

// Contact `i`: in each handed-over slot a text of its own length (empty, short,
// the sizes around the fixed moves and a string's own buffer, long ones),
// so the entries' bytes fill up and some texts take the long way.
TransferRecord numberedContact(int i) {
  static const size_t kLengths[] = {0, 1, 3, 7, 8, 15, 16, 17, 31, 32, 33, 64, 130, 300};
  TransferRecord record;
  for (int slot = 1; slot <= kStoredNumber; ++slot) {
    const size_t length = kLengths[static_cast<size_t>(i * 5 + slot * 3) % std::size(kLengths)];
    std::string& text = record[slot];
    for (size_t k = 0; k < length; ++k) text.push_back(static_cast<char>('A' + (i + slot + static_cast<int>(k)) % 26));
  }
  return record;
}

TEST(StoreStage, EveryContactReachesTheStageWholeAndInOrder) {
  std::vector<TransferRecord> taken;  // on the stage's thread, read after the drain
  StoreStage stage([&](TransferRecord& record) { taken.push_back(record); });
  const int kContacts = static_cast<int>(2 * StoreStage::kEntries + 7);  // laps of the ring, its reader waiting
  for (int i = 0; i < kContacts; ++i) {
    TransferRecord record = numberedContact(i);
    const TransferRecord before = record;
    stage.handOver(record);
    ASSERT_EQ(record.slots, before.slots) << "the record keeps its texts";
  }
  stage.drain();
  ASSERT_EQ(taken.size(), static_cast<size_t>(kContacts));
  for (int i = 0; i < kContacts; ++i) {
    const TransferRecord expected = numberedContact(i);
    for (int slot = 1; slot <= kStoredNumber; ++slot) {
      const std::string want = slot == kSpare ? "" : expected[slot];  // the spare slot is never stored
      ASSERT_EQ(taken[static_cast<size_t>(i)][slot], want) << "contact " << i << " slot " << slot;
    }
  }
}

TEST(StoreStage, ADrainOrTheEndTakesWhatWaitsInTheRing) {
  int taken = 0;
  {
    StoreStage stage([&](TransferRecord&) { ++taken; });
    TransferRecord record = numberedContact(1);
    for (int i = 0; i < 3; ++i) stage.handOver(record);  // fewer than a batch: the stage may sleep on
    stage.drain();
    EXPECT_EQ(taken, 3);
    for (int i = 0; i < 2; ++i) stage.handOver(record);
  }
  EXPECT_EQ(taken, 5);
}

TEST(StoreStage, AFailureStopsTheTakingAndIsThrownAtTheNextHandOverOrDrain) {
  int calls = 0;
  StoreStage stage([&](TransferRecord& record) {
    if (++calls == 5) throw RunTimeError(kDiskFull, "the fifth: " + record.call());
  });
  TransferRecord record = numberedContact(0);
  record.call() = "W1AW";
  int handedOver = 0;
  try {
    for (; handedOver < 300; ++handedOver) stage.handOver(record);
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), kDiskFull);  // a hand-over after the failure was seen
  }
  EXPECT_GE(handedOver, 5);
  try {
    stage.drain();
    FAIL() << "the drain passed the failure over";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(std::string(error.what()), "the fifth: W1AW");
  }
  EXPECT_TRUE(stage.failed());
  EXPECT_THROW(stage.handOver(record), RunTimeError);
  EXPECT_EQ(calls, 5) << "nothing after the failing contact is taken";
}

// The reading thread waits for room while the stage holds its first contact;
// the stage then fails, drops what waits in the ring and wakes the reading
// thread, which throws the failure.
TEST(StoreStage, AFailureWakesAReadingThreadThatWaitsForRoom) {
  std::atomic<bool> ringFull{false};
  int calls = 0;
  StoreStage stage([&](TransferRecord&) {
    ++calls;
    while (!ringFull.load()) std::this_thread::yield();
    throw RunTimeError(kDiskFull, "full");
  });
  TransferRecord record = numberedContact(2);
  for (uint64_t i = 0; i < StoreStage::kEntries; ++i) stage.handOver(record);
  std::thread later([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // while the next hand-over waits
    ringFull = true;
  });
  EXPECT_THROW(stage.handOver(record), RunTimeError);
  later.join();
  EXPECT_THROW(stage.drain(), RunTimeError);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace ridu2
