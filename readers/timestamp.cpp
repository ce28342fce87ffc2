/*
 * Turns the stamps, hertz counts and band codes of binary logs into text. The functions share no
 * state; the band tables passed in supply both month lengths and band lengths in metres.
 */
#include "readers/timestamp.h"

#include "readers/field_conversions.h"
#include "suite/numbers.h"

namespace ridu2 {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Stamps of 32 bits span 1901 to 2038, where every fourth year is a leap year, so no century rule
// is needed.
int64_t yearLength(int64_t year) { return (year - 1900) % 4 == 0 ? 366 : 365; }

// Floor division: a stamp before 1970 lies on the day before, not after.
int64_t floorDivide(int64_t a, int64_t b) {
  int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

StampTexts timeStampTexts(int32_t stamp, int64_t offset, int hours, const BandTables& bands) {
  const int64_t seconds = int64_t{stamp} - offset + 3600 * int64_t{hours};
  int64_t day = floorDivide(seconds, kSecondsPerDay);
  // Stays within 0 to 86,399 even for negative counts: -1 gives day -1, second 86,399, hence
  // 12/31/69 23:59:59.
  const int64_t second = seconds - kSecondsPerDay * day;

  int64_t year = 1970;
  while (day >= yearLength(year)) day -= yearLength(year++);
  while (day < 0) day += yearLength(--year);

  int month = 1;
  // December's length is never read: whatever days remain after November belong to it.
  for (; month < 12; ++month) {
    int64_t length = bands[static_cast<size_t>(month)];
    if (month == 2 && yearLength(year) == 366) ++length;
    if (day < length) break;
    day -= length;
  }
  const int64_t hour = second / 3600, minute = second % 3600 / 60;
  return {zeroPadded(month, 2) + "/" + zeroPadded(day + 1, 2) + "/" + zeroPadded(year % 100, 2),
          zeroPadded(hour, 2) + ":" + zeroPadded(minute, 2) + ":" + zeroPadded(second % 60, 2)};
}

std::string frequencyText(int32_t hertz) {
  if (hertz < 1000) return {};
  const int32_t megahertz = hertz / 1000000, kilohertz = hertz / 1000 % 1000;
  // Padding keeps the decimal places: 7,005,000 Hz gives "7.005", not "7.5".
  return (megahertz > 0 ? std::to_string(megahertz) : std::string()) + "." + zeroPadded(kilohertz, 3);
}

std::string bandCodeFrequency(const BandTables& bands, int base, int last, int code, const std::string& mode) {
  if (code < 1 || code > last) return {};
  const size_t entry = static_cast<size_t>(base + code);
  // The bounds test must come first, as it guards the read of the entry.
  if (entry >= bands.size() || bands[entry] == 0) return {};
  // The band-to-frequency conversion knows nothing above 10 m; the VHF bands
  // of the Field Day table get their own frequencies.
  if (bands[entry] == 6) return "50";
  if (bands[entry] == 2) return "144";
  return bandFrequencyText(bands[entry], mode == "RTTY" ? "CW" : mode);
}

}  // namespace ridu2
