// Table files: a header of any length ending in a carriage return, then
// fixed-length records that each begin with a one-character flag, closed by an
// end-of-file character (26). Block 1 is skipped; the header ends at the first
// CR from block 2 on; the records begin at the first blank at or after it.
// Read as a block stream, with the Escape check once per block. Also the forms
// in which the table files write dates, times and modes.
#pragma once

#include <string>
#include <string_view>

#include "readers/block_stream.h"
#include "suite/text.h"

namespace ridu2 {

inline StreamLayout tableFileLayout(size_t recordLength) {
  StreamLayout layout;
  layout.start = DataStart::firstBlankAfterCarriageReturn();
  layout.recordLength = recordLength;
  return layout;
}

// YYYYMMDD becomes MM/DD/YY.
inline std::string dateFromYyyymmdd(std::string_view date) {
  return mid(date, 5, 2) + "/" + mid(date, 7, 2) + "/" + mid(date, 3, 2);
}

// YY?MM?DD, whatever the two separators, becomes MM/DD/YY.
inline std::string dateFromYyMmDd(std::string_view date) {
  return mid(date, 4, 2) + "/" + mid(date, 7, 2) + "/" + mid(date, 1, 2);
}

// YYMMDD becomes MM/DD/YY.
inline std::string dateFromYymmdd(std::string_view date) {
  return mid(date, 3, 2) + "/" + mid(date, 5, 2) + "/" + mid(date, 1, 2);
}

// MM?DD?YYYY, whatever the two separators, becomes MM/DD/YY.
inline std::string dateFromMmDdYyyy(std::string_view date) {
  return mid(date, 1, 2) + "/" + mid(date, 4, 2) + "/" + mid(date, 9, 2);
}

// HHMM becomes HH:MM.
inline std::string timeFromHhmm(std::string_view time) { return mid(time, 1, 2) + ":" + mid(time, 3, 2); }

// The mode the band-to-frequency conversion is given: "LSB" and "USB" count as "SSB".
inline std::string bandConversionMode(const std::string& mode) {
  return mode == "LSB" || mode == "USB" ? "SSB" : mode;
}

}  // namespace ridu2
