// The one transfer record of a run: 17 text slots, slot 0 unused, slots 1-14
// the contact, slot 15 spare (never stored), slot 16 four raw bytes of a
// single-precision number (only files in the suite's own log layout fill it).
#pragma once

#include <array>
#include <string>

#include "suite/keys.h"

namespace ridu2 {

enum Slot : int {
  kCall = 1,
  kDate = 2,
  kTime = 3,
  kFrequency = 4,
  kReportSent = 5,
  kReportReceived = 6,
  kName = 7,
  kQth = 8,
  kQslSent = 9,
  kQslReceived = 10,
  kMode = 11,
  kPower = 12,
  kCode = 13,
  kFlags = 14,
  kSpare = 15,
  kStoredNumber = 16,
};

inline constexpr int kContactSlots = 14;
inline constexpr const char* kAbortSentinel = "zzzzz";

struct TransferRecord {
  std::array<std::string, 17> slots;

  std::string& operator[](int slot) { return slots.at(static_cast<size_t>(slot)); }
  const std::string& operator[](int slot) const { return slots.at(static_cast<size_t>(slot)); }

  std::string& call() { return slots[kCall]; }
  std::string& date() { return slots[kDate]; }
  std::string& time() { return slots[kTime]; }
  std::string& frequency() { return slots[kFrequency]; }
  std::string& reportSent() { return slots[kReportSent]; }
  std::string& reportReceived() { return slots[kReportReceived]; }
  std::string& name() { return slots[kName]; }
  std::string& qth() { return slots[kQth]; }
  std::string& qslSent() { return slots[kQslSent]; }
  std::string& qslReceived() { return slots[kQslReceived]; }
  std::string& mode() { return slots[kMode]; }
  std::string& power() { return slots[kPower]; }
  std::string& code() { return slots[kCode]; }
  std::string& flags() { return slots[kFlags]; }
  std::string& storedNumber() { return slots[kStoredNumber]; }
  const std::string& call() const { return slots[kCall]; }
  const std::string& date() const { return slots[kDate]; }
  const std::string& time() const { return slots[kTime]; }
  const std::string& frequency() const { return slots[kFrequency]; }
  const std::string& mode() const { return slots[kMode]; }
  const std::string& qslReceived() const { return slots[kQslReceived]; }
  const std::string& flags() const { return slots[kFlags]; }

  // Empties slots 1 to 14; slots 15 and 16 keep their values.
  void clearContact() {
    for (int i = 1; i <= kContactSlots; ++i) slots[static_cast<size_t>(i)].clear();
  }

  bool aborted() const { return slots[kCall] == kAbortSentinel; }
};

// The award slot of a contact, from its frequency and mode.
inline int AwardSlot(const TransferRecord& record) { return AwardSlot(record.frequency(), record.mode()); }

}  // namespace ridu2
