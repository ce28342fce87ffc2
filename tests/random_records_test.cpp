// Record n of a random-access source, and the end of the file.
#include "readers/random_records.h"

#include <gtest/gtest.h>

#include <string>

#include "suite/errors.h"
#include "tests/test_support.h"

namespace ridu2 {
namespace {

TEST(RandomRecords, RecordsByNumberAndTheEndOfTheFile) {
  test::TempDir dir;
  test::writeFile(dir / "r.dat", "AAAAAAAAAABBBBBBBBBBCCCCCCCCCCDDDD");
  RandomRecords records(dir / "r.dat", 10);
  EXPECT_EQ(records.count(), 4);
  std::string r;
  ASSERT_TRUE(records.read(2, r));
  EXPECT_EQ(r, "BBBBBBBBBB");
  ASSERT_TRUE(records.read(1, r));
  EXPECT_EQ(r, "AAAAAAAAAA");
  // The last record is cut short by the end of the file.
  ASSERT_TRUE(records.read(4, r));
  EXPECT_EQ(r, std::string("DDDD") + std::string(6, '\0'));
  EXPECT_FALSE(records.read(5, r));
  EXPECT_TRUE(r.empty());
  EXPECT_FALSE(records.read(0, r));
  EXPECT_FALSE(records.read(-1, r));
}

TEST(RandomRecords, ALastRecordCutShortCanBeReadAsTheFileHoldsIt) {
  test::TempDir dir;
  test::writeFile(dir / "r.dat", "AAAAAAAAAABBBB");
  RandomRecords records(dir / "r.dat", 10);
  std::string r;
  ASSERT_TRUE(records.readPresent(1, r));
  EXPECT_EQ(r, "AAAAAAAAAA");
  ASSERT_TRUE(records.readPresent(2, r));
  EXPECT_EQ(r, "BBBB");
  EXPECT_FALSE(records.readPresent(3, r));
  EXPECT_TRUE(r.empty());
}

// Record n of 100 bytes holds its number in its first bytes, the rest its last digit.
std::string numberedRecord(int n) {
  std::string record = std::to_string(n) + ":";
  record.resize(100, static_cast<char>('0' + n % 10));
  return record;
}

TEST(RandomRecords, RecordsOfAFileOfManyWindowsReadTheSameInAnyOrder) {
  test::TempDir dir;
  const int count = 2000;  // 200,000 bytes: records lie on both sides of several window edges
  std::string file;
  for (int n = 1; n <= count; ++n) file += numberedRecord(n);
  file.resize(file.size() - 40);  // the last record cut short
  test::writeFile(dir / "r.dat", file);
  RandomRecords records(dir / "r.dat", 100);
  ASSERT_EQ(records.count(), count);
  std::string r;
  for (int n : {1, 655, 656, 1311, 1310, 2, 1999, 1000, 999, 1}) {
    ASSERT_TRUE(records.read(n, r)) << n;
    EXPECT_EQ(r, numberedRecord(n)) << n;
  }
  for (int n = 1; n < count; ++n) {
    ASSERT_TRUE(records.read(n, r));
    ASSERT_EQ(r, numberedRecord(n)) << n;
  }
  ASSERT_TRUE(records.read(count, r));
  EXPECT_EQ(r, numberedRecord(count).substr(0, 60) + std::string(40, '\0'));
  ASSERT_TRUE(records.readPresent(count, r));
  EXPECT_EQ(r, numberedRecord(count).substr(0, 60));
  EXPECT_FALSE(records.read(count + 1, r));
}

TEST(RandomRecords, EmptyFileHasNoRecords) {
  test::TempDir dir;
  test::writeFile(dir / "r.dat", "");
  RandomRecords records(dir / "r.dat", 107);
  EXPECT_EQ(records.count(), 0);
  std::string r;
  EXPECT_FALSE(records.read(1, r));
}

TEST(RandomRecords, MissingFileIsARunTimeError) {
  test::TempDir dir;
  EXPECT_THROW(RandomRecords(dir / "none.dat", 10), RunTimeError);
}

}  // namespace
}  // namespace ridu2
