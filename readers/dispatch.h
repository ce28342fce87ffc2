// The one dispatch table: source kind 1..53 -> reader entry, reader variant
// (text setting 173), the extra arguments of the reader and the kind's entry of
// the import menu. Running a kind sets the variant, lends the arguments and
// calls the entry; an unknown kind imports nothing.
#pragma once

#include <span>

#include "readers/import_context.h"

namespace ridu2 {

using ReaderEntry = void (*)(ImportContext&);

// Which start-up table a row lends as its extra argument.
enum class ExtraTable { none, bandTables, columnListB, columnListC, logRecordWidths };

// A kind's entry of the import menu, as `setup` writes it into IMPORT.DAT.
struct MenuEntry {
  const char* label = "";        // at most 9 characters: a blank before the description in its 10 columns
  const char* sourceName = "";   // "Import " + name + " Log"
  const char* description = "";  // at most 25 characters (the chooser shows 25)
  const char* defaultFile = "";
};

struct DispatchRow {
  int kind = 0;
  const char* reader = "";   // what the reader imports
  ReaderEntry entry = nullptr;
  const char* variant = "";  // one-character code for text setting 173, "" for none
  ExtraTable table = ExtraTable::none;
  int layout = 0;            // integer arguments (0 when the row has none)
  int recordLength = 0;
  bool countyTable = false;  // COUNTY.DAT is open while the reader runs
  MenuEntry menu{};
};

std::span<const DispatchRow> dispatchTable();
// The row of `kind`, or nullptr.
const DispatchRow* dispatchRow(int kind);

// Runs the reader of `kind` on `context`. Returns false (and does nothing) for
// a kind without a row.
bool runKind(int kind, ImportContext& context);

// Runs the reader of `row`: text setting 173 set to the row's variant (when it
// has one), the row's arguments (the variant as a number among them) lent,
// COUNTY.DAT open around the call when the row says so.
void runReader(const DispatchRow& row, ImportContext& context);

}  // namespace ridu2
