// The two ways of running the import: `ridu2 [--data DIR]`, the interactive
// program in the terminal, and `ridu2 import --data DIR --kind N [--yes]
// [--keys SCRIPT] FILE`, the same main flow on the headless screen for scripts.
#pragma once

#include <string>
#include <vector>

namespace ridu2 {

// Both return the exit status: 0 after a normal run, 1 after the error trap.
// Usage errors are UsageError; a data directory in use is a RunTimeError.
int interactiveCommand(const std::vector<std::string>& args);
int importCommand(const std::vector<std::string>& args);
// What `ridu2 import` does beside the import itself, which a caller running
// many imports (the fuzz targets) can leave out: the look at the first
// contacts as the chosen kind, which only warns on standard error.
struct ImportCommandSteps {
  bool warnWhenImplausible = true;
};
int importCommand(const std::vector<std::string>& args, const ImportCommandSteps& steps);

// The part of `ridu2 import --help` after its summary: the options with their
// defaults and the source kinds with their numbers.
std::string importHelp();

}  // namespace ridu2
