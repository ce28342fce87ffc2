// Two ridu2 on one data directory: while one runs (a process holding the
// lock, or the interactive program waiting at its menu) a second `ridu2
// import` or `ridu2` is refused with a clear message and changes no byte of
// any file; the lock of a process that was killed does not block the next run.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <thread>

#include "control/data_lock.h"
#include "tests/data_directory_support.h"
#include "tests/generated_logs.h"
#include "tests/subprocess.h"
#include "tests/test_support.h"
#include "tests/tmux_support.h"
#include "tools/setup.h"

namespace ridu2 {
namespace {

namespace fs = std::filesystem;

constexpr double kRunTimeoutSeconds = 120;  // a guard against a hang only

// Every file of the folder and its bytes.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = test::readFile(entry.path());
  return files;
}

// A process other than this one that holds the lock until the object goes.
class LockHolder {
 public:
  explicit LockHolder(const fs::path& data) {
    int ready[2], release[2];
    if (::pipe(ready) != 0 || ::pipe(release) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      ::close(release[1]);
      try {
        DataDirectoryLock lock(data);
        char byte = 1;
        if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
        ::read(release[0], &byte, 1);  // returns when the parent closes its end
      } catch (...) {
        ::_exit(1);
      }
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char byte = 0;
    held_ = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
  }
  ~LockHolder() {
    if (release_ >= 0) ::close(release_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  bool held() const { return held_; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool held_ = false;
};

struct Concurrency : ::testing::Test {
  void SetUp() override {
    createDataDirectory(data);
    test::writeGeneratedLog(log, 20);
  }
  // Runs the second ridu2 (import and interactive) and expects both refused
  // naming `holder`, every byte of the data directory as it was.
  void expectSecondRunRefused(pid_t holder) {
    const auto before = snapshot(data);
    const std::vector<std::string> runs[] = {
        {"import", "--data", data.string(), "--kind", "1", "--yes", log.string()},
        {"--data", data.string()},
    };
    for (const std::vector<std::string>& arguments : runs) {
      SCOPED_TRACE(arguments[0]);
      test::Ridu2Process second(arguments);
      test::CommandResult r = second.wait(kRunTimeoutSeconds);
      EXPECT_EQ(r.status, 1) << r.err;
      EXPECT_NE(r.err.find("data directory " + data.string() + " is in use by another ridu2 (process " +
                           std::to_string(holder) + ")"),
                std::string::npos)
          << r.err;
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(snapshot(data), before) << "the refused run changed the data directory";
    }
  }
  test::TempDir dir;
  fs::path data = dir / "data", log = dir / "LOG.ADI";
};

TEST_F(Concurrency, SecondRunWhileAnotherHoldsTheDirectoryChangesNothing) {
  LockHolder holder(data);
  ASSERT_TRUE(holder.held());
  expectSecondRunRefused(holder.pid());
}

TEST_F(Concurrency, SecondRunWhileTheProgramWaitsAtItsMenuChangesNothing) {
  if (!test::TmuxSession::available()) GTEST_SKIP() << "tmux cannot run here";
  test::TmuxSession first(test::shellQuoted(test::ridu2Binary()) + " --data " + test::shellQuoted(data.string()));
  ASSERT_TRUE(first.waitFor("Import Choices")) << first.capture();
  const std::string pid = test::readFile(data / "RIDU2.LCK");
  ASSERT_FALSE(pid.empty());
  expectSecondRunRefused(std::stoi(pid));
  first.sendKeys("Escape");
  EXPECT_EQ(first.waitForExit(), 0) << first.capture();
  // Once it has left, the directory is free again.
  test::CommandResult r = test::importToTheEnd(data, 1, log, kRunTimeoutSeconds);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, 19), "20 Records Imported");
}

TEST_F(Concurrency, LockOfAKilledImportDoesNotBlockTheNextRun) {
  const fs::path big = dir / "BIG.ADI";
  test::writeGeneratedLog(big, 50000);
  {
    test::Ridu2Process first({"import", "--data", data.string(), "--kind", "1", "--yes", big.string()});
    std::error_code ec;
    while (first.running() && fs::file_size(data / "LOG001.DAT", ec) <= 128)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(first.running()) << "the import ended before it could be killed";
    first.kill(SIGKILL);
    ASSERT_EQ(first.wait(kRunTimeoutSeconds).status, 128 + SIGKILL);
    ASSERT_EQ(test::readFile(data / "RIDU2.LCK"), std::to_string(first.pid()) + "\n");  // left behind
  }
  test::CommandResult r = test::importToTheEnd(data, 1, log, kRunTimeoutSeconds);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, 19), "20 Records Imported");
  test::DataDirectoryCheck check =
      test::checkDataDirectory(data, {.freshBeforeRun = false, .everyContactIndexed = false, .uncountedRecords = true});
  EXPECT_TRUE(check.problems.empty()) << check.describe();
}

}  // namespace
}  // namespace ridu2
