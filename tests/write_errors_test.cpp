// Write errors during an import: a write that fails as a full disk at every
// step of storing a contact (suite/files.h failWriteAfter), and a real full
// disk (a small tmpfs in a mount namespace of our own). Each ends in the
// trap's message with everything stored before it kept and sound.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "suite/errors.h"
#include "suite/fault_points.h"
#include "suite/files.h"
#include "tests/data_directory_support.h"
#include "tests/generated_logs.h"
#include "tests/subprocess.h"
#include "tests/test_support.h"
#include "tools/import_command.h"
#include "tools/setup.h"

namespace ridu2 {
namespace {

namespace fs = std::filesystem;

constexpr int kCheckpointInterval = 100;

// After a failed write, and once the next open has finished what the failed
// checkpoint committed: the contacts of the last commit, each indexed once and
// counted in the totals; the records of a checkpoint that did not commit lie
// past the counts.
void expectKeptAndSound(const fs::path& data, int64_t contactsOfTheLog) {
  test::reopenLogDatabase(data);
  test::DataDirectoryCheck check = test::checkDataDirectory(data, {.uncountedRecords = true});
  EXPECT_TRUE(check.problems.empty()) << check.describe();
  const int64_t stored = check.storedContacts();
  EXPECT_TRUE(stored % kCheckpointInterval == 0 || stored == contactsOfTheLog)
      << stored << ": contacts are stored a checkpoint at a time";
}

TEST(WriteErrors, AWriteFailingAtAnyStepEndsInTheTrapKeepingWhatWasStored) {
  test::TempDir dir;
  createDataDirectory(dir / "template");
  const fs::path log = dir / "LOG.ADI";
  constexpr int64_t kContacts = 2 * kCheckpointInterval + 20;
  test::writeGeneratedLog(log, kContacts);
  // Every write of the first contacts, then a sample of the later ones.
  std::vector<long> failing;
  for (long n = 1; n <= 40; ++n) failing.push_back(n);
  for (long n = 41; n < 2000; n += 53) failing.push_back(n);

  bool finished = false;
  for (long n : failing) {
    SCOPED_TRACE("write " + std::to_string(n) + " fails");
    const fs::path data = dir / ("data" + std::to_string(n));
    test::copyDataDirectory(dir / "template", data);
    const std::string settingsBefore = test::readFile(data / "SETTINGS.DAT");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    failWriteAfter(n);
    int status = importCommand({"--data", data.string(), "--kind", "1", "--yes", log.string()});
    failWriteAfter(0);
    testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    if (status == 0) {
      finished = true;  // no write left to fail
      break;
    }
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.find("ridu2 import: Disk full: writing "), std::string::npos) << err;
    EXPECT_EQ(test::readFile(data / "SETTINGS.DAT"), settingsBefore);  // the trap saves nothing
    expectKeptAndSound(data, kContacts);
    fs::remove_all(data);
  }
  EXPECT_TRUE(finished) << "every sampled write was inside the import";
}

// After a failed write the import history counts what the files kept, and
// the next import of the file says that count: not the contacts handed on to
// be stored after the failing one, nor those of a checkpoint it lost.
TEST(WriteErrors, TheCountAFailedImportLeavesIsWhatTheFilesKept) {
  test::TempDir dir;
  createDataDirectory(dir / "template");
  const fs::path log = dir / "LOG.ADI";
  constexpr int64_t kContacts = 5 * kCheckpointInterval + 20;
  test::writeGeneratedLog(log, kContacts);
  // The file writes of the import, counted on a copy of its own.
  test::copyDataDirectory(dir / "template", dir / "count");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  planFault({0, FaultAction::fail, ENOSPC, kFaultFileWrite});
  ASSERT_EQ(importCommand({"--data", (dir / "count").string(), "--kind", "1", "--yes", log.string()}), 0);
  const long writes = faultCallsCounted();
  clearFault();
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  int refusedWithACount = 0;
  for (long n = 1; n <= writes; n += 1 + writes / 40) {
    SCOPED_TRACE("write " + std::to_string(n) + " fails");
    const fs::path data = dir / ("data" + std::to_string(n));
    test::copyDataDirectory(dir / "template", data);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    failWriteAfter(n);
    const int status = importCommand({"--data", data.string(), "--kind", "1", "--yes", log.string()});
    failWriteAfter(0);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    if (status == 0) continue;  // no write of that number
    ASSERT_EQ(status, 1);
    expectKeptAndSound(data, kContacts);
    const int64_t kept = test::checkDataDirectory(data, {.uncountedRecords = true}).storedContacts();

    // The same file again is refused, naming the count of the history.
    std::string refusal;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    try {
      importCommand({"--data", data.string(), "--kind", "1", "--yes", log.string()});
    } catch (const RunTimeError& error) {
      refusal = error.what();
    }
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    if (kept == 0) {
      EXPECT_EQ(refusal, "") << "a run that kept nothing is not in the history";
      continue;
    }
    EXPECT_NE(refusal.find("(kind 1, " + std::to_string(kept) + " contacts stored)"), std::string::npos) << refusal;
    ++refusedWithACount;
  }
  EXPECT_GT(refusedWithACount, 0) << "no failure came after a checkpoint";
}

// The shell commands run inside a mount namespace (unshare -r -m works as any
// user where user namespaces are allowed, and as root).
bool canMountTmpfs() {
  return std::system("unshare -r -m sh -c 'mount -t tmpfs -o size=64k tmpfs /mnt' >/dev/null 2>&1") == 0;
}

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

TEST(WriteErrors, AFullDiskEndsInTheTrapKeepingWhatWasStored) {
  if (!canMountTmpfs()) GTEST_SKIP() << "no mount namespace with a tmpfs here (unshare -r -m refused)";
  test::TempDir dir;
  // The data directory is made where the small disk will be mounted, so its
  // settings name that folder; the disk gets a copy of it.
  const fs::path disk = dir / "disk", data = disk / "data", staging = dir / "staging", after = dir / "after";
  createDataDirectory(data);
  fs::copy(data, staging);
  uintmax_t used = 0;
  for (const auto& entry : fs::directory_iterator(staging)) used += (entry.file_size() + 4095) / 4096 * 4096;
  const fs::path log = dir / "LOG.ADI";
  test::writeGeneratedLog(log, 20000);

  // Room for the storage thread's first commit (a group of eight checkpoints
  // of 100 contacts at the most: their records and WAL frames, about 160 KB)
  // and some more, far less than the 2.5 MB of records the import writes; the
  // later, larger groups fill the disk.
  const std::string script = "mount -t tmpfs -o size=" + std::to_string(used / 1024 + 384) + "k tmpfs " + quoted(disk) +
                             " && mkdir " + quoted(data) + " && cp -a " + quoted(staging) + "/. " + quoted(data) +
                             " && { " + test::ridu2Binary() + " import --data " + quoted(data) + " --kind 1 --yes " +
                             quoted(log) + " >" + quoted(dir / "out") + " 2>" + quoted(dir / "err") + "; echo $? >" +
                             quoted(dir / "status") + "; } && cp -a " + quoted(data) + " " + quoted(after);
  const fs::path runner = dir / "full-disk.sh";
  test::writeFile(runner, script + "\n");
  ASSERT_EQ(std::system(("unshare -r -m sh " + quoted(runner)).c_str()), 0) << script;

  EXPECT_EQ(test::readFile(dir / "status"), "1\n") << test::readFile(dir / "out");
  const std::string err = test::readFile(dir / "err");
  EXPECT_NE(err.find("ridu2 import: Disk full"), std::string::npos) << err;
  EXPECT_EQ(test::readFile(after / "SETTINGS.DAT"), test::readFile(staging / "SETTINGS.DAT"));
  test::DataDirectoryCheck check = test::checkDataDirectory(
      after, {.freshBeforeRun = false, .everyContactIndexed = false, .uncountedRecords = true});
  EXPECT_GT(check.storedContacts(), 0) << "the disk was full before the first contact";
  expectKeptAndSound(after, 20000);
}

}  // namespace
}  // namespace ridu2
