// Fault injection under the data files. Every write, sync and rename of
// suite/files.cpp, and every write, sync and truncation SQLite makes through
// the shim installed by installSqliteFaultShim, passes through faultPoint(),
// which counts the calls of the selected kinds and, at the planned one, makes
// it fail (as an errno the caller turns into its usual error) or kills the
// process with SIGKILL before the call happens. Nothing is planned unless a
// test or a fuzz target plans it; then a call costs one comparison.
#pragma once

#include <cstdint>

namespace ridu2 {

enum FaultKind : unsigned {
  kFaultFileWrite = 1u << 0,
  kFaultFileSync = 1u << 1,
  kFaultRename = 1u << 2,
  kFaultSqliteWrite = 1u << 3,
  kFaultSqliteSync = 1u << 4,
  kFaultSqliteTruncate = 1u << 5,
  kFaultFiles = kFaultFileWrite | kFaultFileSync | kFaultRename,
  kFaultSqlite = kFaultSqliteWrite | kFaultSqliteSync | kFaultSqliteTruncate,
  kFaultEverything = kFaultFiles | kFaultSqlite,
};

enum class FaultAction { fail, kill };

struct FaultPlan {
  long at = 0;  // the at-th counted call from the plan on (1 = the next); 0 plans nothing
  FaultAction action = FaultAction::fail;
  int error = 5;  // the errno of a failing call (EIO)
  unsigned kinds = kFaultEverything;
};

// Replaces the plan and restarts the count.
void planFault(const FaultPlan& plan);
void clearFault();
// Calls of the planned kinds counted since the plan was made (also when `at`
// is 0: a plan that never fires measures how many calls an import makes).
long faultCallsCounted();
// True once the planned fault has fired (the call failed).
bool faultFired();

// The hook of the layers below: 0 to go on, else the errno the call must fail
// with. Kills the process itself when the plan says so.
int faultPoint(FaultKind kind);

// Makes SQLite's default file system pass its writes, syncs and truncations
// through faultPoint (idempotent; needed only where faults are planned).
void installSqliteFaultShim();

}  // namespace ridu2
