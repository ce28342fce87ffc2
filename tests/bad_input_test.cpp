// Bad source files of every kind of the dispatch table (readers added later
// included), each imported by the built `ridu2 import`: every run ends in the
// summary or the trap's clear message, and the log database stays sound.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>
#include <regex>

#include "readers/dispatch.h"
#include "tests/data_directory_support.h"
#include "tests/sample_sources.h"
#include "tests/subprocess.h"
#include "tests/test_support.h"
#include "tools/setup.h"

namespace ridu2 {
namespace {

namespace fs = std::filesystem;

// A guard against a hang, far above what any of these runs takes.
constexpr double kCaseTimeoutSeconds = 240;

std::vector<int> everyKind() {
  std::vector<int> kinds;
  for (const DispatchRow& row : dispatchTable()) kinds.push_back(row.kind);
  return kinds;
}

std::string randomBytes(size_t n) {
  std::mt19937 random(20240105);
  std::string bytes;
  bytes.reserve(n + 4);
  while (bytes.size() < n) {
    const uint32_t word = random();
    bytes.append(reinterpret_cast<const char*>(&word), 4);
  }
  bytes.resize(n);
  return bytes;
}

// A message an operator can act on, not the text of an exception of the
// language's library ("basic_string::substr", "stoi", "vector::_M_range_check").
bool isClearMessage(const std::string& message) {
  return !message.empty() && message.find("::") == std::string::npos &&
         !std::regex_match(message, std::regex("sto[a-z]+|std.*|bad_.*"));
}

struct BadFile {
  BadFile(std::string n, fs::path f) : name(std::move(n)), file(std::move(f)) {}
  std::string name;
  fs::path file;
  std::string skipBecause;  // empty for a row that runs
};

fs::path writeSource(const test::TempDir& dir, const std::string& name, const std::string& bytes) {
  fs::path file = dir / name;
  test::writeFile(file, bytes);
  return file;
}

// Files of every shape cut short, and files that cannot be read.
std::vector<BadFile> smallBadFiles(const DispatchRow& row, const test::TempDir& dir) {
  std::vector<BadFile> files{
      {"an empty file", writeSource(dir, "EMPTY.LOG", "")},
      {"one byte", writeSource(dir, "ONE.LOG", "W")},
  };
  int n = 0;
  for (const test::CutSample& cut : test::cutSamples(row))
    files.push_back({cut.name, writeSource(dir, "CUT" + std::to_string(++n) + ".LOG", cut.bytes)});
  fs::create_directory(dir / "FOLDER.LOG");
  files.push_back({"a file that is a directory", dir / "FOLDER.LOG"});
  BadFile unreadable{"an unreadable file", writeSource(dir, "LOCKED.LOG", test::sampleSources(row).front().bytes)};
  ::chmod(unreadable.file.c_str(), 0);
  if (::geteuid() == 0) unreadable.skipBecause = "running as root, which reads a file of mode 000 all the same";
  files.push_back(unreadable);
  files.push_back({"a missing file", dir / "MISSING.LOG"});
  return files;
}

// Imports each file into its own copy (in `work`) of the fresh data
// directory `templateData`.
void expectSoundEndings(const DispatchRow& row, const fs::path& templateData, const fs::path& work,
                        const std::vector<BadFile>& files) {
  int n = 0;
  for (const BadFile& bad : files) {
    SCOPED_TRACE("kind " + std::to_string(row.kind) + " (" + row.reader + "): " + bad.name);
    if (!bad.skipBecause.empty()) {
      std::printf("[ SKIPPED  ] kind %d, %s: %s\n", row.kind, bad.name.c_str(), bad.skipBecause.c_str());
      continue;
    }
    const fs::path data = work / ("data" + std::to_string(++n));
    test::copyDataDirectory(templateData, data);
    test::CommandResult r = test::importToTheEnd(data, row.kind, bad.file, kCaseTimeoutSeconds);
    ASSERT_NE(r.status, -1) << "still running after " << kCaseTimeoutSeconds << " s";

    test::DataDirectoryCheck check = test::checkDataDirectory(data);
    EXPECT_TRUE(check.problems.empty()) << check.describe();
    std::smatch m;
    if (r.status == 0) {
      ASSERT_TRUE(std::regex_match(r.out, m, std::regex("(\\d+) Records Imported\n\\d+ Rejected, listed in .*\n")))
          << r.out << r.err;
      EXPECT_EQ(std::stoll(m[1]), check.storedContacts());
    } else {
      ASSERT_EQ(r.status, 1) << r.err;
      EXPECT_EQ(r.out, "");
      // The error may follow the warning that the file does not read like this kind.
      ASSERT_TRUE(std::regex_match(
          r.err, m, std::regex("(?:ridu2 import: the first contacts of .* do not look like .*\n)?ridu2 import: (.*)\n")))
          << r.err;
      EXPECT_TRUE(isClearMessage(m[1])) << r.err;
    }
    fs::remove_all(data);
  }
}

class BadInput : public ::testing::TestWithParam<int> {};

TEST_P(BadInput, SmallFilesEndInTheSummaryOrTheTrap) {
  test::TempDir dir;
  createDataDirectory(dir / "template");
  const DispatchRow& row = *dispatchRow(GetParam());
  expectSoundEndings(row, dir / "template", dir.path(), smallBadFiles(row, dir));
}

INSTANTIATE_TEST_SUITE_P(EveryKind, BadInput, ::testing::ValuesIn(everyKind()),
                         [](const ::testing::TestParamInfo<int>& info) { return "Kind" + std::to_string(info.param); });

// Large files, each made once and given to the kinds of one half of the
// dispatch table (two halves, so the longest runs share the cores). Tens of
// thousands of rejected records a kind take the sanitized build minutes;
// run-tests runs these against the optimised build.
struct LargeFile {
  const char* name;
  const char* testName;
  std::string (*bytes)();
  int half;  // 0: the kinds of the rows at even places, 1: at odd places
};
const LargeFile kLargeFiles[] = {
    {"10 MB of random bytes", "RandomBytes", [] { return randomBytes(10 << 20); }, 0},
    {"10 MB of random bytes", "RandomBytes", [] { return randomBytes(10 << 20); }, 1},
    {"a 50 MB text line", "LongLine", [] { return std::string(50 << 20, 'X') + "\r\n"; }, 0},
    {"a 50 MB text line", "LongLine", [] { return std::string(50 << 20, 'X') + "\r\n"; }, 1},
};

void PrintTo(const LargeFile& file, std::ostream* out) { *out << file.name << ", half " << file.half; }

class LargeInput : public ::testing::TestWithParam<LargeFile> {};

TEST_P(LargeInput, EndsInTheSummaryOrTheTrapForEveryKind) {
  if (test::runsTheSanitizedBuild()) GTEST_SKIP() << "large inputs run against the optimised build (RIDU2_BINARY)";
  test::TempDir dir;
  createDataDirectory(dir / "template");
  const BadFile file{GetParam().name, writeSource(dir, "LARGE.LOG", GetParam().bytes())};
  auto rows = dispatchTable();
  for (size_t i = static_cast<size_t>(GetParam().half); i < rows.size(); i += 2)
    expectSoundEndings(rows[i], dir / "template", dir.path(), {file});
}

INSTANTIATE_TEST_SUITE_P(Files, LargeInput, ::testing::ValuesIn(kLargeFiles),
                         [](const ::testing::TestParamInfo<LargeFile>& info) {
                           return std::string(info.param.testName) + "Half" + std::to_string(info.param.half);
                         });

// A text line (or item) of 400 MB without a line end, under a limit of the
// address space far below it: every text reader keeps what it reads of a line
// and skips the rest. The file is sparse (zero bytes after a contact's start),
// so it costs no disk and is read quickly.
TEST(LargeInputMemory, AFourHundredMegabyteLineIsReadInBoundedMemory) {
  if (test::runsTheSanitizedBuild()) GTEST_SKIP() << "the sanitizers' shadow memory does not fit an address-space limit";
  constexpr off_t kLineBytes = off_t{400} << 20;
  constexpr rlim_t kAddressSpace = rlim_t{200} << 20;
  test::TempDir dir;
  createDataDirectory(dir / "template");
  const fs::path source = writeSource(dir, "LONG.LOG", "QSO: 14025 CW 2024-01-01 0000 W1AW 599 DL1ABC 599 ");
  ASSERT_EQ(::truncate(source.c_str(), kLineBytes), 0);
  // Item files (2, 14, 15), contact lines (3, 7, 24, 31, 39, 52), labelled
  // blocks (29) and Cabrillo (53).
  for (int kind : {2, 3, 7, 14, 15, 24, 29, 31, 39, 52, 53}) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    const fs::path data = dir / ("data" + std::to_string(kind));
    test::copyDataDirectory(dir / "template", data);
    test::Ridu2Process import(
        {"import", "--data", data.string(), "--kind", std::to_string(kind), "--yes", source.string()}, kAddressSpace);
    const test::CommandResult r = import.wait(kCaseTimeoutSeconds);
    if (r.status == 1) {
      EXPECT_EQ(r.err.find("memory"), std::string::npos) << r.err;
    } else {
      ASSERT_EQ(r.status, 0) << r.err;
    }
    if (kind == 53) {
      EXPECT_EQ(r.out.substr(0, 19), "1 Records Imported\n") << "the contact at the line's start";
    }
  }
}

}  // namespace
}  // namespace ridu2
