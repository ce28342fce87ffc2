// Fuzz target of every source kind: the input holds the kind (a row of the
// dispatch table), the operator's keys at the reader's questions and the
// source file (fuzz/fuzz_support.h), imported the way `ridu2 import --yes
// --keys` does it into a data directory as setup made it. The kind is the
// input's own: the look at the first contacts as every kind, which would
// only add a warning, has a target of its own (identify_fuzzer.cpp).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "suite/errors.h"
#include "tools/command_line.h"
#include "tools/import_command.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!ridu2::fuzz::startImportingProcess()) return 1;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ridu2::fuzz::ScratchDataDirectory scratch;
  const ridu2::fuzz::PreparedImport run = ridu2::fuzz::prepareImport(
      scratch, ridu2::fuzz::splitImportInput(std::string_view(reinterpret_cast<const char*>(data), size)));
  if (run.arguments.empty()) return 0;
  try {
    ridu2::importCommand(run.arguments, {.warnWhenImplausible = false});
  } catch (const ridu2::RunTimeError&) {
    // Reported by the command as it would be on the command line.
  } catch (const ridu2::UsageError&) {
  }
  return 0;
}
