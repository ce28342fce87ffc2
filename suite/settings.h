// The three settings tables shared by every program of the suite, and their
// file SETTINGS.DAT: one entry a line (`text.151 = "SSB"`, `display.1 = 15`,
// `numeric.0 = 1`), `#` starts a comment, strings with \" \\ and \xHH escapes so
// every byte round-trips. Entries not written are empty or 0.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

namespace ridu2 {

struct Settings {
  static constexpr int kTextCount = 301;
  static constexpr int kDisplayCount = 31;
  static constexpr int kNumericCount = 38;

  std::array<std::string, kTextCount> text;
  std::array<int16_t, kDisplayCount> display{};
  std::array<int16_t, kNumericCount> numeric{};
};

// Fills all three tables from the file; a missing file leaves them empty.
// A malformed line is a RunTimeError naming the file and the line.
void LoadSettings(const std::filesystem::path& file, Settings& settings);

// Writes a new file beside the old one and renames it over it, so a crash never
// leaves half a file.
void SaveSettings(const std::filesystem::path& file, const Settings& settings);

// Text of the settings file for `settings` (only non-empty entries).
std::string settingsFileText(const Settings& settings);

// Prepares the text settings for this run; nothing in the import relies on it.
void PrepareSettings(Settings& settings);

}  // namespace ridu2
