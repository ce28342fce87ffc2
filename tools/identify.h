// Finding the source kind of a file: the start of the file read with the
// reader of every kind, nothing stored and no question asked (each takes its
// preselected answer), in bounded time and memory, and the kinds ranked by
// how plausible the contacts each read are: callsigns that pass the check,
// real dates and times, frequencies on amateur bands. `ridu2 identify FILE`
// prints the best few; `ridu2 import --kind auto` takes the first; the
// headless import warns when the chosen kind reads the file implausibly.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ridu2 {

// How the reader of one kind read the start of a file.
struct KindReading {
  int kind = 0;
  std::string reader;      // the dispatch table's name of the kind
  int32_t read = 0;        // contacts read (rejected ones included)
  int32_t plausible = 0;   // contacts with a valid call and at least two of date, time and band
  double score = 0;        // the sum over the contacts of their share of plausible fields
  uint64_t bytesLeftOver = 0;  // data after the last whole record of a record stream
  // At least one plausible contact, and at least half the contacts read.
  bool isPlausible() const { return plausible > 0 && 2 * plausible >= read; }
  int plausiblePercent() const { return read > 0 ? static_cast<int>(100.0 * plausible / read + 0.5) : 0; }
};

// The first bytes a reading looks at, and the most contacts it reads.
inline constexpr size_t kIdentifySampleBytes = 64 * 1024;
inline constexpr int32_t kIdentifyMostContacts = 1000;

// Reads the start of `file` as every kind, best first: plausible readings
// by their plausible contacts, then by their share of them, then by the
// bytes they leave after their last record, then by score.
// The readers take their settings and tables from `dataDirectory`, which
// they only read (empty: a scratch one). A RunTimeError when the file cannot
// be read.
std::vector<KindReading> rankKinds(const std::filesystem::path& file, const std::filesystem::path& dataDirectory = {});
// How kind `kind` reads the start of `file` and, when that is not plausibly,
// how every kind reads it, ranked as rankKinds ranks them: one scratch folder
// and one load of the settings and tables for all of it, the kind read once.
struct KindLook {
  KindReading chosen;
  std::vector<KindReading> ranked;  // empty when `chosen` is plausible
};
KindLook lookAtKind(const std::filesystem::path& file, int kind, const std::filesystem::path& dataDirectory = {});

// `ridu2 identify FILE`: exit status 0 when some kind reads it plausibly, 1 when none does.
int identifyCommand(const std::vector<std::string>& args);

}  // namespace ridu2
