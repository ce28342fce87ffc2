// `ridu2 setup`: writes a fresh data directory whose files agree with each
// other: the prefix table and its class start table (numeric settings 0-37)
// from cty.csv, COUNTY.DAT headers in the lookup table's state order, one
// import choice per source kind. Everything is built in memory first, so a
// missing or unusable country file leaves nothing behind.
#include "tools/setup.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "readers/dispatch.h"
#include "suite/bytes.h"
#include "suite/errors.h"
#include "suite/files.h"
#include "suite/index_table.h"
#include "suite/log_header.h"
#include "suite/logfiles.h"
#include "suite/numbers.h"
#include "suite/settings.h"
#include "suite/text.h"
#include "suite/text_settings.h"
#include "suite/us_states.h"
#include "tools/setup_tables.h"

namespace fs = std::filesystem;

namespace ridu2 {
namespace {

constexpr const char* kDefaultCountryFile = "/usr/share/hamradio-files/cty.csv";

constexpr std::array<const char*, 11> kFiles = {
    "IMPORT.DAT", "LOGP.INX",   "NASTATES.DAT", "COUNTY.DAT",   "LOGCODES.DAT", "LOGM.DAT",
    "DXCC.INX",   "LOG001.DAT", "LOG002.DAT",   "LOGINDEX.INX", "SETTINGS.DAT"};

// Prefix table LOGP.INX: 21-byte records, records 1-37 unused, prefix entry e
// at record e + 37.
constexpr size_t kPrefixRecordLength = 21;
constexpr int kPrefixRecordOffset = 37;
constexpr size_t kPrefixWidth = 6;
constexpr int kClassCount = 37;  // "/" 0, digits 1-10, letters 11-36

// COUNTY.DAT: 26-byte records; records 1-51 the state headers, county entry e
// at record e + 50. Entry 1 is record 51, the last header, so counties start at 2.
constexpr size_t kCountyRecordLength = 26;
constexpr int kFirstCountyEntry = 2;
constexpr int kMaxCountyEntry = 9999;  // the 4-byte number field

constexpr size_t kCodeRecordLength = 40;
constexpr int kTotalsRecords = 45;

std::string blanks(size_t n) { return std::string(n, ' '); }

// The leading-character class of a prefix (only / 0-9 A-Z are kept).
int leadingClass(char c) {
  int k = static_cast<unsigned char>(c) - 47;
  return k > 10 ? k - 7 : k;
}

bool isPrefixCharacter(char c) { return c == '/' || isDigit(c) || isUpperLetter(c); }

// A prefix of the country file's list without its override annotations
// ((CQ zone), [ITU zone], <lat/long>, {continent}, ~time offset~), in capitals.
std::string plainPrefix(std::string_view item) {
  std::string out;
  char closing = 0;
  for (char c : item) {
    if (closing) {
      if (c == closing) closing = 0;
      continue;
    }
    switch (c) {
      case '(': closing = ')'; break;
      case '[': closing = ']'; break;
      case '<': closing = '>'; break;
      case '{': closing = '}'; break;
      case '~': closing = '~'; break;
      default: out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
  }
  return out;
}

// The pieces of `text` between separators, as views into it.
std::vector<std::string_view> splitAt(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (size_t from = 0;;) {
    size_t to = text.find(separator, from);
    parts.push_back(text.substr(from, to == std::string_view::npos ? std::string_view::npos : to - from));
    if (to == std::string_view::npos) return parts;
    from = to + 1;
  }
}

// Calls `visit` with the columns of every line of the country file: prefix,
// name, entity number, continent, CQ zone, ITU zone, latitude, longitude, time
// offset, prefix list. Lines of fewer columns are skipped.
template <typename Visit>
void forEachCountryLine(const fs::path& file, Visit visit) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec))
    throw RunTimeError(kFileNotFound, "country file " + file.string() +
                                          " not found (install the Debian package hamradio-files, "
                                          "or name the file in RIDU2_CTY_CSV)");
  InputFile input(file);
  std::string line;
  while (input.readLine(line)) {
    std::vector<std::string_view> columns = splitAt(line, ',');
    if (columns.size() >= 10) visit(columns);
  }
}

// The entity number of a line, counted from the end, so a comma inside a
// name cannot shift it; 0 outside 1 to 32767.
int entityOf(const std::vector<std::string_view>& columns) {
  double entity = leadingNumber(columns[columns.size() - 8]);
  return entity < 1 || entity > 32767 ? 0 : static_cast<int>(entity);
}

// A CQ (1-40) or ITU (1-90) zone; 0 for anything else.
int zoneOf(std::string_view column) {
  double zone = leadingNumber(column);
  return zone >= 1 && zone <= 90 ? static_cast<int>(zone) : 0;
}

// Prefix -> country number, in ascending byte order: that is the order of the
// classes ("/" < digits < letters) and, within a class, puts every prefix
// before its extensions, so the downward scan of a class meets the longest
// matching prefix first. Exact callsigns ("=...") are left out; a prefix
// listed twice keeps its first country.
std::map<std::string, int> readCountryFile(const fs::path& file) {
  std::map<std::string, int> prefixes;
  forEachCountryLine(file, [&](const std::vector<std::string_view>& columns) {
    const int entity = entityOf(columns);
    if (entity == 0) return;
    std::string_view list = columns.back();
    list = list.substr(0, list.find(';'));
    for (std::string_view item : splitAt(list, ' ')) {
      if (item.empty() || item[0] == '=') continue;
      std::string prefix = plainPrefix(item);
      if (prefix.empty() || prefix.size() > kPrefixWidth) continue;
      if (std::all_of(prefix.begin(), prefix.end(), isPrefixCharacter)) prefixes.emplace(std::move(prefix), entity);
    }
  });
  if (prefixes.empty()) throw RunTimeError(kBadFileName, "country file " + file.string() + " holds no prefixes");
  // The class start table and the entry numbers are signed 16-bit numbers.
  if (prefixes.size() + 1 > 32767)
    throw RunTimeError(kIllegalFunctionCall, "country file " + file.string() + " holds too many prefixes");
  return prefixes;
}

struct PrefixTable {
  std::string bytes;                           // LOGP.INX
  std::array<int16_t, kClassCount + 1> start;  // numeric settings 0-37
};

PrefixTable buildPrefixTable(const std::map<std::string, int>& prefixes) {
  PrefixTable table;
  table.bytes = blanks(kPrefixRecordLength * kPrefixRecordOffset);
  std::array<int, kClassCount> classSize{};
  for (const auto& [prefix, country] : prefixes) {
    ++classSize[static_cast<size_t>(leadingClass(prefix[0]))];
    // Bytes 1-6 prefix, 7-12 country number, 13-20 date (none), 21 date flag (none).
    table.bytes += fitWidth(prefix, kPrefixWidth) + fitWidth(std::to_string(country), 6) + blanks(9);
  }
  int next = 1;
  for (int c = 0; c < kClassCount; ++c) {
    table.start[static_cast<size_t>(c)] = static_cast<int16_t>(next);
    next += classSize[static_cast<size_t>(c)];
  }
  table.start[kClassCount] = static_cast<int16_t>(next);
  return table;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Item files (IMPORT.DAT, NASTATES.DAT): a REM item runs to the end of its
// line or to a comma, so comment lines hold no commas.
std::string importChoicesFile() {
  std::string out =
      "REM IMPORT.DAT - the import choices of the log-transfer program\r\n"
      "REM One entry a line: label  source name  description  default file name\r\n"
      "REM Entry k is read by the reader of source kind k - keep the order\r\n";
  for (const DispatchRow& row : dispatchTable())
    out += quoted(row.menu.label) + "," + quoted(row.menu.sourceName) + "," + quoted(row.menu.description) + "," +
           quoted(row.menu.defaultFile) + "\r\n";
  return out + "END\r\n";
}

std::string stateCodesFile() {
  std::string out =
      "REM NASTATES.DAT - codes and names: US states and DC\r\n"
      "REM then Canadian provinces and territories and the contest sections\r\n"
      "REM Codes in capitals: the exchange is compared in capitals\r\n";
  for (const auto& state : kUsStates) out += quoted(state.code) + "," + quoted(state.name) + "\r\n";
  for (const auto& entry : setup::provincesAndSections())
    out += quoted(entry.code) + "," + quoted(entry.name) + "\r\n";
  return out + "END\r\n";
}

std::string countyRecord(const std::string& number, const std::string& text) {
  return fitWidth(number, 4) + blanks(2) + fitWidth(text, 20);
}

// Headers 1-51 in kUsStates order: first entry number and count. A state
// without counties gets count 0 and the entry number where its list would start.
std::string countyFile() {
  std::string headers, entries;
  int next = kFirstCountyEntry;
  for (const auto& state : kUsStates) {
    std::span<const char* const> counties;
    for (const auto& list : setup::countyLists())
      if (std::string(list.state) == state.code) counties = list.counties;
    headers += countyRecord(std::to_string(next), std::to_string(counties.size()));
    for (const char* county : counties) entries += countyRecord("", county);
    next += static_cast<int>(counties.size());
  }
  if (next - 1 > kMaxCountyEntry) throw RunTimeError(kIllegalFunctionCall, "too many counties for COUNTY.DAT");
  // Record 51 is both the last header and county entry 1, which stays unused.
  return headers + entries;
}

std::string logCodesFile() {
  auto codes = setup::logCodeDescriptions();
  std::string out = fitWidth(std::to_string(codes.size()), 8) + blanks(kCodeRecordLength - 8);
  for (const char* description : codes) out += fitWidth(description, kCodeRecordLength);
  return out;
}

// Records 44 and 45 hold the two totals, 0 to begin with.
std::string totalsFile() {
  std::string out;
  for (int record = 1; record <= kTotalsRecords; ++record)
    out += record >= 44 ? fitWidth(numberText(0), 128) : blanks(128);
  return out;
}

// Text setting 89 is the folder of the error report, an absolute path ending
// in "/" (the report is written to it as named, whatever the working folder).
std::string directoryPrefix(const fs::path& directory) {
  std::string path = fs::absolute(directory).lexically_normal().string();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path == "/" ? path : path + "/";
}

Settings freshSettings(const fs::path& directory, const PrefixTable& prefixes) {
  Settings settings;
  settings.display[1] = 7;   // light grey
  settings.display[2] = 1;   // on blue
  settings.display[5] = 14;  // progress box: yellow
  settings.display[6] = 3;   // on cyan
  settings.display[7] = 0;   // entry field: black
  settings.display[8] = 7;   // on light grey
  settings.text[setting::kReportTitle] = "RIDU2";
  settings.text[setting::kTotalOther] = numberText(0);
  settings.text[setting::kTotalU] = numberText(0);
  settings.text[setting::kDataFolder] = directoryPrefix(directory);
  settings.text[setting::kOverrideManner] = numberText(1);  // replace
  for (size_t c = 0; c < prefixes.start.size(); ++c) settings.numeric[c] = prefixes.start[c];
  return settings;
}

// Removes what a failed setup wrote (with the side files SQLite may have left
// beside LOGINDEX.INX), and the folder when setup made it.
void removeWritten(const std::vector<fs::path>& written, const fs::path& directory, bool madeDirectory) {
  std::error_code ec;
  for (const fs::path& file : written) {
    fs::remove(file, ec);
    for (const char* suffix : {"-journal", "-wal", "-shm"}) fs::remove(fs::path(file.string() + suffix), ec);
  }
  if (madeDirectory) fs::remove(directory, ec);
}

}  // namespace

fs::path countryFilePath() {
  const char* overridden = std::getenv("RIDU2_CTY_CSV");
  return overridden && *overridden ? fs::path(overridden) : fs::path(kDefaultCountryFile);
}

std::span<const char* const> dataDirectoryFiles() { return kFiles; }

std::map<int, CountryEntity> readCountryEntities(const fs::path& countryFile) {
  std::map<int, CountryEntity> entities;
  forEachCountryLine(countryFile, [&](const std::vector<std::string_view>& columns) {
    const int entity = entityOf(columns);
    const std::string prefix = trim(columns[0]);
    if (entity == 0 || prefix.empty() || prefix[0] == '*') return;
    // The name is every column between the prefix and the entity number.
    const size_t n = columns.size();
    std::string name(columns[1]);
    for (size_t i = 2; i + 8 < n; ++i) name += "," + std::string(columns[i]);
    CountryEntity info{prefix, trim(name), trim(columns[n - 7]), zoneOf(columns[n - 6]), zoneOf(columns[n - 5])};
    entities.emplace(entity, std::move(info));
  });
  return entities;
}

void createDataDirectory(const fs::path& directory) { createDataDirectory(directory, countryFilePath()); }

void createDataDirectory(const fs::path& directory, const fs::path& countryFile) {
  std::error_code ec;
  bool exists = fs::exists(directory, ec);
  if (exists && !fs::is_directory(directory, ec))
    throw RunTimeError(kPathAccessError, directory.string() + " is not a directory");
  if (exists) {
    for (const char* name : kFiles)
      if (!LocateDataFile(directory, name).empty())
        throw RunTimeError(kPathAccessError, directory.string() + " already holds a data directory (" + name +
                                                 "); setup leaves it as it is");
  }

  PrefixTable prefixes = buildPrefixTable(readCountryFile(countryFile));
  const std::pair<const char*, std::string> contents[] = {
      {"IMPORT.DAT", importChoicesFile()},
      {"LOGP.INX", prefixes.bytes},
      {"NASTATES.DAT", stateCodesFile()},
      {"COUNTY.DAT", countyFile()},
      {"LOGCODES.DAT", logCodesFile()},
      {"LOGM.DAT", totalsFile()},
      {"DXCC.INX", ""},
      {"LOG001.DAT", freshLogHeader("DX")},
      {"LOG002.DAT", freshLogHeader("US")},
  };

  bool madeDirectory = false;
  std::vector<fs::path> written;
  try {
    if (!exists) {
      fs::create_directories(directory, ec);
      if (ec) throw RunTimeError(kPathAccessError, "cannot create " + directory.string() + ": " + ec.message());
      madeDirectory = true;
    }
    for (const auto& [name, bytes] : contents) {
      written.push_back(directory / name);
      writeFileAtomically(directory / name, bytes);
    }
    written.push_back(directory / "LOGINDEX.INX");
    IndexedTable::create(directory / "LOGINDEX.INX");
    written.push_back(directory / "SETTINGS.DAT");
    SaveSettings(directory / "SETTINGS.DAT", freshSettings(directory, prefixes));
  } catch (...) {
    removeWritten(written, directory, madeDirectory);
    throw;
  }
}

}  // namespace ridu2
