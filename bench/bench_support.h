// Helpers of the benchmarks: an import control that accepts everything and
// shows nothing, the peak resident memory of the process, a generated ADIF
// file of any length and sample contacts as the readers leave them.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "record/import_control.h"
#include "record/transfer_record.h"
#include "suite/numbers.h"

namespace ridu2::bench {

using Clock = std::chrono::steady_clock;
// Measured on the steady clock, so a change of the system time during a run can't distort the
// result.
inline double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Each answer is fixed and returned at once, so an import under this control never waits for a key
// press and its timing holds no user delay.
class AcceptingControl : public ImportControl {
 public:
  void showStatus(const std::string&) override {}
  bool confirmTransfer() override { return true; }
  void startProgress(int32_t) override {}
  void showCount(int32_t) override {}
  bool escapeCheck() override { return false; }
  void reportRejected(const TransferRecord&) override {}
  bool lineEditor(LineEntry&) override { return false; }
  bool yesNo(const std::string&, int) override { return true; }
};

// A high-water mark in kilobytes on Linux: it never falls, so a benchmark that runs later in the
// same process reports at least the peak of the earlier ones. Children are not counted.
inline long maxResidentKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A child process run to its end: exit status (128 + signal), wall-clock
// seconds, peak resident memory and what it wrote on standard output.
struct ChildRun {
  // Stays -1 when no output file could be made and so no child was started.
  int status = -1;
  double seconds = 0;
  long maxRssKb = 0;
  std::string out;
};

// The first word must be the program's path, as execv doesn't search PATH. The words are taken by
// value because argv points into their characters until the exec.
inline ChildRun runChild(std::vector<std::string> words) {
  ChildRun run;
  // A writable array, since mkstemp puts the real name in place of the X's; that name is needed
  // again to read and remove the file.
  char outName[] = "/tmp/ridu2-bench-out-XXXXXX";
  const int out = ::mkstemp(outName);
  if (out < 0) return run;
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // Taken before the fork, so the seconds include starting the program.
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(out, 1);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 2);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  // wait4 gives the usage of this one child, where RUSAGE_CHILDREN would give the largest peak of
  // all children waited for so far.
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.maxRssKb = usage.ru_maxrss;
  // An exit code of 3 stays 3, a child killed by signal 9 gives 137, and a failed exec gives 127.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // Opened anew by name, so reading starts at the first byte; the descriptor shares its offset
  // with the child and stands at the end of what was written.
  std::ifstream in(outName, std::ios::binary);
  run.out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  ::close(out);
  ::unlink(outName);
  return run;
}

// The length counts bytes: CALL with W1AW becomes <CALL:4>W1AW.
inline std::string field(const char* name, const std::string& value) {
  return std::string("<") + name + ":" + std::to_string(value.size()) + ">" + value;
}

// Contacts as a logging program writes them: a header, one contact a line,
// fields the reader ignores among those it takes.
inline void writeAdif(const std::filesystem::path& file, int contacts, bool validCalls) {
  static const std::array<const char*, 10> kCalls = {"DL1ABC", "W1AW",   "G4XYZ",   "JA1QQX", "VK2ABC",
                                                     "K9QQX/4", "F5XYZ", "UA3ABC", "PY2XYZ", "ZS6ABC"};
  static const std::array<const char*, 6> kFrequencies = {"14.025", "7.012", "21.300", "3.512", "28.495", "1.830"};
  static const std::array<const char*, 3> kModes = {"CW", "SSB", "RTTY"};
  // The fixed seed makes repeated runs of one build produce the same contacts.
  std::mt19937 random(1);
  std::ofstream out(file, std::ios::binary);
  out << "Generated log\r\n" << field("ADIF_VER", "3.1.4") << field("PROGRAMID", "BENCH") << "<EOH>\r\n";
  std::string line;
  for (int i = 0; i < contacts; ++i) {
    line.clear();
    // A rejected call draws no random number, so the other fields of the two kinds of file differ
    // too.
    line += field("CALL", validCalls ? kCalls[random() % kCalls.size()] : "Q12");
    // Days stop at 28, so every month has them.
    line += field("QSO_DATE", "20" + zeroPadded(random() % 25, 2) + zeroPadded(1 + random() % 12, 2) +
                                  zeroPadded(1 + random() % 28, 2));
    line += field("TIME_ON", zeroPadded(random() % 24, 2) + zeroPadded(random() % 60, 2) + "00");
    line += field("FREQ", kFrequencies[random() % kFrequencies.size()]);
    line += field("BAND", "20m");
    line += field("MODE", kModes[random() % kModes.size()]);
    line += field("RST_SENT", "599") + field("RST_RCVD", "579");
    line += field("NAME", "Operator Name") + field("QTH", "Somewhere");
    line += field("QSL_SENT", "Y") + field("QSL_RCVD", "N") + field("TX_PWR", "100");
    // The angle brackets are part of the value: for contact 7 the field is <COMMENT:15>tnx fer QSO
    // <7>, which only a reader that goes by the length gets past correctly.
    line += field("COMMENT", "tnx fer QSO <" + std::to_string(i) + ">");
    line += "<EOR>\r\n";
    out << line;
  }
}

// Contacts of many countries, bands and modes; `withCode` adds a three-digit
// code, which makes the pipeline read its description from LOGCODES.DAT.
inline std::vector<TransferRecord> sampleContacts(bool withCode) {
  static const std::array<const char*, 12> kCalls = {"DL1ABC", "W1AW",    "G4XYZ",  "JA1QQX", "VK2ABC", "K9QQX/4",
                                                     "F5XYZ",  "KH6/W1AW", "UA3ABC", "PY2XYZ", "ZS6ABC", "EA8/DL1AB"};
  static const std::array<const char*, 6> kFrequencies = {"14.025", "7.0", "21.3", "3.512", "28.4955", "1.83"};
  static const std::array<const char*, 3> kModes = {"CW", "SSB", "RTTY"};
  std::mt19937 random(1);
  std::vector<TransferRecord> contacts;
  // A small set that callers cycle through by index modulo its size.
  for (int i = 0; i < 1024; ++i) {
    TransferRecord r;
    r.call() = kCalls[random() % kCalls.size()];
    r.date() = zeroPadded(1 + random() % 12, 2) + "/" + zeroPadded(1 + random() % 28, 2) + "/" +
               zeroPadded(random() % 100, 2);
    r.time() = zeroPadded(random() % 24, 2) + ":" + zeroPadded(random() % 60, 2);
    r.frequency() = kFrequencies[random() % kFrequencies.size()];
    r.reportSent() = "599";
    r.reportReceived() = "579";
    r.name() = "Operator";
    r.qth() = "Somewhere";
    r.qslSent() = random() % 2 ? "Yes" : "No";
    r.qslReceived() = random() % 3 ? "No" : "Yes";
    r.mode() = kModes[random() % kModes.size()];
    r.power() = "100";
    // Codes run from 001 to 009.
    r.code() = withCode ? zeroPadded(1 + random() % 9, 3) : "";
    r.flags() = random() % 4 == 0 ? "/q14 /D230" : "";
    contacts.push_back(r);
  }
  return contacts;
}

}  // namespace ridu2::bench
