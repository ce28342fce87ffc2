// The log database under every fault a small import can meet: for each N, the
// N-th write, sync, rename or truncation of the import (its own data files
// and SQLite's alike, counted by the fault layer) fails, or kills the process.
// After each: the directory as the next open leaves it has log headers that
// agree with their files, every counted contact indexed exactly once and no
// row past a count, totals that equal the counts and an award summary naming
// only counted contacts; `dump` reads it before and after, and the next
// import stores after what was kept.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <cerrno>

#include "record/award_summary.h"
#include "record/log_database.h"
#include "suite/bytes.h"
#include "suite/fault_points.h"
#include "suite/settings.h"
#include "suite/suite.h"
#include "suite/text.h"
#include "tests/data_directory_support.h"
#include "tests/generated_logs.h"
#include "tests/record_fixture.h"
#include "tests/test_support.h"
#include "tools/import_command.h"
#include "tools/log_commands.h"
#include "tools/setup.h"

namespace ridu2 {
namespace {

namespace fs = std::filesystem;

constexpr int64_t kContacts = 150;  // a checkpoint in the run and one at its end
constexpr int64_t kMore = 10;
constexpr int kFiredBit = 0x40;

std::vector<std::string> importArguments(const fs::path& data, const fs::path& log) {
  return {"--data", data.string(), "--kind", "1", "--yes", log.string()};
}

// `ridu2 import` in a child process under `plan`: its exit status (with
// kFiredBit when the planned fault fired), or 128 + the signal that ended it.
int importInChild(const fs::path& data, const fs::path& log, const FaultPlan& plan) {
  const pid_t child = fork();
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    planFault(plan);
    const int status = importCommand(importArguments(data, log));
    const int fired = faultFired() ? kFiredBit : 0;
    clearFault();
    ::_exit(status | fired);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

// The calls of an import the layer counts (the same for each fresh copy).
long faultPointsOfAnImport(const fs::path& data, const fs::path& log) {
  planFault({0, FaultAction::fail, EIO, kFaultEverything});
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int status = importCommand(importArguments(data, log));
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  const long calls = faultCallsCounted();
  clearFault();
  EXPECT_EQ(status, 0);
  return calls;
}

int dumpStatus(const fs::path& data) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int status = dumpCommand({"--data", data.string()});
  testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "");
  return status;
}

class FaultWalk : public ::testing::TestWithParam<FaultAction> {
 protected:
  void SetUp() override {
    installSqliteFaultShim();
    createDataDirectory(dir / "template");
    test::writeGeneratedLog(log, kContacts);
    test::writeGeneratedLog(more, kMore, 1000000);
  }

  // The invariant, in a directory the next open has repaired.
  void expectConsistent(const fs::path& data, int64_t upTo) {
    test::DataDirectoryCheck check = test::checkDataDirectory(data, {.uncountedRecords = true});
    EXPECT_TRUE(check.problems.empty()) << check.describe();
    EXPECT_LE(check.storedContacts(), upTo);
  }

  test::TempDir dir;
  fs::path log = dir / "LOG.ADI", more = dir / "MORE.ADI";
};

TEST_P(FaultWalk, EveryFaultOfASmallImportKeepsTheFilesConsistent) {
  const FaultAction action = GetParam();
  const long calls = [&] {
    test::copyDataDirectory(dir / "template", dir / "count");
    return faultPointsOfAnImport(dir / "count", log);
  }();
  ASSERT_GT(calls, 10);
  RecordProperty("fault_points", static_cast<int>(calls));
  int held = 0;
  for (long n = 1; n <= calls; ++n) {
    SCOPED_TRACE("fault at call " + std::to_string(n) + " of " + std::to_string(calls));
    const fs::path data = dir / ("data" + std::to_string(n));
    test::copyDataDirectory(dir / "template", data);
    const int error = n % 2 ? EIO : ENOSPC;
    const int status = importInChild(data, log, {n, action, error, kFaultEverything});
    if (action == FaultAction::kill) {
      ASSERT_EQ(status, 128 + SIGKILL);
    } else {
      ASSERT_EQ(status, 1 | kFiredBit) << "a failed call must end in the trap, not pass as success";
    }
    EXPECT_EQ(dumpStatus(data), 0) << "dump of what the fault left";

    test::reopenLogDatabase(data);
    expectConsistent(data, kContacts);
    const int64_t kept = test::checkDataDirectory(data, {.uncountedRecords = true}).storedContacts();

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int next = importCommand(importArguments(data, more));
    const std::string out = testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(next, 0) << "the next import";
    EXPECT_EQ(out.substr(0, 19), std::to_string(kMore) + " Records Imported");
    expectConsistent(data, kContacts + kMore);
    EXPECT_EQ(test::checkDataDirectory(data, {.uncountedRecords = true}).storedContacts(), kept + kMore);
    EXPECT_EQ(dumpStatus(data), 0);
    if (!HasFailure()) ++held;
    fs::remove_all(data);
  }
  RecordProperty("invariant_held", held);
  std::printf("fault walk (%s): %ld fault points, invariant held after %d\n",
              action == FaultAction::kill ? "kill" : "fail", calls, held);
}

// Checkpoints stored as one group on the storage thread. While another
// connection holds the index table's write lock, the first checkpoint handed
// over waits in its commit and three more queue behind it; once the lock is
// released the thread stores the first, then the three together as one
// commit. Returns the exit status as importInChild does.
constexpr int32_t kBeforeGroups = 3, kPerCheckpoint = 2, kQueuedBehind = 3;

// Until the log files hold records of `contacts` contacts (or a while has passed).
void waitForRecordsOf(const fs::path& data, int64_t contacts) {
  for (int wait = 0; wait < 2000; ++wait) {
    std::error_code ec;
    const auto bytes = fs::file_size(data / "LOG001.DAT", ec) + fs::file_size(data / "LOG002.DAT", ec);
    if (!ec && static_cast<int64_t>(bytes) >= (2 + contacts) * 128) return;
    ::usleep(1000);
  }
}

// Award record 150 changed across the group by hand: one slot, then two (so
// the record is written whole), then the first slot again. Each version of a
// slot names contact 1 of log 1 (DL1ABC) on another day.
constexpr int kSharedAwardRecord = 150;

std::string slotNaming(int16_t day) {
  std::string slot = std::string(1, '\1') + le32Bytes(1) + fitWidth("DL1ABC", 12) + "N" + le16Bytes(day);
  return slot;
}

// The shared record as a commit left it: before the group, or after it.
std::string sharedAwardRecord(bool afterTheGroup) {
  std::string record(440, '\0');
  record.replace(0, 20, slotNaming(afterTheGroup ? 3 : 0));
  if (afterTheGroup) record.replace(20, 20, slotNaming(2)).replace(40, 20, slotNaming(2));
  return record;
}

int storeInGroups(const fs::path& data, const FaultPlan& plan, long* calls = nullptr) {
  Suite suite;
  suite.dataDirectory = data;
  LoadSettings(suite.settingsFile(), suite.settings);
  LogDatabase database(suite);
  database.open();
  database.startStorageThread();
  int contact = 0;
  auto add = [&] {
    // Both log files; in every checkpoint a country new to the award summary
    // (a whole record past the end of the file) and one of three countries on
    // five bands (slots of records the file holds).
    static const char* const kFrequencies[] = {"14.025", "7.025", "21.025", "3.525", "28.025"};
    TransferRecord record = test::sampleContact(++contact % 2 ? "W1AW" : "DL1ABC");
    record.frequency() = kFrequencies[(contact / 3) % 5];
    record.flags() = "/D" + std::to_string(contact % kPerCheckpoint == 0 ? 300 + contact : 200 + contact % 3);
    const int code = SelectLogFile(record.call());
    const int32_t number = database.appendContact(code, record);
    database.insertIndexRow(code, number, record);
    addToAwardSummary(suite, database, record, code, number);
  };
  for (int i = 0; i < kBeforeGroups; ++i) add();
  database.writeAwardSlot(kSharedAwardRecord, 0, slotNaming(0));
  database.checkpoint();

  sqlite3* holder = nullptr;
  sqlite3_open((data / "LOGINDEX.INX").c_str(), &holder);
  sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  planFault(plan);
  int status = 0;
  try {
    for (int k = 0; k <= kQueuedBehind; ++k) {
      for (int i = 0; i < kPerCheckpoint; ++i) add();
      if (k == 1) database.writeAwardSlot(kSharedAwardRecord, 0, slotNaming(1));
      if (k == 2) {
        database.writeAwardSlot(kSharedAwardRecord, 20, slotNaming(2));
        database.writeAwardSlot(kSharedAwardRecord, 40, slotNaming(2));
      }
      if (k == 3) database.writeAwardSlot(kSharedAwardRecord, 0, slotNaming(3));
      database.handOverCheckpoint();
      if (k == 0) waitForRecordsOf(data, kBeforeGroups + kPerCheckpoint);  // then it waits for the lock
    }
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    database.checkpoint();  // until all are stored
  } catch (const RunTimeError&) {
    status = 1;
  }
  const int fired = faultFired() ? kFiredBit : 0;
  if (calls) *calls = faultCallsCounted();
  clearFault();
  sqlite3_close(holder);  // its lock, if still held, goes with it
  try {
    database.close();
  } catch (const RunTimeError&) {
    status = 1;
  }
  return status | fired;
}

int storeInGroupsInChild(const fs::path& data, const FaultPlan& plan) {
  const pid_t child = fork();
  if (child == 0) ::_exit(storeInGroups(data, plan));
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

std::string awardRecordOf(const fs::path& data) {
  return test::readFile(data / "DXCC.INX").substr((kSharedAwardRecord - 1) * 440, 440);
}

// A fault at any call while checkpoints are stored as a group leaves what one
// of the commits stored: the contacts before, those of the first checkpoint
// too, or all of them -- never a part of the group.
TEST_P(FaultWalk, EveryFaultWhileCheckpointsAreStoredAsOneGroupKeepsTheFilesConsistent) {
  const FaultAction action = GetParam();
  const int64_t all = kBeforeGroups + (kQueuedBehind + 1) * kPerCheckpoint;
  long calls = 0;
  test::copyDataDirectory(dir / "template", dir / "count");
  ASSERT_EQ(storeInGroups(dir / "count", {0, FaultAction::fail, EIO, kFaultEverything}, &calls), 0);
  test::reopenLogDatabase(dir / "count");
  expectConsistent(dir / "count", all);
  ASSERT_EQ(test::checkDataDirectory(dir / "count").storedContacts(), all);
  ASSERT_EQ(awardRecordOf(dir / "count"), sharedAwardRecord(true));
  ASSERT_GT(calls, 10);
  for (long n = 1; n <= calls; ++n) {
    SCOPED_TRACE("fault at call " + std::to_string(n) + " of " + std::to_string(calls));
    const fs::path data = dir / ("data" + std::to_string(n));
    test::copyDataDirectory(dir / "template", data);
    const int status = storeInGroupsInChild(data, {n, action, n % 2 ? EIO : ENOSPC, kFaultEverything});
    ASSERT_EQ(status, action == FaultAction::kill ? 128 + SIGKILL : 1 | kFiredBit);
    test::reopenLogDatabase(data);
    expectConsistent(data, all);
    const int64_t kept = test::checkDataDirectory(data, {.uncountedRecords = true}).storedContacts();
    EXPECT_TRUE(kept == kBeforeGroups || kept == kBeforeGroups + kPerCheckpoint || kept == all) << kept;
    EXPECT_EQ(awardRecordOf(data), sharedAwardRecord(kept == all));
    EXPECT_EQ(dumpStatus(data), 0);
    fs::remove_all(data);
  }
}

INSTANTIATE_TEST_SUITE_P(FailOrKill, FaultWalk, ::testing::Values(FaultAction::fail, FaultAction::kill),
                         [](const testing::TestParamInfo<FaultAction>& info) {
                           return info.param == FaultAction::kill ? std::string("Kill") : std::string("Fail");
                         });

}  // namespace
}  // namespace ridu2
