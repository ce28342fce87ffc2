// Time stamps and frequencies of binary logs. A time stamp is a signed 32-bit
// count of seconds since 1 January 1970, less a reader's offset (the CT data
// files count from 08:00, offset 28,800; their older layout from 00:00,
// offset 0) and plus a whole number of hours; it becomes the date MM/DD/YY and
// the time HH:MM:SS. A frequency is a signed 32-bit count of hertz; it becomes
// megahertz with three decimals, cut to whole kilohertz; a band code of the
// CT data files becomes a frequency through the band tables.
#pragma once

#include <cstdint>
#include <string>

#include "readers/startup_tables.h"

namespace ridu2 {

struct StampTexts {
  std::string date;  // MM/DD/YY
  std::string time;  // HH:MM:SS
};

// Month lengths come from band-table entries 1-12 (February one day longer in
// a leap year: a year whose number counted from 1900 divides by 4). Every
// 32-bit stamp works, those before 1970 included.
StampTexts timeStampTexts(int32_t stamp, int64_t offset, int hours, const BandTables& bands);

// "14.025" for 14,025,300 Hz, ".050" for 50,000 Hz; empty below 1,000 Hz
// (negative counts included). Frequencies of 1,000 MHz and more keep all
// their digits ("1296.200").
std::string frequencyText(int32_t hertz);

// The frequency of a band code of the CT data files: the band length in metres
// of band-table entry `base + code` for codes 1 to `last`, with `mode` ("RTTY"
// given as "CW") through the band-to-frequency conversion, as decimal text;
// 6 m and 2 m give "50" and "144". Empty for a code outside 1 to `last` or a
// band length of 0.
std::string bandCodeFrequency(const BandTables& bands, int base, int last, int code, const std::string& mode);

}  // namespace ridu2
