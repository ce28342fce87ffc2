// Damaged and missing files of a data directory, as `ridu2 import` and
// `ridu2 dump` meet them: each refused with exit status 1 and a message naming
// the file and what is wrong, the two commands agreeing, and nothing written.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include "suite/bytes.h"
#include "suite/files.h"
#include "suite/logfiles.h"
#include "tests/data_directory_support.h"
#include "tests/generated_logs.h"
#include "tests/test_support.h"
#include "tools/setup.h"

namespace ridu2 {
namespace {

namespace fs = std::filesystem;

// Damages a small data directory, runs the ridu2 commands on it and checks the exit status, the
// message and the files left behind. Directory builds a new data directory and this two-contact
// ADIF log for each case; import() and dump() run the commands, and files() takes the picture that
// is compared before and after. The order matters: damage first, then the picture, then the
// commands. The last test is the opposite case, a loss that the import makes good by itself.
const std::string kLog =
    "<EOH>\n<CALL:4>W1AW<QSO_DATE:8>20240105<TIME_ON:4>1200<FREQ:6>14.025<MODE:2>CW<EOR>\n"
    "<CALL:5>DL1AB<QSO_DATE:8>20240105<TIME_ON:4>1202<FREQ:5>7.010<MODE:3>SSB<EOR>\n";

struct Directory {
  // The members are declared at the end of the struct but are set before this body runs, so data
  // and log already hold their paths.
  Directory() {
    createDataDirectory(data);
    test::writeFile(log, kLog);
  }
  test::CommandResult import() const {
    // The quotes keep each path one argument even when the temporary directory has a blank in its
    // name.
    return test::runRidu2("import --data '" + data.string() + "' --kind 1 --yes '" + log.string() + "'");
  }
  test::CommandResult dump() const { return test::runRidu2("dump --data '" + data.string() + "'"); }
  // The size and first bytes of every file, to show that nothing was written
  // (a sparse file of hundreds of gigabytes is not read whole).
  std::map<std::string, std::string> files() const {
    std::map<std::string, std::string> all;
    for (const auto& entry : fs::directory_iterator(data)) {
      // RIDU2.LCK is left out, so a command may create or change it without failing the
      // comparison.
      if (entry.path().filename() == "RIDU2.LCK") continue;
      InputFile in(entry.path());
      // The size stands in front of the first 1,048,576 bytes, so a file that grows or shrinks
      // beyond them still compares as different.
      all[entry.path().filename().string()] = std::to_string(entry.file_size()) + ":" + in.read(1 << 20);
    }
    return all;
  }
  void setLastContact(const char* name, int32_t last) const {
    std::string bytes = test::readFile(data / name);
    // Position 13 counts from 1. It is the header field that the directory check test reads with
    // le32(13) and overwrites at offset 12.
    putBytes(bytes, 13, le32Bytes(last));
    test::writeFile(data / name, bytes);
  }
  // dir must stay ahead of data and log, because members are set in the order of declaration and
  // both paths are built from it.
  test::TempDir dir;
  fs::path data = dir / "data", log = dir / "LOG.ADI";
};

TEST(DamagedFiles, ALogFileThatIsNotWhatItsHeaderSaysIsRefusedByImportAndDumpAlike) {
  // damage is a plain function pointer, so its lambdas cannot capture anything and get the
  // directory as an argument.
  struct Case {
    const char* what;
    void (*damage)(const Directory&);
    const char* message;
  } cases[] = {
      {"cut to fewer records than counted",
       [](const Directory& d) {
         // The header promises 10 contacts, but 1000 bytes hold only seven whole 128-byte records.
         // One of them is the header, which leaves the 6 named in the message.
         d.setLastContact("LOG001.DAT", 10);
         ASSERT_EQ(::truncate((d.data / "LOG001.DAT").c_str(), 1000), 0);
       },
       "LOG001.DAT is damaged: its header counts 10 contacts, the file holds records for 6"},
      {"a count of 2^30", [](const Directory& d) { d.setLastContact("LOG002.DAT", 1 << 30); },
       "LOG002.DAT is damaged: its header counts 1073741824 contacts, the file holds records for 0"},
      {"a negative count", [](const Directory& d) { d.setLastContact("LOG001.DAT", -7); },
       "LOG001.DAT is damaged: its header names contact -7"},
      {"a cut header", [](const Directory& d) { test::writeFile(d.data / "LOG002.DAT", "US"); },
       "LOG002.DAT is damaged: it holds no header record"},
      {"longer than any log file",
       [](const Directory& d) {
         // Here truncate makes the file longer, without writing the bytes in between: 274877906944
         // + 128 = 274877907072, one record above the limit.
         ASSERT_EQ(::truncate((d.data / "LOG001.DAT").c_str(), static_cast<off_t>(kLongestLogFile + 128)), 0);
       },
       "LOG001.DAT is damaged: it has 274877907072 bytes, more than any log file (at most 274877906944)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Directory d;
    c.damage(d);
    // An ASSERT inside a damage lambda leaves only the lambda, so the test has to stop here
    // itself.
    if (HasFatalFailure()) return;
    // Taken after the damage, so any difference found later comes from the two commands.
    const auto before = d.files();
    test::CommandResult imported = d.import();
    EXPECT_EQ(imported.status, 1);
    EXPECT_NE(imported.err.find(c.message), std::string::npos) << imported.err;
    EXPECT_EQ(imported.out, "");
    test::CommandResult dumped = d.dump();
    EXPECT_EQ(dumped.status, 1);
    EXPECT_NE(dumped.err.find(c.message), std::string::npos) << dumped.err;
    EXPECT_EQ(dumped.out, "");
    // Compared as a truth value, so a failure does not print the contents of the files.
    EXPECT_TRUE(d.files() == before) << "nothing written";
  }
}

TEST(DamagedFiles, AMissingFileOfTheLogDatabaseEndsTheImportWithExitStatusOne) {
  for (const char* missing : {"LOGINDEX.INX", "LOGM.DAT", "LOGP.INX", "DXCC.INX", "LOG001.DAT"}) {
    SCOPED_TRACE(missing);
    Directory d;
    fs::remove(d.data / missing);
    // The picture already lacks the removed file. An import that created it again, even empty,
    // would add an entry and fail the comparison below.
    const auto before = d.files();
    test::CommandResult r = d.import();
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("ridu2 import: File not found: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find((d.data / missing).string()), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(d.files() == before) << "nothing written";
  }
}

TEST(DamagedFiles, ABadIndexFileIsNamedWithItsReasonAfterTheEngineMessage) {
  Directory d;
  // 4096 bytes of x do not begin with the SQLite file header, which is why SQLite gives the reason
  // "file is not a database" that is expected below.
  test::writeFile(d.data / "LOGINDEX.INX", std::string(4096, 'x'));
  test::CommandResult r = d.import();
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("ridu2 import: Must load PROISAMD TSR before starting this program: "), std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find((d.data / "LOGINDEX.INX").string() + " (file is not a database)"), std::string::npos) << r.err;
}

// Another program may drop an index; the next import builds it again, also
// when it moves ten thousand rows or more into the table at its close.
TEST(DamagedFiles, AMissingIndexIsBuiltAgain) {
  Directory d;
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((d.data / "LOGINDEX.INX").c_str(), &db), SQLITE_OK);
  // Field2 is left in place, so the import meets a table with some of its indexes and must add
  // just the other two.
  ASSERT_EQ(sqlite3_exec(db, "DROP INDEX Field1; DROP INDEX Field3;", nullptr, nullptr, nullptr), SQLITE_OK);
  // Closed before the import, so the command does not meet a second open connection to the same
  // file.
  sqlite3_close(db);
  // Replaces the two-contact log from the constructor with the ten thousand rows that the note
  // above speaks of.
  test::writeGeneratedLog(d.log, 10000);
  test::CommandResult r = d.import();
  ASSERT_EQ(r.status, 0) << r.err;
  // "10000 Records Imported" is exactly 22 characters, so whatever follows it in the output is not
  // compared.
  EXPECT_EQ(r.out.substr(0, 22), "10000 Records Imported");
  EXPECT_EQ(test::sqliteIntegrity(d.data / "LOGINDEX.INX"), "ok");
  ASSERT_EQ(sqlite3_open((d.data / "LOGINDEX.INX").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  // The inner SELECT sorts the names before they are joined, so the result does not depend on the
  // order in which the indexes were built.
  ASSERT_EQ(sqlite3_prepare_v2(db,
                               "SELECT group_concat(name) FROM (SELECT name FROM sqlite_master WHERE type = 'index' "
                               "ORDER BY name)",
                               -1, &statement, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))), "Field1,Field2,Field3");
  // The statement has to be finalized first: sqlite3_close refuses to close a connection that
  // still has one.
  sqlite3_finalize(statement);
  sqlite3_close(db);
  test::DataDirectoryCheck check = test::checkDataDirectory(d.data);
  EXPECT_TRUE(check.problems.empty()) << check.describe();
}

}  // namespace
}  // namespace ridu2
