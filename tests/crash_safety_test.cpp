// A crash in the middle of a long import: `ridu2 import` of a generated
// 200,000-contact ADIF log is killed (SIGKILL) half-way. Every file stays
// sound, every contact up to the last checkpoint is in its log file and in
// the index, and a new import into the same directory works.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "suite/keys.h"
#include "suite/logfiles.h"
#include "suite/text.h"
#include "tests/data_directory_support.h"
#include "tests/generated_logs.h"
#include "tests/subprocess.h"
#include "tests/test_support.h"
#include "tools/setup.h"

namespace ridu2 {
namespace {

namespace fs = std::filesystem;

constexpr int64_t kContacts = 200000;
constexpr int kCheckpointInterval = 100;
constexpr double kImportTimeoutSeconds = 600;  // a guard against a hang only

// Contacts whose records are in the log files, counted from their sizes.
int64_t recordsWritten(const fs::path& data) {
  int64_t records = 0;
  std::error_code ec;
  for (const char* name : {"LOG001.DAT", "LOG002.DAT"}) {
    uintmax_t size = fs::file_size(data / name, ec);
    if (!ec && size > kLogRecordLength) records += static_cast<int64_t>((size - kLogRecordLength) / kLogRecordLength);
  }
  return records;
}

int64_t rowsInLITable(const fs::path& file) {
  sqlite3* db = nullptr;
  int64_t rows = -1;
  sqlite3_stmt* count = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT count(*) FROM LITable", -1, &count, nullptr) == SQLITE_OK &&
      sqlite3_step(count) == SQLITE_ROW)
    rows = sqlite3_column_int64(count, 0);
  sqlite3_finalize(count);
  sqlite3_close(db);
  return rows;
}

// Contact i of the generated log is stored as contact `numbers[i]` of its log
// file, the files filling in the order of the log.
struct Placement {
  int file;
  int32_t number;
};
std::vector<Placement> placements(int64_t count, int64_t first = 0) {
  std::map<int, int32_t> next;
  std::vector<Placement> out;
  for (int64_t i = first; i < first + count; ++i) {
    const int file = SelectLogFile(test::generatedCall(i));
    out.push_back({file, ++next[file]});
  }
  return out;
}

TEST(CrashSafety, AnImportKilledHalfWayKeepsEveryCheckpointedContact) {
  // The sanitized build takes most of a minute for the whole log; run-tests
  // runs this against the optimised one.
  if (test::runsTheSanitizedBuild()) GTEST_SKIP() << "runs against the optimised build (RIDU2_BINARY)";
  test::TempDir dir;
  const fs::path data = dir / "data", log = dir / "BIG.ADI";
  createDataDirectory(data);
  test::writeGeneratedLog(log, kContacts);
  const std::string settingsBefore = test::readFile(data / "SETTINGS.DAT");

  {
    test::Ridu2Process import({"import", "--data", data.string(), "--kind", "1", "--yes", log.string()});
    while (import.running() && recordsWritten(data) < kContacts / 2)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    ASSERT_TRUE(import.running()) << "the import ended before it was half-way";
    import.kill(SIGKILL);
    ASSERT_EQ(import.wait(kImportTimeoutSeconds).status, 128 + SIGKILL);
  }

  // The next open finishes the checkpoint the kill may have cut short: then
  // the headers, the rows and the totals count the same contacts.
  EXPECT_EQ(test::readFile(data / "SETTINGS.DAT"), settingsBefore);  // saved only on the normal way out
  test::reopenLogDatabase(data);
  test::DataDirectoryCheck check = test::checkDataDirectory(data, {.uncountedRecords = true});
  EXPECT_TRUE(check.problems.empty()) << check.describe();
  const int64_t rows = static_cast<int64_t>(check.rows.size());
  EXPECT_GT(rows, 0);
  EXPECT_LT(rows, kContacts);
  EXPECT_EQ(rows % kCheckpointInterval, 0) << "rows are committed a checkpoint at a time";
  EXPECT_EQ(check.storedContacts(), rows);
  EXPECT_EQ(test::totalContacts(data), rows);

  // The rows are the log's first contacts in order, each on its record.
  const std::vector<Placement> where = placements(kContacts);
  for (int64_t i = 0; i < rows; ++i) {
    const IndexRow& row = check.rows[static_cast<size_t>(i)];
    const Placement& p = where[static_cast<size_t>(i)];
    ASSERT_EQ(row.alpha, fitWidth(AlphaKey(test::generatedCall(i)), 12)) << "row " << i;
    ASSERT_EQ(row.file, p.file) << "row " << i;
    ASSERT_EQ(row.record, p.number) << "row " << i;
  }
  // Every contact a header counts holds its contact of the log.
  const std::string logs[] = {test::readFile(data / "LOG001.DAT"), test::readFile(data / "LOG002.DAT")};
  for (int64_t i = 0; i < kContacts; ++i) {
    const Placement& p = where[static_cast<size_t>(i)];
    if (p.number > check.lastContacts[p.file]) continue;
    ASSERT_EQ(test::storedCall(logs[p.file - 1], p.number), test::generatedCall(i)) << "contact " << i;
  }

  // The next run takes over the directory (the dead process's lock does not
  // hold) and stores after what was kept.
  const int64_t totalKept = test::totalContacts(data);
  const fs::path more = dir / "MORE.ADI";
  constexpr int64_t kMore = 50, kFirstMore = 1000000;
  test::writeGeneratedLog(more, kMore, kFirstMore);
  test::CommandResult r = test::importToTheEnd(data, 1, more, kImportTimeoutSeconds);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, 19), "50 Records Imported");
  test::DataDirectoryCheck after = test::checkDataDirectory(data, {.uncountedRecords = true});
  EXPECT_TRUE(after.problems.empty()) << after.describe();
  ASSERT_EQ(static_cast<int64_t>(after.rows.size()), rows + kMore);
  EXPECT_EQ(rowsInLITable(data / "LOGINDEX.INX"), rows + kMore) << "every row is in LITable after a clean end";
  EXPECT_EQ(test::totalContacts(data), totalKept + kMore) << "the totals count on from the last checkpoint";
  for (int64_t i = 0; i < kMore; ++i) {
    const IndexRow& row = after.rows[static_cast<size_t>(rows + i)];
    EXPECT_EQ(row.alpha, fitWidth(AlphaKey(test::generatedCall(kFirstMore + i)), 12));
  }
}

}  // namespace
}  // namespace ridu2
