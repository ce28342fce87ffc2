// The forms in which foreign logs write dates and times, brought to the
// program's MM/DD/YY and HH:MM. "Digits" forms are written without separators,
// "Separated" forms with one character (any) between their parts. Positions
// past the end of the text read as nothing.
#pragma once

#include <cmath>
#include <string>
#include <string_view>

#include "suite/numbers.h"
#include "suite/text.h"

namespace ridu2 {

// YYYYMMDD becomes MM/DD/YY, appended to `out` (the ADIF reader forms one a
// contact this way, without temporaries).
inline void appendDateFromDigitsYyyymmdd(std::string& out, std::string_view date) {
  if (date.size() >= 8) {  // the whole shape, formed in one piece
    const char form[] = {date[4], date[5], '/', date[6], date[7], '/', date[2], date[3]};
    out.append(form, sizeof form);
    return;
  }
  out.append(midView(date, 5, 2)).append(1, '/').append(midView(date, 7, 2)).append(1, '/').append(midView(date, 3, 2));
}
inline std::string dateFromDigitsYyyymmdd(std::string_view date) {
  std::string out;
  appendDateFromDigitsYyyymmdd(out, date);
  return out;
}

// YYMMDD becomes MM/DD/YY.
inline std::string dateFromDigitsYymmdd(std::string_view date) {
  return mid(date, 3, 2) + "/" + mid(date, 5, 2) + "/" + mid(date, 1, 2);
}

// YY?MM?DD, whatever the two separators, becomes MM/DD/YY.
inline std::string dateFromSeparatedYyMmDd(std::string_view date) {
  return mid(date, 4, 2) + "/" + mid(date, 7, 2) + "/" + mid(date, 1, 2);
}

// MM?DD?YYYY, whatever the two separators, becomes MM/DD/YY.
inline std::string dateFromSeparatedMmDdYyyy(std::string_view date) {
  return mid(date, 1, 2) + "/" + mid(date, 4, 2) + "/" + mid(date, 9, 2);
}

// A date or time part whose leading zeros may be missing, filled with zeros
// on the left to `width` characters; of a longer one the last `width` count
// (with width 2, 5 is 05 and 1995 is 95).
inline std::string rightAlignedDigits(std::string_view part, size_t width) {
  const std::string filled = std::string(width, '0') + std::string(part);
  return filled.substr(filled.size() - width);
}

// HHMM becomes HH:MM, appended to `out`.
inline void appendTimeFromHhmm(std::string& out, std::string_view time) {
  if (time.size() >= 4) {  // the whole shape, formed in one piece
    const char form[] = {time[0], time[1], ':', time[2], time[3]};
    out.append(form, sizeof form);
    return;
  }
  out.append(midView(time, 1, 2)).append(1, ':').append(midView(time, 3, 2));
}
inline std::string timeFromHhmm(std::string_view time) {
  std::string out;
  appendTimeFromHhmm(out, time);
  return out;
}

// HHMM written as a number, which loses its leading zeros: a time of one to
// three characters is padded with zeros on the left (932 is 09:32), a longer
// one keeps its first four, an empty one gives blanks ("  :  ").
inline std::string timeFromUnpaddedHhmm(std::string_view time) {
  if (time.empty() || time.size() >= 4) return timeFromHhmm(fitWidth(time, 4));
  return timeFromHhmm(std::string(4 - time.size(), '0') + std::string(time));
}

// HHMM written with blanks for zeros: every blank is a "0" (a blank, then 905,
// is 09:05).
inline std::string timeFromBlankedHhmm(std::string_view time) { return timeFromHhmm(blanksToZeros(time)); }

// HHMM whose leading zeros may be missing, filled with zeros on the left to
// four characters; unlike timeFromUnpaddedHhmm, of a longer one the last four
// count (12345 is 23:45) and an empty one is 00:00.
inline std::string timeFromRightAlignedHhmm(std::string_view time) { return timeFromHhmm(rightAlignedDigits(time, 4)); }

// HHMM read as a number by the leading-number rule, its fraction dropped (5 is
// 00:05, " 930" is 09:30); a value past 2359 or below 0 is 00:00.
inline std::string timeFromHhmmNumber(std::string_view time) {
  const double value = std::trunc(leadingNumber(time));
  return timeFromHhmm(zeroPadded(value >= 0 && value <= 2359 ? static_cast<int>(value) : 0, 4));
}

}  // namespace ridu2
