// `ridu2 setup DIR`: creates a complete, empty data directory: the settings,
// the import choices, the empty log database (log files, index table, totals,
// award summary), the prefix table built from the country file cty.csv, and the
// state, county and code tables. Every file name is upper case.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <span>

namespace ridu2 {

// The country file the prefix table is built from: $RIDU2_CTY_CSV when set,
// else the copy of the Debian package hamradio-files.
std::filesystem::path countryFilePath();

// An entity of the country file as its own line gives it. A starred line (a
// part of an entity that only some awards count apart, "*4U1V" of Austria)
// carries its parent's number but never names the entity.
struct CountryEntity {
  std::string prefix;     // the main prefix, the line's first column ("OE", "3D2/c")
  std::string name;       // "Austria"
  std::string continent;  // AF, AN, AS, EU, NA, OC or SA
  int cqZone = 0, ituZone = 0;
};

// The entities of the country file by entity number (the country numbers of
// the prefix table); a RunTimeError when the file is missing.
std::map<int, CountryEntity> readCountryEntities(const std::filesystem::path& countryFile);

// The files of a data directory, in the order setup writes them.
std::span<const char* const> dataDirectoryFiles();

// Creates `directory` (when missing) and fills it. A RunTimeError, leaving the
// folder as it was, when it already holds any file of a data directory, when
// the country file is missing, or when a file cannot be written (the files
// written so far are removed again).
void createDataDirectory(const std::filesystem::path& directory);
void createDataDirectory(const std::filesystem::path& directory, const std::filesystem::path& countryFile);

}  // namespace ridu2
