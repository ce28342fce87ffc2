// What every reader of random-access records shares: each kind reached through
// `ridu2 import`, damaged and foreign bytes never crash a reader nor lose what
// was stored, and Escape stops the reading.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "suite/bytes.h"
#include "tests/reader_test_support.h"

namespace ridu2 {
namespace {

using test::ReaderHarness;

// A record of `length` blanks with `call` at position `pos`.
std::string withCall(size_t length, size_t pos, const std::string& call = "W1AW") {
  std::string r(length, ' ');
  putBytes(r, pos, call);
  return r;
}

std::string counted(size_t length, size_t countPos, int32_t count, std::string bytes) {
  std::string header(length, ' ');
  putBytes(header, countPos, le32Bytes(count));
  return header + bytes;
}

struct KindFile {
  int kind;
  std::string bytes;  // a file holding one contact of W1AW
};

std::vector<KindFile> oneContactFiles() {
  return {
      {12, withCall(107, 1)},
      {13, counted(128, 13, 1, withCall(128, 1))},
      {16, "07-04-1995 1432 W1AW" + std::string(51, ' ')},
      {17, withCall(57, 13)},
      {30, std::string(8 * 34, ' ') + withCall(34, 8)},
      {33, withCall(83, 19)},
      {34, withCall(94, 1)},
      {35, withCall(129, 1)},
      {38, std::string(68, ' ') + withCall(68, 25)},
      {41, std::string(128, ' ') + withCall(128, 1)},
      {44, counted(211, 1, 1, withCall(211, 18))},
      {45, counted(256, 1, 1, withCall(256, 18))},
      {46, withCall(166, 1)},
  };
}

TEST(RandomRecordReaders, EachKindIsReachedThroughTheImportCommand) {
  test::TempDir dir;
  const std::filesystem::path data = dir / "data";
  createDataDirectory(data);
  for (const KindFile& f : oneContactFiles()) {
    const std::filesystem::path file = dir / ("KIND" + std::to_string(f.kind) + ".DAT");
    test::writeFile(file, f.bytes);
    test::CommandResult r = test::runRidu2("import --data '" + data.string() + "' --kind " + std::to_string(f.kind) +
                                           " --yes '" + file.string() + "'");
    EXPECT_EQ(r.status, 0) << f.kind << r.err;
    EXPECT_EQ(r.out.substr(0, 19), "1 Records Imported\n") << "kind " << f.kind << ": " << r.out;
  }
}

// Damaged copies of the fixtures and foreign bytes: the reader ends normally,
// and what it stored stays stored.
TEST(RandomRecordReaders, DamagedAndForeignBytesNeverCrash) {
  std::mt19937 random(1995);
  std::string allBytes;
  for (int i = 0; i < 4096; ++i) allBytes.push_back(static_cast<char>(i % 256));
  for (const KindFile& f : oneContactFiles()) {
    ReaderHarness h;
    std::vector<std::string> inputs = {"", std::string(1, 'A'), std::string(65536, 'A'), allBytes};
    for (int copy = 0; copy < 6; ++copy) {
      std::string damaged = f.bytes + f.bytes + f.bytes;
      for (int flip = 0; flip < 8; ++flip)
        damaged[random() % damaged.size()] = static_cast<char>(random() % 256);
      damaged.resize(damaged.size() - random() % f.bytes.size());  // and cut short somewhere
      inputs.push_back(damaged);
    }
    for (size_t size : {1u, 33u, 1000u, 5000u}) {
      std::string noise(size, ' ');
      for (char& c : noise) c = static_cast<char>(random() % 256);
      inputs.push_back(noise);
    }
    int32_t storedBefore = 0;
    for (const std::string& input : inputs) {
      EXPECT_NO_THROW(h.import(f.kind, input)) << "kind " << f.kind << ", " << input.size() << " bytes";
      EXPECT_GE(h.run.recordsImported, storedBefore) << "kind " << f.kind;
      storedBefore = h.run.recordsImported;
    }
    EXPECT_EQ(h.stored().size(), static_cast<size_t>(h.run.recordsImported)) << "kind " << f.kind;
  }
}

TEST(RandomRecordReaders, EscapeStopsTheReadingAndKeepsWhatWasStored) {
  ReaderHarness h;
  h.control.stopAtEscapeCheck = 2;
  h.import(46, withCall(166, 1, "W1AA") + withCall(166, 1, "W2AA") + withCall(166, 1, "W3AA"));
  EXPECT_EQ(h.stored().size(), 2u);
  EXPECT_EQ(h.run.abortFlag, 1);
  EXPECT_EQ(h.control.progressStarts, 1);
}

}  // namespace
}  // namespace ridu2
