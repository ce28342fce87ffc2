/*
 * Reads the kind and both numbers out of a log's header record, and builds the record for a log
 * without contacts.
 */
#include "suite/log_header.h"

#include "suite/bytes.h"
#include "suite/logfiles.h"
#include "suite/text.h"

namespace ridu2 {

using namespace log_header;

LogHeader readLogHeader(const ByteRecord& header) {
  return {trim(zerosToBlanks(header.text(kKindPos, kKindWidth))), header.le32(kLastContactPos),
          header.le32(kSecondNumberPos)};
}

std::string freshLogHeader(const std::string& kind) {
  // The blanks number 21 - 13 - 4 = 4, which puts the second number at byte 21.
  std::string header = fitWidth(kind, kKindWidth) + le32Bytes(0) + std::string(kSecondNumberPos - kLastContactPos - 4, ' ') +
                       le32Bytes(0);
  return fitWidth(header, kLogRecordLength);
}

}  // namespace ridu2
