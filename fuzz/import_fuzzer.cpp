// Fuzz target of every source kind: the first byte picks the kind (a row of
// the dispatch table), the rest is the source file, imported the way
// `ridu2 import --yes` does it into a data directory as setup made it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "suite/errors.h"
#include "tools/command_line.h"
#include "tools/import_command.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The two summary lines of every run would drown the fuzzer's own output.
  if (!std::freopen("/dev/null", "w", stdout)) return 1;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const ridu2::fuzz::ScratchDataDirectory scratch;
  if (size == 0) return 0;
  const int kind = ridu2::fuzz::kindOfInputByte(data[0]);
  scratch.reset();
  std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string source = scratch.writeBeside("SOURCE.LOG", bytes).string();
  try {
    ridu2::importCommand({"--data", scratch.data().string(), "--kind", std::to_string(kind), "--yes", source});
  } catch (const ridu2::RunTimeError&) {
    // Reported by the command as it would be on the command line.
  } catch (const ridu2::UsageError&) {
  }
  return 0;
}
