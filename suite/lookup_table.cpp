// LoadLookupTable: the suite's lookup table, whose column 0 of rows 0..50 holds
// the state codes of the county table in its header order (row k - 1 is state
// number k) and column 1 their names. Every other cell is empty.
#include "suite/suite.h"
#include "suite/us_states.h"

namespace ridu2 {

void LoadLookupTable(Suite& suite) {
  for (auto& row : suite.lookupTable) row.fill(std::string());
  for (int i = 0; i < kUsStateCount; ++i) {
    suite.lookupTable[static_cast<size_t>(i)][0] = kUsStates[static_cast<size_t>(i)].code;
    suite.lookupTable[static_cast<size_t>(i)][1] = kUsStates[static_cast<size_t>(i)].name;
  }
}

}  // namespace ridu2
