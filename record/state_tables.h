// The state table (codes and names from NASTATES.DAT, in memory) and the
// county table COUNTY.DAT (26-byte records, opened for the one source kind
// that needs it): section to QTH, key lookup and the county award item "/u".
#pragma once

#include <array>
#include <string>

#include "suite/files.h"

namespace ridu2 {

struct Suite;
struct TransferRecord;

struct StateTable {
  std::array<std::string, 201> codes;  // entry 0: the count, with a leading blank
  std::array<std::string, 201> names;
  int count() const;
};

void loadStateTable(Suite& suite, StateTable& table);

// Sets `qth` to the name of the code that is the last word of `report_received`.
void sectionToQth(const StateTable& table, TransferRecord& record);

class CountyTable {
 public:
  void open(Suite& suite);
  void close();
  bool isOpen() const { return file_.isOpen(); }
  // "/u" + the county's entry number, or empty.
  std::string countyItem(const Suite& suite, std::string state, std::string county) const;

 private:
  RandomFile file_;
};

// The 1-based row of `text` (trimmed, written back) in column 0 of the lookup
// table rows 0..50; 0 when absent; `result` unchanged when the text is empty.
void keyLookup(const Suite& suite, std::string& text, int& result);

}  // namespace ridu2
