// The suite library's state for one program run: the data directory, the three
// settings tables, the screen and keyboard, and the start-up tables the suite
// fills (character sets, field labels and widths, the lookup table). Every
// suite routine takes it first.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "suite/keyboard.h"
#include "suite/screen.h"
#include "suite/settings.h"

namespace ridu2 {

// What a program run changes: the data directory, the settings, the screen
// and keyboard, the clock and the report pages.
struct SuiteState {
  std::filesystem::path dataDirectory;
  Settings settings;
  Screen screen;
  Keyboard* keyboard = nullptr;

  // Called by TimerTick once a second; shows the clock in the heading.
  std::function<std::string()> clockText;
  // The second of the system clock the heading shows (-1: to be drawn anew),
  // so ticks within the same second draw nothing.
  int64_t clockShownAt = -1;
  // Today's date as MM/DD/YY for printed reports; when empty, the system clock's.
  std::function<std::string()> todayText;
  // Pages of the report output opened last (OpenReportOutput sets 0,
  // ReportPageHeader counts).
  int reportPage = 0;

  std::string& text(int entry) { return settings.text.at(static_cast<size_t>(entry)); }
  int16_t& display(int entry) { return settings.display.at(static_cast<size_t>(entry)); }
  std::filesystem::path settingsFile() const { return dataDirectory / "SETTINGS.DAT"; }

  // The normal colours (display settings 1 and 2), the box colours (5 and 6) and
  // the entry-field colours (7 and 8).
  void normalColours() { screen.colour(display(1), display(2)); }
  void boxColours() { screen.colour(display(5), display(6)); }
  void fieldColours() { screen.colour(display(7), display(8)); }
};

// The start-up tables the suite fills once at the start of a run and only
// reads after that.
struct SuiteTables {
  std::array<std::string, 11> characterSets;   // LoadCharacterSets
  std::array<std::string, 17> fieldLabels;     // LoadFieldLabels
  std::array<int, 17> fieldWidths{};           // LoadFieldWidths (display widths)
  std::array<std::array<std::string, 7>, 61> lookupTable;  // LoadLookupTable
};

// Everything is in one of the two parts, so a copy of the state alone (the
// look at the source kind gives every kind's reading the state as loaded)
// leaves nothing behind.
struct Suite : SuiteState, SuiteTables {};
static_assert(sizeof(Suite) == sizeof(SuiteState) + sizeof(SuiteTables), "a member of Suite belongs in a part");

// Start-up tables of the suite library.
// Entry 1: the digits; entry 4: the characters of file names and paths (letters
// of both cases, digits, . _ - / \ : ~ + ! # $ % & ' ( ) @ ^ ` { } , = and the
// blank). The other entries are empty: nothing in the import uses them.
void LoadCharacterSets(Suite& suite);
// Labels and display widths of the 14 fields of the transfer record; each width
// is at least the stored width of the field in the log record.
void LoadFieldLabels(Suite& suite);
void LoadFieldWidths(Suite& suite);
// Rows 0..50 of column 0: the state codes of the county table, in its header order.
void LoadLookupTable(Suite& suite);

// Once a second: the clock in the heading (display and text settings).
void TimerTick(Suite& suite);

}  // namespace ridu2
