// The forms in which foreign logs write dates and times, brought to the
// program's MM/DD/YY and HH:MM. "Digits" forms are written without separators,
// "Separated" forms with one character (any) between their parts. Positions
// past the end of the text read as nothing.
#pragma once

#include <string>
#include <string_view>

#include "suite/text.h"

namespace ridu2 {

// YYYYMMDD becomes MM/DD/YY.
inline std::string dateFromDigitsYyyymmdd(std::string_view date) {
  return mid(date, 5, 2) + "/" + mid(date, 7, 2) + "/" + mid(date, 3, 2);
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

// HHMM becomes HH:MM.
inline std::string timeFromHhmm(std::string_view time) { return mid(time, 1, 2) + ":" + mid(time, 3, 2); }

// HHMM written as a number, which loses its leading zeros: a time of one to
// three characters is padded with zeros on the left (932 is 09:32), a longer
// one keeps its first four, an empty one gives blanks ("  :  ").
inline std::string timeFromUnpaddedHhmm(std::string_view time) {
  if (time.empty() || time.size() >= 4) return timeFromHhmm(fitWidth(time, 4));
  return timeFromHhmm(std::string(4 - time.size(), '0') + std::string(time));
}

}  // namespace ridu2
