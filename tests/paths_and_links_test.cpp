// Names and links: a name holding a zero byte is refused rather than cut; a
// file the program writes in the data directory is never reached through a
// symbolic link (nor the lock file written through any link); a report folder
// that is gone and a file-size limit end in a clear error with exit status 1.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

#include "suite/errors.h"
#include "suite/files.h"
#include "suite/settings.h"
#include "tests/data_directory_support.h"
#include "tests/generated_logs.h"
#include "tests/subprocess.h"
#include "tests/test_support.h"
#include "tools/setup.h"

namespace ridu2 {
namespace {

namespace fs = std::filesystem;

const std::string kVictimBytes = "a file of the operator's, not of the data directory\n";

// The number of the RunTimeError `open` throws, 0 when it throws none.
int errorOf(const std::function<void()>& open) {
  try {
    open();
  } catch (const RunTimeError& error) {
    return error.number();
  }
  return 0;
}

TEST(FileNames, ANameWithAZeroByteIsRefusedNotCut) {
  test::TempDir dir;
  const fs::path victim = dir / "victim";
  test::writeFile(victim, kVictimBytes);
  const fs::path name = victim.string() + std::string(1, '\0') + "_TXERROR.RPT";
  const std::pair<const char*, std::function<void()>> opens[] = {
      {"output file", [&] { OutputFile out(name); }},
      {"record file", [&] { RandomFile file(name, 128); }},
      {"record file to read", [&] { RandomFile file(name, 128, false); }},
      {"input file", [&] { InputFile in(name); }},
      {"whole file replaced", [&] { writeFileAtomically(name, "new"); }},
  };
  for (const auto& [what, open] : opens) {
    EXPECT_EQ(errorOf(open), kBadFileName) << what;
    EXPECT_EQ(test::readFile(victim), kVictimBytes) << what;
  }
  EXPECT_FALSE(fs::exists(victim.string() + ".new"));
}

TEST(FileNames, AFileWrittenIsNeverReachedThroughASymbolicLink) {
  test::TempDir dir;
  const fs::path victim = dir / "victim", link = dir / "LOG001.DAT";
  test::writeFile(victim, kVictimBytes);
  fs::create_symlink(victim, link);
  try {
    OutputFile out(link);
    ADD_FAILURE() << "opened through the link";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), kPathAccessError);
    EXPECT_NE(std::string(error.what()).find("symbolic link"), std::string::npos) << error.what();
  }
  EXPECT_EQ(errorOf([&] { RandomFile file(link, 128); }), kPathAccessError);
  EXPECT_EQ(test::readFile(victim), kVictimBytes);
  // A source log read through a link is the operator's choice.
  EXPECT_EQ(errorOf([&] { RandomFile file(link, 128, false); }), 0);
  EXPECT_EQ(errorOf([&] { InputFile in(link); }), 0);
}

// A file to read that is a folder, or a link to one, is a path error, not an
// empty file; a missing one is not found; a file, or a link to one, opens.
TEST(FileNames, AFolderToReadIsAPathError) {
  test::TempDir dir;
  fs::create_directory(dir / "FOLDER");
  test::writeFile(dir / "FILE", kVictimBytes);
  fs::create_directory_symlink(dir / "FOLDER", dir / "TO-FOLDER");
  fs::create_symlink(dir / "FILE", dir / "TO-FILE");
  const std::pair<const char*, int> cases[] = {
      {"FOLDER", kPathAccessError}, {"TO-FOLDER", kPathAccessError}, {"MISSING", kFileNotFound},
      {"FILE", 0},                  {"TO-FILE", 0},
  };
  for (const auto& [name, number] : cases) EXPECT_EQ(errorOf([&] { InputFile in(dir / name); }), number) << name;
}

TEST(FileNames, AReplacedFileRemovesALinkPlantedAtItsTemporaryName) {
  test::TempDir dir;
  const fs::path victim = dir / "victim", file = dir / "SETTINGS.DAT";
  test::writeFile(victim, kVictimBytes);
  fs::create_symlink(victim, dir / "SETTINGS.DAT.new");
  writeFileAtomically(file, "text.1 = \"RIDU2\"\n");
  EXPECT_EQ(test::readFile(file), "text.1 = \"RIDU2\"\n");
  EXPECT_FALSE(fs::is_symlink(file));
  EXPECT_FALSE(fs::exists(dir / "SETTINGS.DAT.new"));
  EXPECT_EQ(test::readFile(victim), kVictimBytes);
}

// A data directory copied from one setup made, a log of `contacts` contacts
// beside it, and a file that is no part of either.
struct ImportFixture {
  explicit ImportFixture(int contacts = 3) {
    static const test::TempDir templateDir;
    static const bool made = (createDataDirectory(templateDir / "data"), true);
    (void)made;
    test::copyDataDirectory(templateDir / "data", data);
    test::writeGeneratedLog(log, contacts);
    test::writeFile(victim, kVictimBytes);
  }
  void setText(int entry, const std::string& value) {
    Settings settings;
    LoadSettings(data / "SETTINGS.DAT", settings);
    settings.text.at(static_cast<size_t>(entry)) = value;
    SaveSettings(data / "SETTINGS.DAT", settings);
  }
  test::CommandResult import(const std::string& before = {}) const {
    return test::runRidu2("import --data '" + data.string() + "' --kind 1 --yes '" + log.string() + "'" + before);
  }
  std::string logFile() const { return test::readFile(data / "LOG001.DAT") + test::readFile(data / "LOG002.DAT"); }

  test::TempDir dir;
  fs::path data = dir / "data", log = dir / "log.adi", victim = dir / "victim";
};

TEST(DataDirectoryPaths, AZeroByteInTheReportFolderIsRefused) {
  ImportFixture f;
  // The report would be victim + NUL + "_TXERROR.RPT": the victim once it is cut.
  f.setText(89, f.victim.string() + std::string(1, '\0'));
  const std::string logs = f.logFile();
  test::CommandResult r = f.import();
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.err.find("zero byte"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("Records Imported"), std::string::npos) << r.out;
  EXPECT_EQ(test::readFile(f.victim), kVictimBytes);
  EXPECT_EQ(f.logFile(), logs);
}

TEST(DataDirectoryPaths, AReportFolderThatIsGoneIsAnErrorBeforeAnythingIsStored) {
  ImportFixture f;
  const std::string moved = (f.dir / "moved away" / "").string();
  f.setText(89, moved);
  const std::string logs = f.logFile();
  test::CommandResult r = f.import();
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.err.find("the report folder " + moved), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("is gone"), std::string::npos) << r.err;
  EXPECT_EQ(r.out.find("Records Imported"), std::string::npos) << r.out;
  EXPECT_EQ(f.logFile(), logs);
  EXPECT_FALSE(fs::exists(moved));
}

// Links planted in the data directory where the program writes a file of its
// own: refused, or removed and made anew, and the link's target never written.
TEST(DataDirectoryPaths, LinksPlantedInTheDataDirectoryAreNotWrittenThrough) {
  struct Case {
    const char* name;
    bool hardLink;
    int status;            // of the import
    const char* message;   // on standard error
  } cases[] = {
      {"RIDU2.LCK", false, 1, "is a symbolic link"},
      {"_TXERROR.RPT", false, 1, "symbolic link"},
      {"SETTINGS.DAT.new", false, 0, ""},
      {"RIDU2.LCK", true, 0, ""},  // locked, but its bytes left alone
  };
  for (const Case& c : cases) {
    ImportFixture f;
    const fs::path planted = f.data / c.name;
    fs::remove(planted);
    if (c.hardLink) fs::create_hard_link(f.victim, planted);
    else fs::create_symlink(f.victim, planted);
    test::CommandResult r = f.import();
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.out << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
    EXPECT_EQ(test::readFile(f.victim), kVictimBytes) << c.name;
    if (c.status == 0) {
      EXPECT_EQ(r.out.substr(0, 19), "3 Records Imported\n") << c.name;
      test::DataDirectoryCheck check = test::checkDataDirectory(f.data);
      EXPECT_TRUE(check.problems.empty()) << c.name << ": " << check.describe();
    }
  }
}

TEST(DataDirectoryPaths, AFileSizeLimitIsAWriteErrorNotAKill) {
  ImportFixture f(2000);
  // 100 blocks (of 512 bytes in dash, 1024 in bash): room for the first
  // contacts of the 2,000, not for their 256 KB of log records.
  const std::string command = "ulimit -f 100 && exec '" + test::ridu2Binary() + "' import --data '" + f.data.string() +
                              "' --kind 1 --yes '" + f.log.string() + "' >/dev/null 2>'" + (f.dir / "err").string() +
                              "'";
  const int raw = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(raw)) << "ended by signal " << WTERMSIG(raw);
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  EXPECT_NE(test::readFile(f.dir / "err").find("Disk full"), std::string::npos) << test::readFile(f.dir / "err");
  test::DataDirectoryCheck check = test::checkDataDirectory(
      f.data, {.freshBeforeRun = false, .everyContactIndexed = false, .uncountedRecords = true});
  EXPECT_TRUE(check.problems.empty()) << check.describe();
}

}  // namespace
}  // namespace ridu2
