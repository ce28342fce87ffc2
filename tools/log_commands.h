// The commands that show or export the log database of a data directory:
// `ridu2 dump`, `ridu2 export` (ADIF 3) and `ridu2 awards` (the award
// summary as a table, also as an HTML page). Each returns the exit status;
// a usage error is a UsageError, every other failure a RunTimeError.
#pragma once

#include <string>
#include <vector>

namespace ridu2 {

int dumpCommand(const std::vector<std::string>& args);
int exportCommand(const std::vector<std::string>& args);
int awardsCommand(const std::vector<std::string>& args);

}  // namespace ridu2
