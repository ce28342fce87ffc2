// The start-up tables lent to the readers: band tables (month lengths and band
// lengths in metres), the widths of the log record's 16 fields, column lists B
// and C (field widths of two foreign layouts), month names and the choice list.
// Filled once at start-up; the band tables stay writable (a reader keeps two
// entries of its own there).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace ridu2 {

using BandTables = std::array<int16_t, 71>;

struct StartupTables {
  // Entries 1-12 days in each month; 21-26, 31-36, 41-49 and 51-63 band lengths.
  BandTables bands{};
  std::array<int16_t, 17> logRecordWidths{};  // entries 1-16
  std::array<int16_t, 25> columnListB{};      // entries 1-24
  std::array<int16_t, 17> columnListC{};      // entries 1-16
  std::array<std::string, 13> monthNames;     // entries 1-12: "Jan" .. "Dec"
  std::array<std::string, 51> choiceList;     // entries 1-5: "CW" .. "Quit"
};

// The tables with the values they hold at start-up.
StartupTables makeStartupTables();

}  // namespace ridu2
