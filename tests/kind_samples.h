// Realistic files of every source kind, for the tests that must tell the
// kinds apart: each reader test registers, with its own layouts and
// builders, how to write given contacts as a file of its kind, behind the
// header a real file of that kind has. The contacts are ones a station
// really could have logged (real calls, dates, times and frequencies on
// amateur bands). The identify test reads every kind's file and fails for a
// kind that has none.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ridu2::test {

// One contact of the samples, with the forms the formats write it in.
struct SampleContact {
  const char* call;
  int year, month, day, hour, minute;
  int khz;           // the frequency in kilohertz
  int metres;        // its band
  const char* mode;  // CW or SSB
  const char* sent;
  const char* received;
  const char* name;
  const char* qth;

  std::string yyyymmdd() const { return format("%04d%02d%02d", year, month, day); }
  std::string yymmdd() const { return format("%02d%02d%02d", year % 100, month, day); }
  // MM/DD/YY, the suite's own form, with any separator.
  std::string mmddyy(char separator = '/') const {
    return format("%02d%c%02d%c%02d", month, separator, day, separator, year % 100);
  }
  std::string mmddyyyy(char separator = '/') const {
    return format("%02d%c%02d%c%04d", month, separator, day, separator, year);
  }
  std::string ddMonyy(char separator = '-') const {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return format("%02d%c%s%c%02d", day, separator, kMonths[month - 1], separator, year % 100);
  }
  std::string hhmm() const { return format("%02d%02d", hour, minute); }
  std::string hh_mm(char separator = ':') const { return format("%02d%c%02d", hour, separator, minute); }
  std::string khzText() const { return std::to_string(khz); }
  // The frequency in megahertz with `decimals` places (14.025).
  std::string mhzText(int decimals = 3) const { return format("%.*f", decimals, khz / 1000.0); }
  std::string metresText() const { return std::to_string(metres); }
  bool cw() const { return mode[0] == 'C'; }
  // The band's place in `bands` (metres) counted from `first`: the band codes of binary formats; 0 when absent.
  int bandCode(std::initializer_list<int> bands, int first = 1) const {
    int code = first;
    for (int b : bands) {
      if (b == metres) return code;
      ++code;
    }
    return 0;
  }
  // Days since 1 January 1970.
  int64_t epochDays() const {
    const int y = year - (month <= 2);
    const int era = y / 400, yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return int64_t{era} * 146097 + dayOfEra - 719468;
  }
  int32_t secondsOfDay() const { return hour * 3600 + minute * 60; }
  // Seconds since 1 January 1970, 00:00.
  int32_t epochSeconds() const { return static_cast<int32_t>(epochDays() * 86400 + secondsOfDay()); }

  template <typename... Args>
  static std::string format(const char* pattern, Args... args) {
    char text[32];
    std::snprintf(text, sizeof text, pattern, args...);
    return text;
  }
};

using SampleContacts = std::vector<SampleContact>;

// Five contacts of one evening and night, on five bands, in both modes.
inline const SampleContacts& sampleContacts() {
  static const SampleContacts contacts = {
      {"W1AW", 1995, 7, 4, 23, 5, 14025, 20, "CW", "599", "579", "HIRAM", "NEWINGTON"},
      {"DL1ABC", 1995, 7, 4, 23, 41, 7012, 40, "CW", "579", "599", "HANS", "BERLIN"},
      {"JA1XYZ", 1995, 7, 5, 0, 12, 21300, 15, "SSB", "59", "57", "TARO", "TOKYO"},
      {"G4XYZ", 1995, 7, 5, 1, 30, 3790, 80, "SSB", "57", "55", "JOHN", "LEEDS"},
      {"VK2ABC", 1995, 7, 5, 2, 2, 28495, 10, "SSB", "59", "59", "BRUCE", "SYDNEY"},
  };
  return contacts;
}

// `text` with blanks before it to `width`, as listings print numbers.
inline std::string rightAligned(const std::string& text, size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// Makes the file of one kind that holds `contacts`.
using SampleMaker = std::function<std::string(const SampleContacts& contacts)>;

// Every registered sample by its kind; made only when asked for, of any contacts.
inline std::map<int, SampleMaker>& kindSamples() {
  static std::map<int, SampleMaker> samples;
  return samples;
}

// Registers the sample of `kind` (a namespace-scope object of the reader test).
struct KindSample {
  KindSample(int kind, SampleMaker make) { kindSamples()[kind] = std::move(make); }
};

// A second file that a log of some kind keeps beside the file the operator
// names, under the name the reader usually finds it by.
struct FileBeside {
  std::string name;
  SampleMaker make;
};

// Every registered file beside a sample, by its kind.
inline std::map<int, FileBeside>& kindFilesBeside() {
  static std::map<int, FileBeside> files;
  return files;
}

// Registers the file beside the sample of `kind`.
struct KindFileBeside {
  KindFileBeside(int kind, std::string name, SampleMaker make) {
    kindFilesBeside()[kind] = FileBeside{std::move(name), std::move(make)};
  }
};

}  // namespace ridu2::test
