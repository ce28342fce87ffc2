// Fault-injecting fuzz target: the input names a call of the fault layer that
// fails or kills the process (a write, sync, rename or truncation of the data
// files or of SQLite) and an import (fuzz/fuzz_support.h); a killed import runs
// in a child process. After that import ends, whatever its
// error, the data directory must hold together: `dump` reads it, the next
// open repairs what the failure left half done, and then the check finds the
// log headers, the index, the totals and the award summary agreeing
// (record/data_directory_check.h); a further import stores exactly its
// contacts on top and `dump` reads the result. A failed call must never end
// in a run reported as a success. Anything else aborts.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "record/data_directory_check.h"
#include "suite/errors.h"
#include "suite/fault_points.h"
#include "tests/generated_logs.h"
#include "tools/command_line.h"
#include "tools/import_command.h"
#include "tools/log_commands.h"

namespace {

using namespace ridu2;

constexpr int64_t kFurtherContacts = 5;

[[noreturn]] void broken(const std::string& what) {
  std::fprintf(stderr, "fault_import: %s\n", what.c_str());
  std::abort();
}

// A command's exit status, with the run-time and usage errors it throws
// counted as the exit statuses `ridu2` gives them.
int statusOf(int (*command)(const std::vector<std::string>&), const std::vector<std::string>& arguments) {
  try {
    return command(arguments);
  } catch (const RunTimeError&) {
    return 1;
  } catch (const UsageError&) {
    return 2;
  }
}

// The import without the look at its first contacts, which writes nothing the
// fault layer sees and is fuzzed by a target of its own.
int importOnly(const std::vector<std::string>& arguments) {
  return importCommand(arguments, {.warnWhenImplausible = false});
}

DataDirectoryCheck checked(const fuzz::ScratchDataDirectory& scratch, const std::string& when) {
  DataDirectoryCheck check = checkDataDirectory(scratch.data(), {.uncountedRecords = true});
  if (!check.problems.empty()) broken(when + ":\n" + check.describe());
  return check;
}

// The import in a child process that the fault layer kills at the planned
// call (a kill cannot be survived in this process).
void importKilled(const std::vector<std::string>& arguments, const fuzz::FaultInput& input) {
  const pid_t child = ::fork();
  if (child < 0) broken("cannot fork");
  if (child == 0) {
    planFault({input.failingCall, FaultAction::kill, 0, input.kinds});
    ::_exit(statusOf(importOnly, arguments));
  }
  int status = 0;
  pid_t ended = 0;
  // The fuzzer's timer (-timeout) interrupts the wait every second.
  while ((ended = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) {
  }
  if (ended != child) broken(std::string("lost the child: ") + std::strerror(errno));
  if (WIFSIGNALED(status) && WTERMSIG(status) != SIGKILL) broken("the import died of signal " + std::to_string(WTERMSIG(status)));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (!ridu2::fuzz::startImportingProcess()) return 1;
  ridu2::installSqliteFaultShim();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::ScratchDataDirectory scratch;
  static const std::string further = [] {
    std::string log = "Further contacts<EOH>\n";
    for (int64_t i = 0; i < kFurtherContacts; ++i) log += test::generatedContact(1000000 + i);
    return log;
  }();
  const fuzz::FaultInput input = fuzz::splitFaultInput(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::vector<std::string> arguments = fuzz::prepareImport(scratch, input.import).arguments;
  if (arguments.empty()) return 0;
  const std::string dataDir = scratch.data().string();

  if (input.kill) {
    importKilled(arguments, input);
  } else {
    planFault({input.failingCall, FaultAction::fail, input.error, input.kinds});
    const int status = statusOf(importOnly, arguments);
    const bool fired = faultFired();
    clearFault();
    if (fired && status == 0) broken("a failed write ended in a run reported as a success");
  }

  if (statusOf(dumpCommand, {"--data", dataDir}) != 0) broken("dump of what the import left failed");
  try {
    reopenLogDatabase(scratch.data());
  } catch (const RunTimeError& error) {
    broken(std::string("the open after the import failed: ") + error.what());
  }
  const int64_t kept = checked(scratch, "after the import and the next open").storedContacts();

  const std::string next = scratch.writeBeside("N", further).string();
  if (statusOf(importOnly, {"--data", dataDir, "--kind", "1", "--yes", "--again", next}) != 0)
    broken("the next import failed");
  const int64_t stored = checked(scratch, "after the next import").storedContacts();
  if (stored != kept + kFurtherContacts)
    broken("the next import stored " + std::to_string(stored - kept) + " contacts, not " +
           std::to_string(kFurtherContacts));
  if (statusOf(dumpCommand, {"--data", dataDir}) != 0) broken("dump after the next import failed");
  return 0;
}
