// What every reader of random-access records shares: each kind reached through
// `ridu2 import`, damaged and foreign bytes never crash a reader nor lose what
// was stored, and Escape stops the reading.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "suite/bytes.h"
#include "tests/reader_test_support.h"

namespace ridu2 {
namespace {

using test::KindFile;
using test::ReaderHarness;
using test::recordWithCall;

// A header record of `length` blanks holding the contact count at `countPos`, then `bytes`.
std::string counted(size_t length, size_t countPos, int32_t count, std::string bytes) {
  std::string header(length, ' ');
  putBytes(header, countPos, le32Bytes(count));
  return header + bytes;
}

// A file holding one contact of W1AW for each kind.
std::vector<KindFile> oneContactFiles() {
  return {
      {12, recordWithCall(107, 1)},
      {13, counted(128, 13, 1, recordWithCall(128, 1))},
      {16, "07-04-1995 1432 W1AW" + std::string(51, ' ')},
      {17, recordWithCall(57, 13)},
      {30, std::string(8 * 34, ' ') + recordWithCall(34, 8)},
      {33, recordWithCall(83, 19)},
      {34, recordWithCall(94, 1)},
      {35, recordWithCall(129, 1)},
      {38, std::string(68, ' ') + recordWithCall(68, 25)},
      {41, std::string(128, ' ') + recordWithCall(128, 1)},
      {44, counted(211, 1, 1, recordWithCall(211, 18))},
      {45, counted(256, 1, 1, recordWithCall(256, 18))},
      {46, recordWithCall(166, 1)},
  };
}

TEST(RandomRecordReaders, EachKindIsReachedThroughTheImportCommand) {
  test::expectEachKindImportsOneContact(oneContactFiles());
}

TEST(RandomRecordReaders, EveryContactIsNormalisedOnce) { test::expectEachContactNormalisedOnce(oneContactFiles()); }

TEST(RandomRecordReaders, DamagedAndForeignBytesNeverCrash) { test::expectDamagedInputsNeverCrash(oneContactFiles()); }

TEST(RandomRecordReaders, EscapeStopsTheReadingAndKeepsWhatWasStored) {
  ReaderHarness h;
  h.control.stopAtEscapeCheck = 2;
  h.import(46, recordWithCall(166, 1, "W1AA") + recordWithCall(166, 1, "W2AA") + recordWithCall(166, 1, "W3AA"));
  EXPECT_EQ(h.stored().size(), 2u);
  EXPECT_EQ(h.run.abortFlag, 1);
  EXPECT_EQ(h.control.progressStarts, 1);
}

}  // namespace
}  // namespace ridu2
