// The state table loaded from NASTATES.DAT (code and name pairs, REM items
// skipped, END ending the list), the section-to-QTH step, the key lookup in the
// suite's lookup table and the county award item from COUNTY.DAT.
#include "record/state_tables.h"

#include <algorithm>

#include "record/transfer_record.h"
#include "suite/items.h"
#include "suite/numbers.h"
#include "suite/parsed_once.h"
#include "suite/suite.h"
#include "suite/text.h"

namespace ridu2 {

namespace {

constexpr int kMostPairs = 200;
constexpr int kLookupKeyRows = 51;

// COUNTY.DAT: 26-byte records; records 1..51 are the state headers (number
// field: first county entry, text field: number of counties), county entry e
// is record e + 50 with its name in the text field.
constexpr size_t kCountyRecordLength = 26;
constexpr size_t kNumberFieldPos = 1, kNumberFieldWidth = 4;
constexpr size_t kTextFieldPos = 7, kTextFieldWidth = 20;
constexpr int64_t kFirstCountyRecord = 51;  // the record of county entry 1

}  // namespace

int StateTable::count() const {
  double n = leadingNumber(codes[0]);
  return n > 0 ? static_cast<int>(std::min<double>(n, kMostPairs)) : 0;
}

// A file without an END item ends the list at its end, and a file of more than
// 200 pairs keeps the first 200: the table stays usable either way.
void loadStateTable(Suite& suite, StateTable& table) {
  auto path = LocateDataFile(suite.dataDirectory, "NASTATES.DAT");
  if (path.empty()) return;
  static ParsedOnce<StateTable> parsed;
  parsed.load(path, table, [](InputFile& input, StateTable& loaded) {
    loaded = StateTable{};
    ItemReader items(input);
    int count = 0;
    std::string item;
    while (count < kMostPairs && items.next(item)) {
      if (isRemItem(item)) continue;
      if (isEndItem(item)) break;
      ++count;
      loaded.codes[static_cast<size_t>(count)] = item;
      if (!items.next(loaded.names[static_cast<size_t>(count)])) break;
    }
    loaded.codes[0] = numberText(count);
  });
}

void sectionToQth(const StateTable& table, TransferRecord& record) {
  std::string section = toUpper(trim(record.reportReceived()));
  size_t blank = section.rfind(' ');
  if (blank != std::string::npos) section.erase(0, blank + 1);
  int count = table.count();
  for (int i = 1; i <= count; ++i) {
    if (table.codes[static_cast<size_t>(i)] == section) {
      record.qth() = table.names[static_cast<size_t>(i)];
      return;
    }
  }
}

void CountyTable::open(Suite& suite) {
  close();
  auto path = LocateDataFile(suite.dataDirectory, "COUNTY.DAT");
  if (!path.empty()) file_ = RandomFile(path, kCountyRecordLength, false);
}

void CountyTable::close() { file_.close(); }

std::string CountyTable::countyItem(const Suite& suite, std::string state, std::string county) const {
  state = trim(state);
  county = toUpper(trim(county));
  if (state.empty() || county.empty()) return {};
  int stateNumber = 0;
  keyLookup(suite, state, stateNumber);
  if (stateNumber == 0 || !isOpen()) return {};

  std::string header = file_.read(stateNumber);
  int64_t first = clampToInt32(leadingNumber(field(header, kNumberFieldPos, kNumberFieldWidth)));
  int64_t counties = clampToInt32(leadingNumber(field(header, kTextFieldPos, kTextFieldWidth)));
  // Entries outside the file hold no name: a header that points there matches nothing.
  int64_t from = std::max<int64_t>(first, 2 - kFirstCountyRecord);
  int64_t to = std::min<int64_t>(first + counties - 1, file_.recordCount() - kFirstCountyRecord + 1);
  for (int64_t entry = from; entry <= to; ++entry) {
    std::string name = field(file_.read(entry + kFirstCountyRecord - 1), kTextFieldPos, kTextFieldWidth);
    if (toUpper(trim(name)) == county) return "/u" + std::to_string(entry);
  }
  return {};
}

void keyLookup(const Suite& suite, std::string& text, int& result) {
  text = trim(text);
  if (text.empty()) return;
  result = 0;
  for (int i = 1; i <= kLookupKeyRows; ++i) {
    if (suite.lookupTable[static_cast<size_t>(i - 1)][0] == text) {
      result = i;
      return;
    }
  }
}

}  // namespace ridu2
