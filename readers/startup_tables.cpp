// Values of the start-up tables. Entries not listed are 0 or empty.
#include "readers/startup_tables.h"

#include <initializer_list>

#include "record/log_database.h"

namespace ridu2 {

namespace {

// Writes the values to consecutive entries from `first` on; at() throws when the list runs past
// the table. Callers name N and T because a braced list of plain literals would deduce a different
// T from the table's.
template <size_t N, typename T>
void fillFrom(std::array<T, N>& table, size_t first, std::initializer_list<T> values) {
  size_t i = first;
  for (const T& v : values) table.at(i++) = v;
}

}  // namespace

StartupTables makeStartupTables() {
  StartupTables t;
  fillFrom<71, int16_t>(t.bands, 1, {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31});
  // The SUPER reader adds its band code to 20, so code 3 picks entry 23, 20 metres.
  fillFrom<71, int16_t>(t.bands, 21, {10, 15, 20, 40, 80, 160});
  fillFrom<71, int16_t>(t.bands, 31, {160, 80, 40, 20, 15, 10});
  fillFrom<71, int16_t>(t.bands, 41, {160, 80, 40, 30, 20, 17, 15, 12, 10});
  // This list has no 30 metres, so 17 metres is entry 55 here but 46 in the list above; the zeros
  // fill entries 61 to 63.
  fillFrom<71, int16_t>(t.bands, 51, {160, 80, 40, 20, 17, 15, 12, 10, 6, 2, 0, 0, 0});
  // Entry 0 stays 0, and kLogFieldWidths must reach index 16.
  for (size_t i = 1; i < t.logRecordWidths.size(); ++i) t.logRecordWidths[i] = static_cast<int16_t>(kLogFieldWidths[i]);
  fillFrom<25, int16_t>(t.columnListB, 1,
                        {11, 4, 2, 2, 1, 1, 6, 4, 3, 3, 1, 30, 1, 1, 3, 1, 1, 1, 1, 6, 2, 5, 1, 1});
  fillFrom<17, int16_t>(t.columnListC, 1, {12, 10, 15, 3, 20, 10, 10, 8, 8, 9, 4, 4, 1, 36, 12, 4});
  fillFrom<13, std::string>(t.monthNames, 1,
                            {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"});
  fillFrom<51, std::string>(t.choiceList, 1, {"CW", "SSB", "Start Import", "Change Output", "Quit"});
  return t;
}

}  // namespace ridu2
