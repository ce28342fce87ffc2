// The reference data that `ridu2 setup` writes into a fresh data directory:
// the North American codes of NASTATES.DAT, the county lists of COUNTY.DAT and
// the code descriptions of LOGCODES.DAT. The import menu (IMPORT.DAT) comes from
// the dispatch table's rows.
#pragma once

#include <span>

namespace ridu2::setup {

struct CodeName {
  const char* code;
  const char* name;
};

struct StateCounties {
  const char* state;  // a code of kUsStates
  std::span<const char* const> counties;
};

// Canadian provinces and territories, then the contest sections whose codes are
// not already a state or province code.
std::span<const CodeName> provincesAndSections();
// The states with a county list; every other state has none.
std::span<const StateCounties> countyLists();
// Code k of the log record is described by entry k - 1.
std::span<const char* const> logCodeDescriptions();

}  // namespace ridu2::setup
