// Keys and numbers of the suite: cleaned fields, the callsign forms and index
// keys, day numbers and the contact order, award slots, portable prefixes and
// the parts of date-and-time serials.
#include "suite/keys.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

#include "suite/byte_words.h"
#include "suite/numbers.h"
#include "suite/text.h"

namespace ridu2 {

namespace {

constexpr size_t kKeyWidth = 12;

// Days from 1 January 1970 of a proleptic Gregorian date (month 1..12).
constexpr int64_t daysFromCivil(int64_t year, int month, int day) {
  year -= month <= 2;
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

struct CivilDate {
  int64_t year;
  int month, day;
};

CivilDate civilFromDays(int64_t days) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t mp = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {yearOfEra + era * 400 + (month <= 2), month, day};
}

constexpr int64_t kDay2000 = daysFromCivil(2000, 1, 1);

// The numbers of a text of 1- or 2-digit fields joined by `separator`, after
// trimming; nothing when the text has another shape.
// Every stored contact takes several of these: the fields go into an array,
// and the text is read in place.
using SmallFields = std::array<int, 3>;
std::optional<SmallFields> smallFields(std::string_view text, char separator, size_t count) {
  SmallFields values{};
  size_t found = 0;
  const std::string_view trimmed = trimView(text);
  size_t i = 0;
  while (found < count) {
    size_t digits = 0;
    int value = 0;
    while (i < trimmed.size() && isDigit(trimmed[i]) && digits < 2) {
      value = value * 10 + (trimmed[i] - '0');
      ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    values[found++] = value;
    if (found < count) {
      if (i >= trimmed.size() || trimmed[i] != separator) return std::nullopt;
      ++i;
    }
  }
  if (i != trimmed.size()) return std::nullopt;
  return values;
}

// The callsign forms work on a trimmed, upper-case call split at its slashes:
// `visit` sees each part that is not empty, as a view into the call, so no
// part is copied.
template <typename Visit>
void forEachSlashPart(std::string_view call, Visit visit) {
  size_t start = 0;
  for (;;) {
    size_t slash = call.find('/', start);
    std::string_view part = call.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (!part.empty()) visit(part);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
}

bool hasDigit(std::string_view s) {
  for (char c : s)
    if (isDigit(c)) return true;
  return false;
}

// A letter of either case: the parts of a call are chosen before it is
// upper-cased.
bool hasLetter(std::string_view s) {
  for (char c : s)
    if (isUpperLetter(asciiUpper(c))) return true;
  return false;
}

// Operating markers that say how, not where, a station works.
bool isOperatingMarker(std::string_view part) {
  static constexpr std::array<std::string_view, 8> kMarkers{"P", "M", "MM", "AM", "QRP", "QRPP", "A", "B"};
  for (std::string_view marker : kMarkers)
    if (part == marker) return true;
  return false;
}

// The home call's prefix with its call-area digit replaced: K9QQX and 4 give K4.
// The prefix runs to the first digit that follows the first character.
std::string withCallArea(std::string_view home, char digit) {
  size_t end = home.size();
  for (size_t i = 1; i < home.size(); ++i)
    if (isDigit(home[i])) {
      end = i;
      break;
    }
  std::string prefix(home.substr(0, end));
  prefix += digit;
  return prefix;
}

struct Band {
  double low, high;  // MHz, both edges inside the band
};

// 160, 80, 40, 30, 20, 17, 15, 12, 10, 6 and 2 metres.
constexpr std::array<Band, 11> kAwardBands{{
    {1.8, 2.0}, {3.5, 4.0}, {7.0, 7.3}, {10.1, 10.15}, {14.0, 14.35}, {18.068, 18.168},
    {21.0, 21.45}, {24.89, 24.99}, {28.0, 29.7}, {50.0, 54.0}, {144.0, 148.0},
}};
constexpr size_t kNoBand = kAwardBands.size();

// The same edges in whole hertz (each is a whole number of them).
struct BandHertz {
  int64_t low, high;
};
constexpr std::array<BandHertz, kAwardBands.size()> kAwardBandHertz = [] {
  std::array<BandHertz, kAwardBands.size()> hertz{};
  for (size_t b = 0; b < kAwardBands.size(); ++b)
    hertz[b] = {static_cast<int64_t>(kAwardBands[b].low * 1e6 + 0.5), static_cast<int64_t>(kAwardBands[b].high * 1e6 + 0.5)};
  return hertz;
}();

// The frequency in hertz when the text is nothing but up to four digits of
// MHz and up to six decimals (14.025, 7, 3.5123): the shape nearly every
// stored contact has, read without floating point. Such a text is a number
// the leading-number rule reads as the double nearest to it, and no two of
// them, nor one and a band edge, fall on the same double: compared in hertz,
// each is inside a band exactly when its double is.
bool plainHertz(std::string_view text, int64_t& hertz) {
  size_t i = 0;
  int64_t value = 0;
  while (i < text.size() && i < 5 && isDigit(text[i])) value = value * 10 + (text[i++] - '0');
  if (i == 0 || i > 4) return false;
  int64_t scale = 1000000;
  if (i < text.size()) {
    if (text[i++] != '.' || text.size() - i > 6) return false;
    for (; i < text.size(); ++i) {
      if (!isDigit(text[i])) return false;
      value = value * 10 + (text[i] - '0');
      scale /= 10;
    }
  }
  hertz = value * scale;
  return true;
}

// The award band of a frequency text (kNoBand outside them).
size_t awardBand(std::string_view frequency) {
  int64_t hertz = 0;
  if (plainHertz(frequency, hertz)) {
    for (size_t b = 0; b < kAwardBandHertz.size(); ++b)
      if (hertz >= kAwardBandHertz[b].low && hertz <= kAwardBandHertz[b].high) return b;
    return kNoBand;
  }
  const double mhz = leadingNumber(frequency);
  for (size_t b = 0; b < kAwardBands.size(); ++b)
    if (mhz >= kAwardBands[b].low && mhz <= kAwardBands[b].high) return b;
  return kNoBand;
}

// A serial's whole minutes since 30 December 1899, rounded, when it lies in
// the years 1900 to 9999.
std::optional<int64_t> serialMinutes(double serial) {
  static const double kFirst = static_cast<double>(daysFromCivil(1900, 1, 1) - daysFromCivil(1899, 12, 30));
  static const double kEnd = static_cast<double>(daysFromCivil(10000, 1, 1) - daysFromCivil(1899, 12, 30));
  if (!std::isfinite(serial)) return std::nullopt;
  const double minutes = std::floor(serial * 1440.0 + 0.5);
  if (minutes < kFirst * 1440.0 || minutes >= kEnd * 1440.0) return std::nullopt;
  return static_cast<int64_t>(minutes);
}

CivilDate serialDate(int64_t minutes) {
  return civilFromDays(minutes / 1440 + daysFromCivil(1899, 12, 30));
}

}  // namespace

std::string CleanField(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || code == 127) c = ' ';
  }
  return trimRight(out);
}

// Every contact takes the callsign forms below: they work in place on the
// call, or on the key of 12 characters, which needs no allocation.
void BaseCallsignInPlace(std::string& callsign) {
  const std::string_view kept = trimView(callsign);
  if (kept.size() != callsign.size()) callsign.assign(kept);  // an overlapping copy: assign allows it
  for (char& c : callsign) c = asciiUpper(c);
}

std::string BaseCallsign(std::string& callsign) {
  BaseCallsignInPlace(callsign);
  return callsign;
}

namespace {

// A key of `text`: upper case, cut or padded with blanks to the key's width,
// as two words (the first 8 characters and the last 4). Read from the text
// itself and upper-cased at once: a key formed in a buffer and read back as
// words would wait for the bytes just stored.
struct KeyWords {
  uint64_t first, second;
};
KeyWords keyWords(std::string_view text) {
  using namespace byte_words;
  constexpr uint64_t kBlanks = kOnes * ' ';
  const size_t n = std::min(text.size(), kKeyWidth);
  const size_t low = std::min<size_t>(n, 8), high = n - low;
  return {upperCase(loadFirst(text.data(), low) | (kBlanks & ~firstBytes(low))),
          upperCase(loadFirst(text.data() + low, high) | (kBlanks & ~firstBytes(high)))};
}

// The key into `key`'s own buffer.
void putKey(std::string& key, KeyWords words) {
  key.resize(kKeyWidth);
  byte_words::storeFirst(key.data(), words.first, 8);
  byte_words::storeFirst(key.data() + 8, words.second, kKeyWidth - 8);
}

void upperKey(std::string& key, std::string_view text) { putKey(key, keyWords(text)); }

// The part of a call holding a "/" that a callbook files it under.
std::string_view callbookPart(std::string_view call) {
  std::string_view best;
  forEachSlashPart(call, [&](std::string_view part) {
    if (hasDigit(part) && hasLetter(part) && part.size() >= best.size()) best = part;
  });
  return best.empty() ? call : best;
}

}  // namespace

// The parts are chosen on the call as it is: upper-casing changes no slash,
// digit or letter-ness, and the key is upper-cased as it is formed.
void CallbookKey(std::string& key, const std::string& callsign) {
  const std::string_view call = trimView(callsign);
  // Without a slash the call is its own key, whatever it holds.
  upperKey(key, call.find('/') == std::string_view::npos ? call : callbookPart(call));
}

void IndexKeys(std::string& callbook, std::string& alpha, const std::string& callsign) {
  const std::string_view call = trimView(callsign);
  const KeyWords alphaWords = keyWords(call);
  putKey(alpha, alphaWords);
  putKey(callbook, call.find('/') == std::string_view::npos ? alphaWords : keyWords(callbookPart(call)));
}

void AlphaKey(std::string& key, const std::string& callsign) { upperKey(key, trimView(callsign)); }

std::string CallbookKey(const std::string& callsign) {
  std::string key;
  CallbookKey(key, callsign);
  return key;
}

std::string AlphaKey(const std::string& callsign) {
  std::string key;
  AlphaKey(key, callsign);
  return key;
}

namespace {

// The day numbers of the first of every month from January 1950 to January
// 2050, the whole range of two-digit years: a stored contact takes two day
// numbers, each a look-up here.
struct MonthStarts {
  static constexpr int kFirstYear = 1950, kYears = 100;
  std::array<int16_t, kYears * 12 + 1> day{};
  constexpr MonthStarts() {
    for (size_t i = 0; i < day.size(); ++i)
      day[i] = static_cast<int16_t>(daysFromCivil(kFirstYear + static_cast<int>(i / 12), static_cast<int>(i % 12) + 1, 1) -
                                    kDay2000);
  }
};
constexpr MonthStarts kMonthStarts;

}  // namespace

namespace {

// The shape nearly every stored date and time has (07/04/95, 23:05): its
// fields read straight from their places into `values`, the same numbers
// smallFields gives; false for any other shape.
bool twoDigitFields(std::string_view text, char separator, size_t count, SmallFields& values) {
  if (text.size() != count * 3 - 1) return false;
  for (size_t f = 0; f < count; ++f) {
    const char tens = text[f * 3], ones = text[f * 3 + 1];
    if (!isDigit(tens) || !isDigit(ones) || (f + 1 < count && text[f * 3 + 2] != separator)) return false;
    values[f] = (tens - '0') * 10 + (ones - '0');
  }
  return true;
}

// The fields of a date or time, the common shape first: false when the text
// has no such shape.
bool dateOrTimeFields(std::string_view text, char separator, size_t count, SmallFields& values) {
  if (twoDigitFields(text, separator, count, values)) return true;
  const auto fields = smallFields(text, separator, count);
  if (!fields) return false;
  values = *fields;
  return true;
}

}  // namespace

int16_t DayNumber(const std::string& date) {
  SmallFields fields;
  if (!dateOrTimeFields(date, '/', 3, fields)) return kNoDay;
  const int month = fields[0], day = fields[1];
  const int year = fields[2] + (fields[2] >= 50 ? 1900 : 2000);
  if (month < 1 || month > 12 || day < 1) return kNoDay;
  const size_t first = static_cast<size_t>(year - MonthStarts::kFirstYear) * 12 + static_cast<size_t>(month - 1);
  if (day > kMonthStarts.day[first + 1] - kMonthStarts.day[first]) return kNoDay;  // past the month's last day
  return static_cast<int16_t>(kMonthStarts.day[first] + day - 1);
}

double DateNumber(const std::string& date) { return DayNumber(date); }

double TimeNumber(const std::string& time) {
  SmallFields fields;
  if (!dateOrTimeFields(time, ':', 2, fields) || fields[0] > 23 || fields[1] > 59) return 0;
  return (fields[0] * 60 + fields[1]) / 1440.0;
}

int AwardSlot(const std::string& frequency, const std::string& mode) {
  const size_t b = awardBand(frequency);
  if (b == kNoBand) return 0;
  const int band = static_cast<int>(b) + 1;
  // Blanks after "CW" cannot change whether the mode begins with it.
  const std::string_view kept = trimLeftView(mode);
  const bool cw = kept.size() >= 2 && asciiUpper(kept[0]) == 'C' && asciiUpper(kept[1]) == 'W';
  return cw ? 2 * band - 1 : 2 * band;
}

std::string PortablePrefix(const std::string& callsign) {
  const std::string call = toUpper(trim(callsign));
  // The parts other than operating markers and a lone call-area digit; the
  // home call is the longest of them (of two equally long, the later one: the
  // prefix comes first, DL1AB/K9QQX).
  std::optional<char> callArea;
  std::string_view home;
  size_t parts = 0;
  auto isPlace = [](std::string_view part) {
    return !isOperatingMarker(part) && !(part.size() == 1 && isDigit(part[0]));
  };
  forEachSlashPart(call, [&](std::string_view part) {
    if (isOperatingMarker(part)) return;
    if (part.size() == 1 && isDigit(part[0])) {
      callArea = part[0];
      return;
    }
    ++parts;
    if (part.size() >= home.size()) home = part;
  });
  if (parts == 0) return call;
  if (callArea) return withCallArea(home, *callArea);
  if (parts == 1) return std::string(home);
  // The first other part: the first place part that is not the home call's
  // own view (the home call is the last of the longest).
  std::string_view other;
  forEachSlashPart(call, [&](std::string_view part) {
    if (other.empty() && isPlace(part) && part.data() != home.data()) other = part;
  });
  return std::string(other);
}

int32_t SerialMonth(double serial) {
  const auto minutes = serialMinutes(serial);
  return minutes ? serialDate(*minutes).month : 0;
}

int32_t SerialDay(double serial) {
  const auto minutes = serialMinutes(serial);
  return minutes ? serialDate(*minutes).day : 0;
}

int32_t SerialYear(double serial) {
  const auto minutes = serialMinutes(serial);
  return minutes ? static_cast<int32_t>(serialDate(*minutes).year) : 0;
}

int32_t SerialHour(double serial) {
  const auto minutes = serialMinutes(serial);
  return minutes ? static_cast<int32_t>(*minutes % 1440 / 60) : 0;
}

int32_t SerialMinute(double serial) {
  const auto minutes = serialMinutes(serial);
  return minutes ? static_cast<int32_t>(*minutes % 60) : 0;
}

bool isGridSquare(std::string_view s) {
  if (s.size() != 2 && s.size() != 4 && s.size() != 6 && s.size() != 8) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = static_cast<char>(s[i] >= 'a' && s[i] <= 'z' ? s[i] - 'a' + 'A' : s[i]);
    const bool ok = i < 2 ? c >= 'A' && c <= 'R' : i < 4 || i >= 6 ? isDigit(c) : c >= 'A' && c <= 'X';
    if (!ok) return false;
  }
  return true;
}

}  // namespace ridu2
