// The layout of a record of the award summary DXCC.INX, written by the award
// summary and read by the tools: record n is country n, 22 slots of 20 bytes.
// Slot 2b - 1 is band b in CW, slot 2b band b in phone and every other mode
// (AwardSlot in suite/keys.h). In a slot: byte 1 the log file code (blank or
// zero for an empty slot), 2-5 the contact number (signed 32-bit
// little-endian), 6-17 the call, 18 "Y"/"N" for QSL received, 19-20 the day
// number (signed 16-bit little-endian).
#pragma once

#include <cstddef>

namespace ridu2::award_record {

inline constexpr int kSlots = 22;
inline constexpr size_t kSlotLength = 20;
inline constexpr size_t kLength = kSlots * kSlotLength;  // 440
inline constexpr size_t kCodePos = 1, kContactPos = 2, kCallPos = 6, kCallWidth = 12, kQslPos = 18, kDayPos = 19;

}  // namespace ridu2::award_record
