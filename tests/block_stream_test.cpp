// Block streams: where the data begin after the header mark, records cut across
// 128-byte blocks, the end-of-file character and the check once per block; and
// the table-file layout built on them.
#include "readers/block_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "readers/table_file.h"
#include "tests/test_support.h"

namespace ridu2 {
namespace {

using test::TempDir;

// `text` at `pos` (from 0) of a block of 128 bytes of `filler`.
std::string block(const std::string& text = {}, size_t pos = 0, char filler = 'h') {
  std::string b(128, filler);
  b.replace(pos, text.size(), text);
  return b.substr(0, 128);
}

// Records "R01...", "R02..." of `length` bytes.
std::string records(int count, size_t length) {
  std::string out;
  for (int i = 1; i <= count; ++i) {
    std::string r = "R" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    r.resize(length, static_cast<char>('a' + i % 26));
    out += r;
  }
  return out;
}

struct StreamRun {
  std::vector<std::string> records;
  bool found = false;
  int checks = 0;
  uint64_t leftOver = 0;
};

StreamRun readAll(const std::string& bytes, StreamLayout layout, int stopAtCheck = 0) {
  TempDir dir;
  test::writeFile(dir / "s.dat", bytes);
  StreamRun run;
  BlockStream stream(dir / "s.dat", layout, [&] { return ++run.checks != stopAtCheck; });
  std::string_view record;
  while (stream.next(record)) run.records.emplace_back(record);
  run.found = stream.foundStart();
  run.leftOver = stream.bytesLeftOver();
  return run;
}

StreamLayout layout(DataStart start, size_t length) {
  StreamLayout l;
  l.start = start;
  l.recordLength = length;
  return l;
}

TEST(BlockStream, DataBeginThreeBytesAfterTheFirstCarriageReturnFromBlockTwo) {
  // A CR in block 1 is never seen; the header ends in block 3.
  std::string file = block("head\r\n", 10) + block() + block("\r\nX", 100);
  std::string data = records(5, 50);
  file.resize(file.size() - 25);  // block 3 ends after the CR, the LF and one byte
  file += data;
  StreamRun run = readAll(file, layout(DataStart::afterCarriageReturn(), 50));
  ASSERT_EQ(run.records.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(run.records[i], data.substr(i * 50, 50)) << i;
  EXPECT_TRUE(run.found);
}

TEST(BlockStream, RecordsRunAcrossBlockBoundaries) {
  std::string data = records(9, 117);  // 1053 bytes over nine blocks
  StreamRun run = readAll(block() + block("\r\n ", 125) + data, layout(DataStart::afterCarriageReturn(), 117));
  ASSERT_EQ(run.records.size(), 9u);
  EXPECT_EQ(run.records[3], data.substr(3 * 117, 117));
  EXPECT_EQ(run.records[8], data.substr(8 * 117, 117));
}

TEST(BlockStream, AStartPastTheEndOfItsBlockSkipsIntoTheNextBlock) {
  // CR at the last byte of block 2: LF and the skipped byte lie in block 3.
  std::string data = records(2, 40);
  StreamRun run = readAll(block() + block("\r", 127) + "\nX" + data, layout(DataStart::afterCarriageReturn(), 40));
  ASSERT_EQ(run.records.size(), 2u);
  EXPECT_EQ(run.records[0], data.substr(0, 40));
}

TEST(BlockStream, FilesWithoutDataGiveNoRecords) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"zero bytes", ""},
      {"block 1 only, with a CR", block("\r\n", 5)},
      {"no CR after block 1", block("\r\n", 5) + block() + block() + std::string(60, 'x')},
  };
  for (const Case& c : cases) {
    StreamRun run = readAll(c.bytes, layout(DataStart::afterCarriageReturn(), 10));
    EXPECT_TRUE(run.records.empty()) << c.what;
    EXPECT_FALSE(run.found) << c.what;
    EXPECT_EQ(run.checks, 0) << c.what;
  }
}

TEST(BlockStream, EndOfFileCharacterEndsTheData) {
  struct Case {
    const char* what;
    std::string data;  // after the header
    size_t length;
    size_t expected;
  };
  std::string junkAfterTheMark = records(3, 50) + "\x1a";
  junkAfterTheMark.resize(128 * 5, 'Z');
  junkAfterTheMark += records(4, 50);
  std::string paddedBlocks = records(5, 20);
  paddedBlocks.resize(128 * 2, '\x1a');
  const Case cases[] = {
      {"in the leftover, more blocks following", junkAfterTheMark, 50, 3},
      {"last blocks filled with it", paddedBlocks, 20, 5},
  };
  for (const Case& c : cases) {
    StreamRun run = readAll(block() + block("\r\n ", 125) + c.data, layout(DataStart::afterCarriageReturn(), c.length));
    EXPECT_EQ(run.records.size(), c.expected) << c.what;
  }
}

TEST(BlockStream, EndOfFileCharacterInsideAWholeRecordDoesNotEndTheData) {
  std::string data = records(3, 50);
  data[60] = '\x1a';
  StreamRun run = readAll(block() + block("\r\n ", 125) + data, layout(DataStart::afterCarriageReturn(), 50));
  ASSERT_EQ(run.records.size(), 3u);
  EXPECT_EQ(run.records[1][10], '\x1a');
}

TEST(BlockStream, EndOfFileCharacterCanBeIgnored) {
  std::string data = records(2, 50) + "\x1a" + std::string(40, ' ') + records(1, 50);
  StreamLayout l = layout(DataStart::atByte(0), 50);
  l.endAtEofCharacter = false;
  EXPECT_EQ(readAll(data, l).records.size(), 3u);
}

TEST(BlockStream, PartRecordAtTheEndIsDropped) {
  std::string data = records(2, 50) + "partial";
  StreamRun run = readAll(block() + block("\r\n ", 125) + data, layout(DataStart::afterCarriageReturn(), 50));
  EXPECT_EQ(run.records.size(), 2u);
}

// What a record length that does not divide the data leaves after the last
// whole record: how a variant of another record length is told apart.
TEST(BlockStream, TheBytesAfterTheLastWholeRecordAreCounted) {
  struct Case {
    const char* what;
    std::string data;
    bool endAtEofCharacter;
    size_t records;
    uint64_t leftOver;
  };
  const Case cases[] = {
      {"whole records to the end of the file", records(3, 50), true, 3, 0},
      {"whole records, then the end-of-file character", records(3, 50) + "\x1a", true, 3, 0},
      {"a part record at the end of the file", records(2, 50) + "partial", true, 2, 7},
      {"a part record before the end-of-file character", records(2, 50) + "partial\x1a" + records(1, 50), true, 2, 7},
      {"records of 60 bytes read as 50", records(3, 60), true, 3, 30},
      {"the end-of-file character read as data", records(2, 50) + "\x1a" + "abc", false, 2, 4},
  };
  for (const Case& c : cases) {
    StreamLayout l = layout(DataStart::atByte(0), 50);
    l.endAtEofCharacter = c.endAtEofCharacter;
    StreamRun run = readAll(c.data, l);
    EXPECT_EQ(run.records.size(), c.records) << c.what;
    EXPECT_EQ(run.leftOver, c.leftOver) << c.what;
  }
}

TEST(BlockStream, MarksAreFoundWithinOneBlockOnly) {
  // CR, blank split over blocks 2 and 3 is not a mark; the one in block 4 is.
  std::string data = records(2, 30);
  std::string file = block() + block("\r", 127) + block(" ", 0) + block("\r ", 126) + data;
  StreamRun run = readAll(file, layout(DataStart::afterMark("\r ", 2), 30));
  ASSERT_EQ(run.records.size(), 2u);
  EXPECT_EQ(run.records[0], data.substr(0, 30));
}

TEST(BlockStream, ASpanningMarkIsFoundAcrossTwoBlocks) {
  struct Case {
    const char* what;
    std::string header;  // blocks 1 onwards up to the first record
  };
  const std::string mark("\r\0 ", 3);
  const Case cases[] = {
      {"CR, zero byte | blank", block() + block(mark.substr(0, 2), 126)},
      {"CR | zero byte, blank", block() + block("\r", 127) + std::string("\0", 1)},
      {"within one block", block() + block() + block(mark.substr(0, 2), 40).substr(0, 42)},
      {"after a CR that is no mark", block() + block("\r\n", 10).substr(0, 126) + mark.substr(0, 2)},
  };
  const std::string data = records(2, 30);
  for (const Case& c : cases) {
    // The data begin at the blank of the mark.
    StreamRun run = readAll(c.header + " " + data.substr(1), layout(DataStart::afterSpanningMark(mark, 2), 30));
    ASSERT_EQ(run.records.size(), 2u) << c.what;
    EXPECT_EQ(run.records[0], " " + data.substr(1, 29)) << c.what;
    EXPECT_EQ(run.records[1], data.substr(30, 30)) << c.what;
  }
}

TEST(BlockStream, DataCanBeginAtTheBlankOfTheMark) {
  // CR, zero byte, blank: the first record begins at that blank.
  std::string file = block() + block(std::string("\r\0", 2) + " REC1", 20);
  file.resize(128 + 22);
  file += " REC1" + std::string(5, '.') + " REC2" + std::string(5, '.');
  StreamRun run = readAll(file, layout(DataStart::afterMark(std::string("\r\0 ", 3), 2), 10));
  ASSERT_EQ(run.records.size(), 2u);
  EXPECT_EQ(run.records[0], " REC1.....");
}

TEST(BlockStream, DataCanBeginAtTheFirstBlankAtOrAfterTheCarriageReturn) {
  struct Case {
    const char* what;
    std::string header;  // blocks 1 onwards up to the first record
  };
  const Case cases[] = {
      {"blank in the same block", block() + block("\r\nxx", 10).substr(0, 14)},
      {"CR among the last two bytes of its block", block() + block("\r\n", 126) + "xyz"},
      {"no blank for two blocks", block() + block("\r", 127) + std::string(128, 'n') + "nn"},
  };
  for (const Case& c : cases) {
    std::string data = " REC1....." " REC2.....";
    StreamRun run = readAll(c.header + data, layout(DataStart::firstBlankAfterCarriageReturn(), 10));
    ASSERT_EQ(run.records.size(), 2u) << c.what;
    EXPECT_EQ(run.records[1], " REC2.....") << c.what;
  }
}

TEST(BlockStream, SecondBlockHoldingTheMarkCanBeTheOneUsed) {
  std::string data = records(2, 91);
  DataStart start = DataStart::afterCarriageReturn(2);
  start.markedBlocksPassed = 1;
  std::string file = block() + block("title\r\n") + block() + block("fields\r\n", 100);
  file.resize(file.size() - 20);  // data from the second byte after that CR
  file += data;
  StreamRun run = readAll(file, layout(start, 91));
  ASSERT_EQ(run.records.size(), 2u);
  EXPECT_EQ(run.records[0], data.substr(0, 91));
}

TEST(BlockStream, DataCanBeginAtAFixedByte) {
  std::string data = records(3, 255);
  std::string file = block() + block();
  file.resize(253);
  StreamRun run = readAll(file + data, layout(DataStart::atByte(253), 255));
  ASSERT_EQ(run.records.size(), 3u);
  EXPECT_EQ(run.records[2], data.substr(510, 255));
}

TEST(BlockStream, OtherBlockSizes) {
  StreamLayout l = layout(DataStart::afterCarriageReturn(1), 37);
  l.blockSize = 199;
  std::string file = std::string(199, 'h') + std::string(198, 'h') + "\r" + records(6, 37);
  StreamRun run = readAll(file, l);
  EXPECT_EQ(run.records.size(), 6u);
}

TEST(BlockStream, CheckRunsOnceBeforeEachFurtherBlockAndCanStop) {
  std::string data = records(10, 64);  // five blocks of data after the header block
  std::string file = block() + block("\r\n ", 125) + data;
  StreamRun all = readAll(file, layout(DataStart::afterCarriageReturn(), 64));
  EXPECT_EQ(all.records.size(), 10u);
  EXPECT_EQ(all.checks, 6);  // before each of the five blocks, and once at the end

  StreamRun stopped = readAll(file, layout(DataStart::afterCarriageReturn(), 64), 3);
  EXPECT_EQ(stopped.records.size(), 4u);
  EXPECT_EQ(stopped.checks, 3);
}

TEST(TableFile, RecordsBeginAtTheFirstBlankAfterTheHeaderAndEndAtCharacter26) {
  const size_t length = 225;
  std::string recordA = " Q1ABC" + std::string(length - 6, 'a');
  std::string recordB = " Q2DEF" + std::string(length - 6, 'b');
  std::string file = block("\r\n", 3) + block("LOGIC table header\r\n", 90);
  file.resize(128 + 110);
  file += recordA + recordB + "\x1a";
  file.resize(file.size() + 300, '\0');  // junk after the end mark
  file += recordA;
  StreamRun run = readAll(file, tableFileLayout(length));
  ASSERT_EQ(run.records.size(), 2u);
  EXPECT_EQ(run.records[0], recordA);
  EXPECT_EQ(run.records[1], recordB);
}

}  // namespace
}  // namespace ridu2
