// Table files: a header of any length ending in a carriage return, then
// fixed-length records that each begin with a one-character flag, closed by an
// end-of-file character (26). Block 1 is skipped; the header ends at the first
// CR from block 2 on; the records begin at the first blank at or after it.
// Read as a block stream, with the Escape check once per block. Also how the
// table files' modes reach the band-to-frequency conversion.
#pragma once

#include <string>

#include "readers/block_stream.h"

namespace ridu2 {

inline StreamLayout tableFileLayout(size_t recordLength) {
  StreamLayout layout;
  layout.start = DataStart::firstBlankAfterCarriageReturn();
  layout.recordLength = recordLength;
  return layout;
}

// The mode the band-to-frequency conversion is given: "LSB" and "USB" count as "SSB".
inline std::string bandConversionMode(const std::string& mode) {
  return mode == "LSB" || mode == "USB" ? "SSB" : mode;
}

}  // namespace ridu2
