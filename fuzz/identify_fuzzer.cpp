// Fuzz target of the look at a source file: the input is an import input
// (fuzz/fuzz_support.h; the keys are not used, as every reading takes its
// questions' defaults), and its source is read as its kind and, when that
// reads it implausibly, as every kind, as `ridu2 import --kind N` does before
// it imports. The readings take their settings and tables from a data
// directory as setup made it, which they only read. The ranking must hold
// every kind once; anything else aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "readers/dispatch.h"
#include "suite/errors.h"
#include "tools/identify.h"

namespace {

[[noreturn]] void broken(const std::string& what) {
  std::fprintf(stderr, "identify: %s\n", what.c_str());
  std::abort();
}

// What any look must give: the chosen kind's reading, and a ranking of every
// kind once exactly when that reading is not plausible; no reading with more
// plausible contacts than it read.
void checkLook(const ridu2::KindLook& look, int kind) {
  auto checkReading = [](const ridu2::KindReading& reading) {
    if (reading.plausible < 0 || reading.plausible > reading.read)
      broken("kind " + std::to_string(reading.kind) + " read " + std::to_string(reading.plausible) +
             " plausible contacts of " + std::to_string(reading.read));
  };
  checkReading(look.chosen);
  if (look.chosen.kind != kind) broken("the chosen reading is of kind " + std::to_string(look.chosen.kind));
  if (look.chosen.isPlausible() != look.ranked.empty()) broken("a ranking made for a plausible reading, or none");
  std::set<int> kinds;
  for (const ridu2::KindReading& reading : look.ranked) {
    checkReading(reading);
    if (!kinds.insert(reading.kind).second) broken("kind " + std::to_string(reading.kind) + " ranked twice");
  }
  if (!look.ranked.empty() && kinds.size() != ridu2::dispatchTable().size()) broken("the ranking misses kinds");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!ridu2::fuzz::startImportingProcess()) return 1;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ridu2::fuzz::ScratchDataDirectory scratch;
  const ridu2::fuzz::ImportInput input =
      ridu2::fuzz::splitImportInput(std::string_view(reinterpret_cast<const char*>(data), size));
  const ridu2::fuzz::PreparedImport run = ridu2::fuzz::prepareImport(scratch, input);
  if (run.source.empty()) return 0;
  try {
    checkLook(ridu2::lookAtKind(run.source, input.kind, scratch.data()), input.kind);
  } catch (const ridu2::RunTimeError&) {
    // A file that cannot be read, or no room for the sample: reported as an error.
  }
  return 0;
}
