// Generated ADIF logs of any length for the reliability tests: contact i
// (from 0) has a callsign of its own that passes the callsign check, and the
// contacts alternate between the US log file and the other one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace ridu2::test {

// K0AAA, DL1AAA, W2AAA, ..., VE9AAA, K0AAB, ...: a new callsign for every contact.
inline std::string generatedCall(int64_t i) {
  static const char* const prefixes[] = {"K", "DL", "W", "JA", "N", "G", "AA", "F", "KH", "VE"};
  std::string suffix;
  for (int64_t rest = i / 10, letters = 0; letters < 3 || rest > 0; ++letters, rest /= 26)
    suffix.insert(suffix.begin(), static_cast<char>('A' + rest % 26));
  return prefixes[i % 10] + std::to_string(i % 10) + suffix;
}

inline std::string generatedContact(int64_t i) {
  const std::string call = generatedCall(i);
  const std::string day = std::to_string(10 + i % 18), minute = std::to_string(10 + i % 50);
  return "<CALL:" + std::to_string(call.size()) + ">" + call + "<QSO_DATE:8>202401" + day + "<TIME_ON:4>12" + minute +
         "<BAND:3>20m<FREQ:6>14.025<MODE:2>CW<RST_SENT:3>599<RST_RCVD:3>579<EOR>\n";
}

// Writes contacts `first` to `first + count - 1` as an ADIF file.
inline void writeGeneratedLog(const std::filesystem::path& file, int64_t count, int64_t first = 0) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << "Generated log<EOH>\n";
  for (int64_t i = first; i < first + count; ++i) out << generatedContact(i);
}

}  // namespace ridu2::test
