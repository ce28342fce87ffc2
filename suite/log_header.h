// Record 1 of a log file (LOGnnn.DAT, 128-byte records), read by the log
// files, written fresh by `setup` and read again by the tools that look into a
// log store: bytes 1-12 the kind text ("DX", "US": a kind beginning with "U"
// counts toward the US total), 13-16 the last contact number, 17-20 blank,
// 21-24 the second header number (both numbers signed 32-bit little-endian),
// the rest blank.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ridu2 {

class ByteRecord;

namespace log_header {
inline constexpr size_t kKindPos = 1, kKindWidth = 12, kLastContactPos = 13, kSecondNumberPos = 21;
}  // namespace log_header

struct LogHeader {
  std::string kind;  // zero bytes read as blanks, blanks trimmed at both ends
  int32_t lastContact = 0;
  int32_t secondNumber = 0;
};

// The fields of a header record (a short record reads as zero bytes past its end).
LogHeader readLogHeader(const ByteRecord& header);
// The header record of a log of `kind` without contacts: both numbers 0.
std::string freshLogHeader(const std::string& kind);

}  // namespace ridu2
