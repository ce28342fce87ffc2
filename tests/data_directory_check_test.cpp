// The data-directory check finds each kind of damage it is there to find: the
// reliability tests and the fault-injecting fuzz target pass whatever it does
// not report, so a check that missed one would let them pass on a broken
// directory.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <string>

#include "record/data_directory_check.h"
#include "suite/bytes.h"
#include "tests/data_directory_support.h"
#include "tests/generated_logs.h"
#include "tests/test_support.h"
#include "tools/import_command.h"
#include "tools/setup.h"

namespace ridu2 {
namespace {

namespace fs = std::filesystem;

// Imports six generated contacts into a new data directory, damages one thing at a time and
// expects checkDataDirectory to name it. The fixture does the import before each test; the first
// test shows that the undamaged result gives no problems, without which the second would prove
// little. The second keeps a sound copy and restores it before each damage, so the cases do not
// add up. replaceBytes, execute and firstUsedSlot do the damage to plain files, the index database
// and the award slots.
constexpr int64_t kContacts = 6;

// The offset counts from 0. New bytes take the place of as many old ones, so the file keeps its
// size as long as they end inside it.
void replaceBytes(const fs::path& file, size_t offset, const std::string& bytes) {
  std::string all = test::readFile(file);
  all.replace(offset, bytes.size(), bytes);
  test::writeFile(file, all);
}

void execute(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // EXPECT rather than ASSERT, so that the connection is closed even when the statement fails.
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// The first award slot in use: its offset in DXCC.INX.
size_t firstUsedSlot(const fs::path& awards) {
  // The file is walked in slots of 20 bytes. One that starts with a zero byte or is all blanks
  // counts as unused, and npos means that none is in use.
  const std::string bytes = test::readFile(awards);
  for (size_t at = 0; at + 20 <= bytes.size(); at += 20)
    if (bytes[at] != 0 && bytes.substr(at, 20) != std::string(20, ' ')) return at;
  return std::string::npos;
}

// The data directory is a copy of the template that setup makes, filled by a real import, so the
// tests start from files the program itself wrote.
class DataDirectoryCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    createDataDirectory(dir / "template");
    test::copyDataDirectory(dir / "template", data);
    test::writeGeneratedLog(dir / "LOG.ADI", kContacts);
    // Takes the command's own output off the test log. The status is asserted only after the
    // capture has ended, so that a failure is still printed.
    testing::internal::CaptureStdout();
    const int status = importCommand({"--data", data.string(), "--kind", "1", "--yes", (dir / "LOG.ADI").string()});
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0);
  }
  test::TempDir dir;
  fs::path data = dir / "data";
};

TEST_F(DataDirectoryCheckTest, ASoundDirectoryHasNoProblems) {
  const DataDirectoryCheck check = checkDataDirectory(data);
  EXPECT_TRUE(check.problems.empty()) << check.describe();
  EXPECT_EQ(check.storedContacts(), kContacts);
  EXPECT_EQ(static_cast<int64_t>(check.rows.size()), kContacts);
}

TEST_F(DataDirectoryCheckTest, EachDamageIsNamed) {
  const fs::path log1 = data / "LOG001.DAT", index = data / "LOGINDEX.INX";
  struct Damage {
    const char* what;
    std::function<void()> make;
    const char* named;  // a part of the problem the check must report
  };
  // Sizes and offsets follow the record lengths: 128 bytes less is one log record, 43 * 128 is
  // where record 44 of LOGM.DAT starts, and one byte less leaves the last 440-byte award record
  // incomplete. In an award slot the contact number follows the first byte, hence the + 1.
  const Damage damages[] = {
      {"a log file a record short of its header",
       [&] { fs::resize_file(log1, fs::file_size(log1) - 128); }, "LOG001.DAT: header says"},
      {"a header counting a contact fewer than the index rows name",
       [&] { replaceBytes(log1, 12, le32Bytes(ByteRecord(test::readFile(log1)).le32(13) - 1)); },
       "no such contact"},
      {"an index row twice", [&] { execute(index, "INSERT INTO LITable SELECT * FROM LITable LIMIT 1"); }, "twice"},
      {"an index row keyed to another call",
       [&] { execute(index, "UPDATE LITable SET ALPHA = 'ZZ9ZZZ      ' WHERE rowid = 1"); }, "but the contact is"},
      {"an index row missing", [&] { execute(index, "DELETE FROM LITable WHERE rowid = 1"); }, "index rows for"},
      {"a total that is not the count", [&] { replaceBytes(data / "LOGM.DAT", 43 * 128, " 99 "); },
       "LOGM.DAT record 44"},
      {"no LOGM.DAT", [&] { fs::remove(data / "LOGM.DAT"); }, "LOGM.DAT: 0 bytes"},
      {"an index file that is no database", [&] { test::writeFile(index, std::string(4096, 'x')); },
       "LOGINDEX.INX"},
      {"an award slot naming a contact no header counts",
       [&] { replaceBytes(data / "DXCC.INX", firstUsedSlot(data / "DXCC.INX") + 1, le32Bytes(999)); },
       "which its header does not count"},
      {"an award record cut short", [&] { fs::resize_file(data / "DXCC.INX", fs::file_size(data / "DXCC.INX") - 1); },
       "not whole 440-byte records"},
  };
  // Without a used slot, npos + 1 would wrap round to 0, and the award damage would overwrite the
  // start of the file instead of a contact number.
  ASSERT_NE(firstUsedSlot(data / "DXCC.INX"), std::string::npos) << "the import filled no award slot";
  const fs::path sound = dir / "sound";
  fs::copy(data, sound);
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    // The whole directory is replaced, since a damage may have removed or resized files.
    fs::remove_all(data);
    fs::copy(sound, data);
    damage.make();
    const DataDirectoryCheck check = checkDataDirectory(data);
    // Only a part of the report is looked for, because one damage may lead to more than one
    // problem.
    EXPECT_NE(check.describe().find(damage.named), std::string::npos) << check.describe();
  }
}

}  // namespace
}  // namespace ridu2
