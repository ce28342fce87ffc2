// Log-file selection by callsign and the log files kept open for the run.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "suite/bytes.h"
#include "suite/errors.h"
#include "suite/fault_points.h"
#include "suite/files.h"
#include "suite/logfiles.h"
#include "suite/numbers.h"
#include "suite/text.h"
#include "suite/side_thread.h"
#include "suite/write_back.h"
#include "tests/test_support.h"

namespace ridu2 {
namespace {

// A log header: kind text, last contact number, second header number.
std::string logHeader(const std::string& kind, int32_t last, int32_t second) {
  std::string header(kLogRecordLength, ' ');
  putBytes(header, 1, fitWidth(kind, 12));
  putBytes(header, 13, le32Bytes(last));
  putBytes(header, 21, le32Bytes(second));
  return header;
}

TEST(SelectLogFile, TheUsBlocksGoToLogTwo) {
  struct Case {
    const char* call;
    int code;
  } cases[] = {
      {"K9QQX", 2}, {"N1ABC", 2}, {"W1AW", 2},  {"AA1A", 2},  {"AL7X", 2}, {"k9qqx", 2},
      {" W1AW", 2}, {"KH6QQX", 2}, {"AM1X", 1}, {"A", 1},     {"A4XX", 1}, {"VE3ABC", 1},
      {"9A1A", 1},  {"", 1},       {"/K9QQX", 1}, {"JA1XYZ", 1},
  };
  for (const auto& c : cases) EXPECT_EQ(SelectLogFile(c.call), c.code) << c.call;
}

TEST(LogFileName, ThreeDigitCode) {
  EXPECT_EQ(logFileName(1), "LOG001.DAT");
  EXPECT_EQ(logFileName(2), "LOG002.DAT");
  EXPECT_EQ(logFileName(255), "LOG255.DAT");
}

// Records in pieces written as one: more pieces than one system call takes,
// of one to three records each, land one after the other from the first
// record; a piece that is not whole records writes nothing; and the pieces
// are one write where writes are counted and made to fail.
TEST(RandomFile, RecordsInPiecesAreWrittenAsOneWrite) {
  test::TempDir dir;
  RandomFile file(dir / "RECORDS.DAT", 4);
  file.write(1, "head");
  std::vector<std::string> pieces;
  std::string expected = "head";
  for (int n = 0; n < 150; ++n) {
    std::string piece;
    for (int r = 0; r <= n % 3; ++r) piece += "r" + std::string(1, static_cast<char>('A' + n % 26)) + zeroPadded(r, 2);
    expected += piece;
    pieces.push_back(std::move(piece));
  }
  const std::vector<std::string_view> views(pieces.begin(), pieces.end());
  planFault({0, FaultAction::fail, 5, kFaultFileWrite});
  file.writeRecords(2, views);
  EXPECT_EQ(faultCallsCounted(), 1);
  clearFault();
  EXPECT_EQ(test::readFile(dir / "RECORDS.DAT"), expected);

  const std::vector<std::string_view> cut = {"abcd", "efg"};
  try {
    file.writeRecords(2, cut);
    ADD_FAILURE() << "a piece of part of a record was written";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), kBadRecordNumber);
  }
  EXPECT_EQ(test::readFile(dir / "RECORDS.DAT"), expected);

  failWriteAfter(1);
  EXPECT_THROW(file.writeRecords(1, views), RunTimeError);
  failWriteAfter(0);
  EXPECT_EQ(test::readFile(dir / "RECORDS.DAT"), expected);
}

// Starting the disk writes of records is only a hint: ranges started as they
// are written (following ones joined, one past the end, an empty one) leave
// the file as written, are neither a write nor a sync where those are counted
// and made to fail, and what is still waiting when the write-back ends is
// left to the sync.
TEST(WriteBack, StartedRangesLeaveTheFileAsWrittenAndAreNoCountedCall) {
  test::TempDir dir;
  RandomFile file(dir / "RECORDS.DAT", 4), other(dir / "OTHER.DAT", 2);
  std::string expected;
  {
    WriteBack writeBack;
    planFault({0, FaultAction::fail, 5, kFaultFileWrite | kFaultFileSync});
    for (int n = 1; n <= 300; ++n) {
      const std::string record = "r" + zeroPadded(n % 1000, 3);
      file.writeRecords(n, record);
      expected += record;
      writeBack.start(file, n, 1);
      if (n % 7 == 0) writeBack.start(other, n, 3);  // past the end of an empty file
      if (n % 11 == 0) writeBack.start(file, n, 0);
    }
    EXPECT_EQ(faultCallsCounted(), 300);
    clearFault();
  }
  file.sync();
  EXPECT_EQ(test::readFile(dir / "RECORDS.DAT"), expected);
  EXPECT_EQ(other.byteSize(), 0u);
}

// A task on the side thread runs while the caller goes on; waiting gives its
// failure back once (the next task starts clean), and the thread ends only
// after the task it runs.
TEST(SideThread, RunsEachTaskBesideTheCallerAndGivesItsFailureBackAtTheWait) {
  std::vector<int> done;
  {
    SideThread side;
    for (int task = 1; task <= 50; ++task) {
      side.start([&done, task] {
        if (task % 10 == 0) throw RunTimeError(kDiskFull, "task " + std::to_string(task));
        done.push_back(task);
      });
      std::exception_ptr failure = side.wait();
      EXPECT_EQ(failure != nullptr, task % 10 == 0) << task;
      if (failure) {
        EXPECT_THROW(std::rethrow_exception(failure), RunTimeError);
      }
    }
    EXPECT_EQ(side.wait(), nullptr) << "a failure is given back once";
    side.start([&done] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      done.push_back(0);
    });
  }
  ASSERT_EQ(done.size(), 46u);
  EXPECT_EQ(done.back(), 0) << "the last task ended before the thread";
  EXPECT_EQ(done[9], 11);
}

// Whether a task is still running is known without waiting for it.
TEST(SideThread, TellsATaskUnderWayFromOneEnded) {
  SideThread side;
  EXPECT_FALSE(side.busy());
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  side.start([released] { released.wait(); });
  EXPECT_TRUE(side.busy());
  release.set_value();
  EXPECT_EQ(side.wait(), nullptr);
  EXPECT_FALSE(side.busy());
}

TEST(LogFiles, OpensOnFirstUseKeepsOpenAndKeepsTheHeaderAsWritten) {
  test::TempDir dir;
  test::writeFile(dir / "LOG002.DAT", logHeader("US", 5, 77) + std::string(6 * kLogRecordLength, ' '));
  test::writeFile(dir / "log001.dat", logHeader("DX", 0, 0));
  LogFiles logs(dir.path());

  OpenedLog us = logs.open(2);
  EXPECT_EQ(us.kind, "US");
  EXPECT_EQ(us.lastContact, 5);
  EXPECT_EQ(us.secondNumber, 77);
  ASSERT_NE(us.file, nullptr);
  EXPECT_EQ(us.file->recordLength(), kLogRecordLength);

  logs.setLastContact(2, 6, 77);
  OpenedLog again = logs.open(2);
  EXPECT_EQ(again.file, us.file);
  EXPECT_EQ(again.lastContact, 6);
  EXPECT_EQ(again.kind, "US");
  EXPECT_EQ(test::readFile(dir / "LOG002.DAT").substr(0, kLogRecordLength), logHeader("US", 5, 77));
  logs.writeHeaders();
  EXPECT_EQ(test::readFile(dir / "LOG002.DAT").substr(0, kLogRecordLength), logHeader("US", 6, 77));

  OpenedLog dx = logs.open(1);  // found without regard to case
  EXPECT_EQ(dx.kind, "DX");
  EXPECT_NE(dx.file, us.file);
  logs.syncAll();

  logs.closeAll();
  EXPECT_EQ(logs.open(2).lastContact, 6);
}

TEST(LogFiles, AnEmptyOrZeroHeaderIsANewLog) {
  test::TempDir dir;
  test::writeFile(dir / "LOG001.DAT", "");
  test::writeFile(dir / "LOG002.DAT", std::string(kLogRecordLength, '\0'));
  LogFiles logs(dir.path());
  for (int code : {1, 2}) {
    OpenedLog log = logs.open(code);
    EXPECT_EQ(log.kind, "") << code;
    EXPECT_EQ(log.lastContact, 0) << code;
    EXPECT_EQ(log.secondNumber, 0) << code;
  }
}

// The damage the import and `dump` refuse alike, each named with its file.
TEST(LogFiles, ADamagedLogFileIsRefusedNamingWhatIsWrong) {
  const std::string header = logHeader("DX", 3, 0), record(kLogRecordLength, ' ');
  struct Case {
    uint64_t size;
    int32_t lastContact;
    const char* why;  // empty: not damaged
  } cases[] = {
      {0, 0, ""},  // a new log
      {kLogRecordLength, 0, ""},
      {4 * kLogRecordLength, 3, ""},
      {4 * kLogRecordLength + 100, 3, ""},  // a record a crash cut short, past the count
      {104 * kLogRecordLength, 3, ""},      // records a crash left past the count
      {2, 0, "it holds no header record"},
      {1000, 3000, "its header counts 3000 contacts, the file holds records for 6"},
      {kLogRecordLength, 1 << 30, "its header counts 1073741824 contacts, the file holds records for 0"},
      {kLogRecordLength, -5, "its header names contact -5"},
      {kLongestLogFile + 1, 3, "it has 274877906945 bytes, more than any log file (at most 274877906944)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(logFileDamage(c.size, c.lastContact), c.why) << c.size << " bytes, " << c.lastContact;
  }
  try {
    refuseDamagedLogFile("/data/LOG001.DAT", 1000, 3000);
    FAIL() << "no error";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(std::string(error.what()),
              "/data/LOG001.DAT is damaged: its header counts 3000 contacts, the file holds records for 6");
  }
}

TEST(LogFiles, AMissingLogFileIsARunTimeErrorNamingIt) {
  test::TempDir dir;
  LogFiles logs(dir.path());
  try {
    logs.open(2);
    FAIL() << "opened a missing log file";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), kFileNotFound);
    EXPECT_NE(std::string(error.what()).find("LOG002.DAT"), std::string::npos) << error.what();
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "LOG002.DAT"));
}

TEST(LogFiles, AHeaderWhoseNextContactWouldHitTheHeaderIsRefused) {
  test::TempDir dir;
  test::writeFile(dir / "LOG001.DAT", logHeader("DX", -1, 0));
  test::writeFile(dir / "LOG002.DAT", logHeader("US", 2147483647, 0));
  LogFiles logs(dir.path());
  for (int code : {1, 2}) {
    try {
      logs.open(code);
      FAIL() << "accepted the header of log " << code;
    } catch (const RunTimeError& error) {
      // Neither file holds the records its header counts.
      EXPECT_EQ(error.number(), kInputPastEnd) << error.what();
    }
  }
  EXPECT_EQ(test::readFile(dir / "LOG001.DAT"), logHeader("DX", -1, 0));
}

}  // namespace
}  // namespace ridu2
