// The fault points and SQLite's file-system shim (see fault_points.h).
#include "suite/fault_points.h"

#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace ridu2 {

namespace {

// The plan and its flag are plain variables, unlike the counters below, so a plan must be set or
// cleared while no other thread is passing through faultPoint().
FaultPlan plan;
bool planned = false;
// The storage thread and the reading thread may both write.
std::atomic<bool> fired = false;
std::atomic<long> counted = 0;

}  // namespace

void planFault(const FaultPlan& newPlan) {
  plan = newPlan;
  planned = true;
  fired = false;
  counted = 0;
}

void clearFault() {
  plan = FaultPlan{};
  planned = false;
  fired = false;
  counted = 0;
}

long faultCallsCounted() { return counted; }
bool faultFired() { return fired; }

// Calls of unselected kinds return before the count. The atomic increment gives each counted call
// its own number, so only one thread can meet the planned one. With `at` 3, calls 1 and 2 return
// 0, call 3 returns the error and call 4 goes on again: a plan fires once.
int faultPoint(FaultKind kind) {
  if (!planned || !(plan.kinds & kind)) return 0;
  const long call = ++counted;
  if (plan.at == 0 || call != plan.at) return 0;
  // SIGKILL cannot be caught, so no destructor or buffer flush runs, much as in a sudden crash.
  // The callers ask before they act, so the planned write, sync or rename is not carried out.
  if (plan.action == FaultAction::kill) {
    ::kill(::getpid(), SIGKILL);
    ::_exit(137);  // not reached
  }
  fired = true;
  return plan.error;
}

// --- SQLite's shim: a file-system wrapper over the default one. Each file
// the shim opens is its own header followed by the real file.

namespace {

sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs shimVfs;

// SQLite allocates szOsFile bytes per file and passes them as a sqlite3_file. `base` must
// therefore stay the first member, and the default system's own file object starts right behind
// this header.
struct ShimFile {
  sqlite3_file base;  // methods: shimMethods
  sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

ShimFile* shim(sqlite3_file* file) { return reinterpret_cast<ShimFile*>(file); }

// SQLite reports a full disk by its own code, so errno 28 becomes SQLITE_FULL; any other, such as
// 5, gives the I/O code of the failing operation.
int failure(int error, int ioCode) { return error == 28 /* ENOSPC */ ? SQLITE_FULL : ioCode; }

int shimClose(sqlite3_file* f) {
  sqlite3_file* real = shim(f)->real();
  return real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
}
int shimRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
  sqlite3_file* real = shim(f)->real();
  return real->pMethods->xRead(real, buffer, amount, offset);
}
// The fault is asked for before the real call, so a planned failure leaves the file's bytes as
// they were. Truncation and sync below keep the same order.
int shimWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
  if (int error = faultPoint(kFaultSqliteWrite)) return failure(error, SQLITE_IOERR_WRITE);
  sqlite3_file* real = shim(f)->real();
  return real->pMethods->xWrite(real, buffer, amount, offset);
}
int shimTruncate(sqlite3_file* f, sqlite3_int64 size) {
  if (int error = faultPoint(kFaultSqliteTruncate)) return failure(error, SQLITE_IOERR_TRUNCATE);
  sqlite3_file* real = shim(f)->real();
  return real->pMethods->xTruncate(real, size);
}
int shimSync(sqlite3_file* f, int flags) {
  if (int error = faultPoint(kFaultSqliteSync)) return failure(error, SQLITE_IOERR_FSYNC);
  sqlite3_file* real = shim(f)->real();
  return real->pMethods->xSync(real, flags);
}
int shimFileSize(sqlite3_file* f, sqlite3_int64* size) {
  sqlite3_file* real = shim(f)->real();
  return real->pMethods->xFileSize(real, size);
}
int shimLock(sqlite3_file* f, int level) {
  sqlite3_file* real = shim(f)->real();
  return real->pMethods->xLock(real, level);
}
int shimUnlock(sqlite3_file* f, int level) {
  sqlite3_file* real = shim(f)->real();
  return real->pMethods->xUnlock(real, level);
}
int shimCheckReservedLock(sqlite3_file* f, int* out) {
  sqlite3_file* real = shim(f)->real();
  return real->pMethods->xCheckReservedLock(real, out);
}
int shimFileControl(sqlite3_file* f, int op, void* arg) {
  sqlite3_file* real = shim(f)->real();
  return real->pMethods->xFileControl(real, op, arg);
}
int shimSectorSize(sqlite3_file* f) {
  sqlite3_file* real = shim(f)->real();
  return real->pMethods->xSectorSize(real);
}
int shimDeviceCharacteristics(sqlite3_file* f) {
  sqlite3_file* real = shim(f)->real();
  return real->pMethods->xDeviceCharacteristics(real);
}
// Locks and the shared-memory methods are passed on without a fault point, so WAL index changes do
// not add to the count.
int shimShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  sqlite3_file* real = shim(f)->real();
  return real->pMethods->xShmMap(real, region, size, extend, out);
}
int shimShmLock(sqlite3_file* f, int offset, int n, int flags) {
  sqlite3_file* real = shim(f)->real();
  return real->pMethods->xShmLock(real, offset, n, flags);
}
void shimShmBarrier(sqlite3_file* f) {
  sqlite3_file* real = shim(f)->real();
  real->pMethods->xShmBarrier(real);
}
int shimShmUnmap(sqlite3_file* f, int deleteFlag) {
  sqlite3_file* real = shim(f)->real();
  return real->pMethods->xShmUnmap(real, deleteFlag);
}

// Version 2: the shared-memory methods WAL needs, no memory-mapped reads.
const sqlite3_io_methods shimMethods = {
    2,           shimClose,   shimRead,         shimWrite,          shimTruncate,          shimSync,
    shimFileSize, shimLock,   shimUnlock,       shimCheckReservedLock, shimFileControl,    shimSectorSize,
    shimDeviceCharacteristics, shimShmMap, shimShmLock, shimShmBarrier, shimShmUnmap, nullptr, nullptr};

// Opens the real file in the space behind the header. That space is zeroed first, so its method
// pointer is null if the open fails before setting it.
int shimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  ShimFile* opened = shim(file);
  std::memset(opened->real(), 0, static_cast<size_t>(realVfs->szOsFile));
  int rc = realVfs->xOpen(realVfs, name, opened->real(), flags, outFlags);
  // SQLite calls xClose even after a failed open when the methods are set. The shim's pointer
  // therefore follows the real one: set when there is something to close, else null.
  opened->base.pMethods = opened->real()->pMethods ? &shimMethods : nullptr;
  return rc;
}
// Deletions go straight through and are not counted, even under a plan for every kind.
int shimDelete(sqlite3_vfs*, const char* name, int syncDir) { return realVfs->xDelete(realVfs, name, syncDir); }
int shimAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
  return realVfs->xAccess(realVfs, name, flags, out);
}
int shimFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return realVfs->xFullPathname(realVfs, name, n, out);
}
void* shimDlOpen(sqlite3_vfs*, const char* name) { return realVfs->xDlOpen(realVfs, name); }
void shimDlError(sqlite3_vfs*, int n, char* out) { realVfs->xDlError(realVfs, n, out); }
void (*shimDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
  return realVfs->xDlSym(realVfs, handle, symbol);
}
void shimDlClose(sqlite3_vfs*, void* handle) { realVfs->xDlClose(realVfs, handle); }
int shimRandomness(sqlite3_vfs*, int n, char* out) { return realVfs->xRandomness(realVfs, n, out); }
int shimSleep(sqlite3_vfs*, int microseconds) { return realVfs->xSleep(realVfs, microseconds); }
int shimCurrentTime(sqlite3_vfs*, double* out) { return realVfs->xCurrentTime(realVfs, out); }
// Gives 0 when the default system has no such method.
int shimGetLastError(sqlite3_vfs*, int n, char* out) {
  return realVfs->xGetLastError ? realVfs->xGetLastError(realVfs, n, out) : 0;
}
int shimCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return realVfs->xCurrentTimeInt64(realVfs, out); }

}  // namespace

// realVfs also tells that the shim is installed. Without this test a second call would find the
// shim as the default, and each forwarded call would then call itself without end.
void installSqliteFaultShim() {
  if (realVfs) return;
  sqlite3_initialize();
  realVfs = sqlite3_vfs_find(nullptr);
  shimVfs = sqlite3_vfs{};
  // Version 2 covers xCurrentTimeInt64, the last method filled in below; the system-call methods
  // of version 3 are not offered.
  shimVfs.iVersion = 2;
  // Room for the header and the real file together: a header of 8 bytes and a real size of 120
  // would make 128. A smaller value would let the real open write past the allocation.
  shimVfs.szOsFile = static_cast<int>(sizeof(ShimFile)) + realVfs->szOsFile;
  shimVfs.mxPathname = realVfs->mxPathname;
  shimVfs.zName = "ridu2-faults";
  shimVfs.xOpen = shimOpen;
  shimVfs.xDelete = shimDelete;
  shimVfs.xAccess = shimAccess;
  shimVfs.xFullPathname = shimFullPathname;
  shimVfs.xDlOpen = shimDlOpen;
  shimVfs.xDlError = shimDlError;
  shimVfs.xDlSym = shimDlSym;
  shimVfs.xDlClose = shimDlClose;
  shimVfs.xRandomness = shimRandomness;
  shimVfs.xSleep = shimSleep;
  shimVfs.xCurrentTime = shimCurrentTime;
  shimVfs.xGetLastError = shimGetLastError;
  shimVfs.xCurrentTimeInt64 = shimCurrentTimeInt64;
  // The 1 makes the shim the default, so connections opened later without a named file system use
  // it; those already open keep the old one. SQLite keeps the pointer, so shimVfs must be static.
  sqlite3_vfs_register(&shimVfs, 1);
}

}  // namespace ridu2
