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

// The part of `ridu2 import --help` after its summary: the options with their
// defaults and the source kinds with their numbers.
std::string importHelp();

}  // namespace ridu2
