// The dispatch table and running a source kind. One row per source kind; a new
// format is one file in readers/ with its entry, its row here (reader, variant,
// arguments, menu entry) and its test.
#include "readers/dispatch.h"

#include "record/state_tables.h"
#include "suite/suite.h"
#include "suite/text_settings.h"

namespace ridu2 {

// Reader entries, one per reader file.
void readAdif(ImportContext& context);
// These entries share one signature so that a row can hold any of them and runReader can call it
// blindly. An entry whose definition is absent or spelled differently compiles here and fails only
// at link time.
void readLogeqf(ImportContext& context);
// Kind 16 is the one row that sets the county flag, so runReader opens context.counties before
// this entry and closes it afterwards.
void readQ1myd(ImportContext& context);
void readEasydx(ImportContext& context);
void readQ1xfSecond(ImportContext& context);
void readHyper(ImportContext& context);
// Serves kinds 34 and 35, which differ by variant 1 or 2 and both get the columnListB table.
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
// Serves kinds 5 and 6. The variant number decides where the contacts start (8 gives byte 1024, 9
// gives byte 4096) and whether the hours are asked about.
void readCtDataFile(ImportContext& context);
void readCtOlderDataFile(ImportContext& context);
void readLogic(ImportContext& context);
void readHamw(ImportContext& context);
void readQ6jm(ImportContext& context);
void readToplog(ImportContext& context);
void readQ2rwt(ImportContext& context);
void readDxlog119(ImportContext& context);
void readDxlog117(ImportContext& context);
// Serves kinds 8 to 10; the row supplies layout and record length as a pair (1 with 78, 2 with 93,
// 3 with 126), so the two must be changed together.
void readQm3ktl(ImportContext& context);
void readVeldra205(ImportContext& context);
void readVeldra272(ImportContext& context);
// Serves kinds 25 to 28 by variant 1 to 4; their rows leave the record length at 0, so
// arguments.recordLength tells this reader nothing.
void readQ3wn(ImportContext& context);
void readQ8ysv(ImportContext& context);
// Serves kinds 20 to 23, again with layout and record length paired in the row, from 1 with 91 to
// 4 with 196.
void readStream(ImportContext& context);
// The two QJ5SUZ forms have an entry each, so their rows need neither variant nor layout.
void readQj5suzMarkers(ImportContext& context);
void readQj5suzLengths(ImportContext& context);
void readCabrillo(ImportContext& context);

namespace {

using enum ExtraTable;


// clang-format off
constexpr DispatchRow kRows[] = {
  // kind, reader, entry, variant, table, layout, record length, county table,
  //      menu entry: label, source name, description, default file name
  {1, "ADIF", readAdif, "", none, 0, 0, false,
       {"ADIF", "ADIF", "ADIF interchange file", "LOG.ADI"}},
  {2, "fixed-column text", readFixedColumnText, "", none, 0, 0, false,
       {"TEXT", "Text", "12-column text file", "LOG.TXT"}},
  {3, "CT text log", readCtText, "", none, 0, 0, false,
       {"CT TEXT", "CT", "CT text log listing", "LOG.TXT"}},
  {4, "CT data file, older layout", readCtOlderDataFile, "", bandTables, 0, 0, false,
       {"CT OLD", "CT", "CT data file, old layout", "LOG.BIN"}},
  {5, "CT data file, version 8", readCtDataFile, "8", bandTables, 0, 0, false,
       {"CT 8", "CT", "CT version 8 data file", "LOG.BIN"}},
  {6, "CT data file, version 9", readCtDataFile, "9", bandTables, 0, 0, false,
       {"CT 9", "CT", "CT version 9 data file", "LOG.BIN"}},
  {7, "Q4KX", readQ4kx, "", none, 0, 0, false,
       {"Q4KX", "Q4KX", "Q4KX contest text log", "LOG.TXT"}},
  {8, "QM3KTL log, layout 1", readQm3ktl, "", none, 1, 78, false,
       {"QM3KTL 1", "QM3KTL", "QM3KTL log, 78-byte recs", "LOG.DAT"}},
  {9, "QM3KTL log, layout 2", readQm3ktl, "", none, 2, 93, false,
       {"QM3KTL 2", "QM3KTL", "QM3KTL log, 93-byte recs", "LOG.DAT"}},
  {10, "QM3KTL log, layout 3", readQm3ktl, "", none, 3, 126, false,
       {"QM3KTL 3", "QM3KTL", "QM3KTL log, 126-byte recs", "LOG.DAT"}},
  {11, "Q5RRX contest log", readQ5rrx, "", none, 0, 0, false,
       {"Q5RRX", "Q5RRX", "Q5RRX prefix contest log", "PREFWKD"}},
  {12, "fixed records, 107 bytes", readFixed107, "", none, 0, 0, false,
       {"REC 107", "107-Byte Record", "Fixed 107-byte records", "LOG.DAT"}},
  {13, "Q2HM log file", readQ2hm, "", logRecordWidths, 0, 0, false,
       {"Q2HM", "Q2HM", "Q2HM suite-layout log", "LOGFILE.DAT"}},
  {14, "QJ5SUZ log, marker items", readQj5suzMarkers, "", none, 0, 0, false,
       {"QJ5SUZ 1", "QJ5SUZ", "QJ5SUZ log, marker items", "LOG.DAT"}},
  {15, "QJ5SUZ log, length prefixes", readQj5suzLengths, "", none, 0, 0, false,
       {"QJ5SUZ 2", "QJ5SUZ", "QJ5SUZ log, length prefix", "LOG.DAT"}},
  {16, "Q1MYD", readQ1myd, "", none, 0, 0, true,
       {"Q1MYD", "Q1MYD", "Q1MYD ten-metre contest", "LOG.DAT"}},
  {17, "fixed records, 57 bytes", readFixed57, "", none, 0, 0, false,
       {"REC 57", "57-Byte Record", "Fixed 57-byte records", "LOG.DAT"}},
  {18, "Q8YSV log, version 1", readQ8ysv, "1", none, 0, 0, false,
       {"Q8YSV 1", "Q8YSV", "Q8YSV log, 263-byte recs", "LOG.DAT"}},
  {19, "Q8YSV log, version 2", readQ8ysv, "2", none, 0, 0, false,
       {"Q8YSV 2", "Q8YSV", "Q8YSV log, 278-byte recs", "LOG.DAT"}},
  {20, "stream, layout 1", readStream, "", none, 1, 91, false,
       {"STREAM 91", "91-Byte Stream", "Header + 91-byte records", "LOG.DAT"}},
  {21, "stream, layout 2", readStream, "", none, 2, 126, false,
       {"STREAM126", "126-Byte Stream", "Header + 126-byte records", "LOG.DAT"}},
  {22, "stream, layout 3", readStream, "", none, 3, 180, false,
       {"STREAM180", "180-Byte Stream", "Header + 180-byte records", "LOG.DAT"}},
  {23, "stream, layout 4", readStream, "", none, 4, 196, false,
       {"STREAM196", "196-Byte Stream", "Header + 196-byte records", "LOG.DAT"}},
  {24, "Q4VY contest log", readQ4vy, "", none, 0, 0, false,
       {"Q4VY", "Q4VY", "Q4VY contest log listing", "LOG.TXT"}},
  {25, "Q3WN log, version 1", readQ3wn, "1", none, 0, 0, false,
       {"Q3WN 1", "Q3WN", "Q3WN log, 75-byte recs", "LOG.DAT"}},
  {26, "Q3WN log, version 2", readQ3wn, "2", none, 0, 0, false,
       {"Q3WN 2", "Q3WN", "Q3WN log, 99-byte recs", "LOG.DAT"}},
  {27, "Q3WN log, version 3", readQ3wn, "3", none, 0, 0, false,
       {"Q3WN 3", "Q3WN", "Q3WN log, 109-byte recs", "LOG.DAT"}},
  {28, "Q3WN log, version 4", readQ3wn, "4", none, 0, 0, false,
       {"Q3WN 4", "Q3WN", "Q3WN log, 137-byte recs", "LOG.DAT"}},
  {29, "Q9BU labelled log", readQ9bu, "", none, 0, 0, false,
       {"Q9BU", "Q9BU", "Q9BU labelled log listing", "LOG.TXT"}},
  {30, "Q1XF, second program version", readQ1xfSecond, "", none, 0, 0, false,
       {"Q1XF DATA", "Q1XF", "Q1XF contest data file", "LOG.DAT"}},
  {31, "Q1XF contest log", readQ1xf, "", none, 0, 0, false,
       {"Q1XF TEXT", "Q1XF", "Q1XF contest text log", "LOG.TXT"}},
  {32, "Q6JM", readQ6jm, "", none, 0, 0, false,
       {"Q6JM", "Q6JM", "Q6JM log table", "LOG.DAT"}},
  {33, "fixed records, 83 bytes", readFixed83, "", none, 0, 0, false,
       {"REC 83", "83-Byte Record", "Fixed 83-byte records", "LOG.DAT"}},
  {34, "DXBASE, version 1", readDxbase, "1", columnListB, 0, 0, false,
       {"DXBASE 1", "DXBASE", "DXBASE log, 94-byte recs", "LOG.DAT"}},
  {35, "DXBASE, version 2", readDxbase, "2", columnListB, 0, 0, false,
       {"DXBASE 2", "DXBASE", "DXBASE log, 129-byte recs", "LOG.DAT"}},
  {36, "DXLOG, 119-byte records", readDxlog119, "", none, 0, 0, false,
       {"DXLOG 119", "DXLOG", "DXLOG log, 119-byte recs", "LOG.DAT"}},
  {37, "DXLOG, 117-byte records", readDxlog117, "", none, 0, 0, false,
       {"DXLOG 117", "DXLOG", "DXLOG log, 117-byte recs", "LOG.DAT"}},
  {38, "EASYDX", readEasydx, "", none, 0, 0, false,
       {"EASYDX", "EASYDX", "EASYDX log file", "LOG.DAT"}},
  {39, "SUPER", readSuper, "", bandTables, 0, 0, false,
       {"SUPER", "SUPER", "SUPER contest log listing", "LOG.TXT"}},
  {40, "Q2RWT", readQ2rwt, "", none, 0, 0, false,
       {"Q2RWT", "Q2RWT", "Q2RWT log table", "LOG.DAT"}},
  {41, "fixed records, 128 bytes", readFixed128, "", none, 0, 0, false,
       {"REC 128", "128-Byte Record", "Fixed 128-byte records", "LOG.DAT"}},
  {42, "HAMW, version 1", readHamw, "1", bandTables, 0, 0, false,
       {"HAMW 1", "HAMW", "HAMW log table, version 1", "LOG.DAT"}},
  {43, "HAMW, version 2", readHamw, "2", bandTables, 0, 0, false,
       {"HAMW 2", "HAMW", "HAMW log table, version 2", "LOG.DAT"}},
  {44, "HYPER, version 1", readHyper, "", none, 1, 0, false,
       {"HYPER 1", "HYPER", "HYPER log, version 1", "LOG.DAT"}},
  {45, "HYPER, version 2", readHyper, "", none, 2, 0, false,
       {"HYPER 2", "HYPER", "HYPER log, version 2", "LOG.DAT"}},
  {46, "LOGEQF", readLogeqf, "", columnListC, 0, 0, false,
       {"LOGEQF", "LOGEQF", "LOGEQF log file", "LOG.DAT"}},
  {47, "LOGIC, version 3", readLogic, "3", none, 0, 0, false,
       {"LOGIC 3", "LOGIC", "LOGIC table, version 3", "LOG.DAT"}},
  {48, "LOGIC, version 4", readLogic, "4", none, 0, 0, false,
       {"LOGIC 4", "LOGIC", "LOGIC table, version 4", "LOG.DAT"}},
  {49, "TOPLOG", readToplog, "", none, 0, 0, false,
       {"TOPLOG", "TOPLOG", "TOPLOG log table", "LOG.DAT"}},
  {50, "VELDRA log, 205-byte records", readVeldra205, "", none, 0, 0, false,
       {"VELDRA205", "VELDRA", "VELDRA log, 205-byte recs", "LOG.DAT"}},
  {51, "VELDRA log, 272-byte records", readVeldra272, "", none, 0, 0, false,
       {"VELDRA272", "VELDRA", "VELDRA log, 272-byte recs", "LOG.DAT"}},
  {52, "TURBO", readTurbo, "", none, 0, 0, false,
       {"TURBO", "TURBO", "TURBO log listing", "LOG.TXT"}},
  {53, "Cabrillo contest log", readCabrillo, "", none, 0, 0, false,
       {"CABRILLO", "Cabrillo", "Cabrillo contest log", "CONTEST.LOG"}},
};
// clang-format on

// The row's variant code as a number; 0 for none or for anything but digits.
int variantNumber(const char* code) {
  // An empty code and the code "0" both give 0, so a reader can't tell them apart by number.
  if (!*code) return 0;
  int number = 0;
  for (const char* c = code; *c; ++c) {
    // The size test runs before the multiplication and keeps the int from overflowing: at most
    // 99999 is multiplied, giving 999999 at the highest. With "1234567" the number is 123456 when
    // the 7 arrives, and the result is 0.
    if (*c < '0' || *c > '9' || number > 99999) return 0;
    // "12" gives 1, then 1 * 10 + 2 = 12.
    number = number * 10 + (*c - '0');
  }
  return number;
}

// The span owns nothing: it views the table inside the StartupTables passed in, which must outlive
// it, and a write through the span changes that table for later runs too.
std::span<int16_t> tableOf(ExtraTable table, StartupTables& tables) {
  // Without a default label, compilers that check enum switches can warn when a new ExtraTable
  // value has no case here.
  switch (table) {
    case bandTables: return tables.bands;
    case columnListB: return tables.columnListB;
    case columnListC: return tables.columnListC;
    case logRecordWidths: return tables.logRecordWidths;
    case none: break;
  }
  // Rows that name no table get an empty span, so a reader must not index it without knowing its
  // row.
  return {};
}

// Keeps the county table open while the reader runs, however it ends.
class OpenCountyTable {
 public:
  // If open throws, the object was never completed and its destructor does not run, so close is
  // not called for that attempt.
  OpenCountyTable(CountyTable& table, Suite& suite) : table_(table) { table_.open(suite); }
  // Runs on a normal return and while an exception from the reader unwinds. Destructors are
  // noexcept by default, so an exception leaving close would end the program.
  ~OpenCountyTable() { table_.close(); }
  // A copy would close the same table a second time, and the first close could come while the
  // reader still needs it.
  OpenCountyTable(const OpenCountyTable&) = delete;
  OpenCountyTable& operator=(const OpenCountyTable&) = delete;

 private:
  // Only borrowed; the table belongs to the context and must outlive this guard.
  CountyTable& table_;
};

}  // namespace

// The view covers a constant array with static lifetime, so callers may keep it, and the rows come
// in the order written above.
std::span<const DispatchRow> dispatchTable() { return kRows; }

// Searches by the kind field, not by position, so rows may be reordered or numbers skipped. With a
// duplicate kind the first row wins. The pointer refers to the static table and is never to be
// freed.
const DispatchRow* dispatchRow(int kind) {
  for (const DispatchRow& row : kRows)
    if (row.kind == kind) return &row;
  return nullptr;
}

// The result tells only whether the kind has a row, not how the import went; true also follows a
// reader that stopped early. For an unknown kind, such as 0 or 54, the context is left untouched.
bool runKind(int kind, ImportContext& context) {
  const DispatchRow* row = dispatchRow(kind);
  if (!row) return false;
  runReader(*row, context);
  return true;
}

// Everything a reader may look up is set before its entry is called: the variant setting, the
// arguments, then the county table if the row wants one. Calling an entry directly would leave it
// with the arguments of an earlier run.
void runReader(const DispatchRow& row, ImportContext& context) {
  // Written only for rows with a code, so the setting keeps its former text otherwise: kind 6
  // followed by kind 3 leaves it at "9". The test reads the first character, so a row without a
  // variant needs "" and not a null pointer.
  if (*row.variant) context.suite.text(setting::kReaderVariant) = row.variant;
  // All four values are replaced on each run, so nothing carries over from the last reader. Kind 9
  // gives variant 0, layout 2, length 93 and an empty span; kind 5 gives variant 8, two zeros and
  // the band tables.
  context.arguments = {variantNumber(row.variant), row.layout, row.recordLength, tableOf(row.table, context.tables)};
  if (row.countyTable) {
    // The guard needs a name: an unnamed temporary would be destroyed at the end of this
    // statement, closing the table before the reader starts.
    OpenCountyTable open(context.counties, context.suite);
    row.entry(context);
  } else {
    row.entry(context);
  }
}

}  // namespace ridu2
