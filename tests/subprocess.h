// The built ridu2 as a child process that a test can watch, kill, or wait for
// with a time limit (a guard against a hang, not a speed test). Standard input
// is /dev/null; standard output and error go to files read at the end. The
// environment variable RIDU2_BINARY, when set, names another build of ridu2
// to run (run-tests gives the large inputs to the optimised one).
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/test_support.h"

namespace ridu2::test {

inline std::string ridu2Binary() {
  const char* other = std::getenv("RIDU2_BINARY");
  return other && *other ? other : RIDU2_BINARY;
}

// Whether these tests, and so the ridu2 built with them, have AddressSanitizer
// (gcc says so in a macro, clang in a feature test).
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif
#else
inline constexpr bool kSanitizedBuild = false;
#endif

// Whether ridu2Binary() is the build of these tests with AddressSanitizer.
inline bool runsTheSanitizedBuild() { return kSanitizedBuild && ridu2Binary() == RIDU2_BINARY; }

class Ridu2Process {
 public:
  // With `addressSpaceBytes`, the child runs under that limit of its
  // address space (RLIMIT_AS): an allocation beyond it fails.
  explicit Ridu2Process(const std::vector<std::string>& arguments, rlim_t addressSpaceBytes = 0) {
    std::vector<std::string> words{ridu2Binary()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string out = (output_ / "stdout").string(), err = (output_ / "stderr").string();
    pid_ = ::fork();
    if (pid_ == 0) {
      int in = ::open("/dev/null", O_RDONLY);
      int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (in < 0 || o < 0 || e < 0) ::_exit(127);
      if (addressSpaceBytes > 0) {
        const rlimit limit{addressSpaceBytes, addressSpaceBytes};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(127);
      }
      ::dup2(in, 0);
      ::dup2(o, 1);
      ::dup2(e, 2);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
  }
  ~Ridu2Process() {
    if (pid_ > 0 && !finished_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  Ridu2Process(const Ridu2Process&) = delete;
  Ridu2Process& operator=(const Ridu2Process&) = delete;

  pid_t pid() const { return pid_; }
  bool running() { return !finished_ && !reap(WNOHANG); }
  void kill(int signal) { ::kill(pid_, signal); }

  // The exit status (128 + signal for a signal), or -1 when it was still
  // running after `seconds` and had to be killed.
  CommandResult wait(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!finished_ && !reap(WNOHANG)) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(pid_, SIGKILL);
        reap(0);
        status_ = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return {status_, readFile(output_ / "stdout"), readFile(output_ / "stderr")};
  }

 private:
  bool reap(int options) {
    int raw = 0;
    if (::waitpid(pid_, &raw, options) != pid_) return false;
    finished_ = true;
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : -1;
    return true;
  }

  TempDir output_;
  pid_t pid_ = -1;
  bool finished_ = false;
  int status_ = -1;
};

// `ridu2 import --data DATA --kind KIND --yes FILE` run to its end, or killed
// after `seconds` (status -1).
inline CommandResult importToTheEnd(const std::filesystem::path& data, int kind, const std::filesystem::path& file,
                                    double seconds) {
  Ridu2Process import({"import", "--data", data.string(), "--kind", std::to_string(kind), "--yes", file.string()});
  return import.wait(seconds);
}

}  // namespace ridu2::test
