// The dispatch table and running a source kind. One row per source kind; a new
// reader is one file with its entry and its row here.
#include "readers/dispatch.h"

#include "record/state_tables.h"
#include "suite/suite.h"
#include "suite/text_settings.h"

namespace ridu2 {

// Reader entries, one per reader file.
void readAdif(ImportContext& context);
void readLogeqf(ImportContext& context);
void readQ1myd(ImportContext& context);
void readEasydx(ImportContext& context);
void readQ1xfSecond(ImportContext& context);
void readHyper(ImportContext& context);
void readDxbase(ImportContext& context);
void readQ2hm(ImportContext& context);
void readQ4vy(ImportContext& context);
void readQ5rrx(ImportContext& context);
void readFixedColumnText(ImportContext& context);
void readQ1xf(ImportContext& context);
void readQ9bu(ImportContext& context);
void readCtText(ImportContext& context);
void readTurbo(ImportContext& context);
void readQ4kx(ImportContext& context);
void readSuper(ImportContext& context);
void readFixed107(ImportContext& context);
void readFixed57(ImportContext& context);
void readFixed83(ImportContext& context);
void readFixed128(ImportContext& context);
void readCtDataFile(ImportContext& context);
void readCtOlderDataFile(ImportContext& context);
void readLogic(ImportContext& context);
void readHamw(ImportContext& context);
void readQ6jm(ImportContext& context);
void readToplog(ImportContext& context);
void readQ2rwt(ImportContext& context);
void readDxlog119(ImportContext& context);
void readDxlog117(ImportContext& context);
void readQm3ktl(ImportContext& context);
void readVeldra205(ImportContext& context);
void readVeldra272(ImportContext& context);
void readQ3wn(ImportContext& context);
void readQ8ysv(ImportContext& context);
void readStream(ImportContext& context);
void readQj5suzMarkers(ImportContext& context);
void readQj5suzLengths(ImportContext& context);
void readCabrillo(ImportContext& context);

namespace {

using enum ExtraTable;


// clang-format off
const DispatchRow kRows[] = {
  // kind, reader, entry, variant, table, layout, record length, county table
  {1,  "ADIF",                               readAdif, "",  none},
  {2,  "fixed-column text",                  readFixedColumnText, "", none},
  {3,  "CT text log",                        readCtText, "", none},
  {4,  "CT data file, older layout",         readCtOlderDataFile, "",  bandTables},
  {5,  "CT data file, version 8",            readCtDataFile, "8", bandTables},
  {6,  "CT data file, version 9",            readCtDataFile, "9", bandTables},
  {7,  "Q4KX",                               readQ4kx, "",  none},
  {8,  "QM3KTL log, layout 1",               readQm3ktl, "",  none, 1, 78},
  {9,  "QM3KTL log, layout 2",               readQm3ktl, "",  none, 2, 93},
  {10, "QM3KTL log, layout 3",               readQm3ktl, "",  none, 3, 126},
  {11, "Q5RRX contest log",                  readQ5rrx, "", none},
  {12, "fixed records, 107 bytes",           readFixed107, "",  none},
  {13, "Q2HM log file",                      readQ2hm, "",  logRecordWidths},
  {14, "QJ5SUZ log, marker items",           readQj5suzMarkers, "",  none},
  {15, "QJ5SUZ log, length prefixes",        readQj5suzLengths, "",  none},
  {16, "Q1MYD",                              readQ1myd, "",  none, 0, 0, true},
  {17, "fixed records, 57 bytes",            readFixed57, "",  none},
  {18, "Q8YSV log, version 1",               readQ8ysv, "1", none},
  {19, "Q8YSV log, version 2",               readQ8ysv, "2", none},
  {20, "stream, layout 1",                   readStream, "",  none, 1, 91},
  {21, "stream, layout 2",                   readStream, "",  none, 2, 126},
  {22, "stream, layout 3",                   readStream, "",  none, 3, 180},
  {23, "stream, layout 4",                   readStream, "",  none, 4, 196},
  {24, "Q4VY contest log",                   readQ4vy, "",  none},
  {25, "Q3WN log, version 1",                readQ3wn, "1", none},
  {26, "Q3WN log, version 2",                readQ3wn, "2", none},
  {27, "Q3WN log, version 3",                readQ3wn, "3", none},
  {28, "Q3WN log, version 4",                readQ3wn, "4", none},
  {29, "Q9BU labelled log",                  readQ9bu, "",  none},
  {30, "Q1XF, second program version",       readQ1xfSecond, "",  none},
  {31, "Q1XF contest log",                   readQ1xf, "",  none},
  {32, "Q6JM",                               readQ6jm, "",  none},
  {33, "fixed records, 83 bytes",            readFixed83, "",  none},
  {34, "DXBASE, version 1",                  readDxbase, "1", columnListB},
  {35, "DXBASE, version 2",                  readDxbase, "2", columnListB},
  {36, "DXLOG, 119-byte records",            readDxlog119, "",  none},
  {37, "DXLOG, 117-byte records",            readDxlog117, "",  none},
  {38, "EASYDX",                             readEasydx, "",  none},
  {39, "SUPER",                              readSuper, "", bandTables},
  {40, "Q2RWT",                              readQ2rwt, "",  none},
  {41, "fixed records, 128 bytes",           readFixed128, "",  none},
  {42, "HAMW, version 1",                    readHamw, "1", bandTables},
  {43, "HAMW, version 2",                    readHamw, "2", bandTables},
  {44, "HYPER, version 1",                   readHyper, "",  none, 1},
  {45, "HYPER, version 2",                   readHyper, "",  none, 2},
  {46, "LOGEQF",                             readLogeqf, "",  columnListC},
  {47, "LOGIC, version 3",                   readLogic, "3", none},
  {48, "LOGIC, version 4",                   readLogic, "4", none},
  {49, "TOPLOG",                             readToplog, "",  none},
  {50, "VELDRA log, 205-byte records",       readVeldra205, "",  none},
  {51, "VELDRA log, 272-byte records",       readVeldra272, "",  none},
  {52, "TURBO",                              readTurbo, "", none},
  {53, "Cabrillo contest log",               readCabrillo, "",  none},
};
// clang-format on

std::span<int16_t> tableOf(ExtraTable table, StartupTables& tables) {
  switch (table) {
    case bandTables: return tables.bands;
    case columnListB: return tables.columnListB;
    case columnListC: return tables.columnListC;
    case logRecordWidths: return tables.logRecordWidths;
    case none: break;
  }
  return {};
}

// Keeps the county table open while the reader runs, however it ends.
class OpenCountyTable {
 public:
  OpenCountyTable(CountyTable& table, Suite& suite) : table_(table) { table_.open(suite); }
  ~OpenCountyTable() { table_.close(); }
  OpenCountyTable(const OpenCountyTable&) = delete;
  OpenCountyTable& operator=(const OpenCountyTable&) = delete;

 private:
  CountyTable& table_;
};

}  // namespace

std::span<const DispatchRow> dispatchTable() { return kRows; }

const DispatchRow* dispatchRow(int kind) {
  for (const DispatchRow& row : kRows)
    if (row.kind == kind) return &row;
  return nullptr;
}

bool runKind(int kind, ImportContext& context) {
  const DispatchRow* row = dispatchRow(kind);
  if (!row || !row->entry) return false;
  runReader(*row, context);
  return true;
}

void runReader(const DispatchRow& row, ImportContext& context) {
  if (*row.variant) context.suite.text(setting::kReaderVariant) = row.variant;
  context.arguments = {row.layout, row.recordLength, tableOf(row.table, context.tables)};
  if (row.countyTable) {
    OpenCountyTable open(context.counties, context.suite);
    row.entry(context);
  } else {
    row.entry(context);
  }
}

}  // namespace ridu2
