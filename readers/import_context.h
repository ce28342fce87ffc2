// What the import control lends to a reader for one import: the suite (settings,
// screen, keyboard, character sets, field labels and widths), the source file,
// the transfer record, the run state, the start-up tables, the state and county
// tables, the contact store (the store pipeline), the import control and the extra arguments of the
// reader's dispatch row. A reader is `void readXxx(ImportContext&)`.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "readers/startup_tables.h"

namespace ridu2 {

struct Suite;
struct TransferRecord;
struct RunState;
struct StateTable;
class CountyTable;
class ContactStore;
class ImportControl;

// The extra arguments of a dispatch row; unused ones stay 0 or empty.
struct ReaderArguments {
  int variant = 0;           // the row's variant code as a number: 0 for none or anything but digits
  int layout = 0;            // first integer: layout or version number
  int recordLength = 0;      // second integer: record length in bytes
  std::span<int16_t> table;  // band tables, column list B or C, or log-record widths
};

struct ImportContext {
  Suite& suite;
  std::filesystem::path sourceFile;
  TransferRecord& record;
  RunState& run;
  StartupTables& tables;
  const StateTable& states;  // read only: one table serves every reading
  CountyTable& counties;
  ContactStore& pipeline;  // the store pipeline, or what stands in for it
  ImportControl& control;
  ReaderArguments arguments{};
};

}  // namespace ridu2
