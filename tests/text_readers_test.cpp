// What the readers of text listings share: each kind reached through
// `ridu2 import`, damaged or foreign bytes never crash a reader nor lose what
// it stored, a DOS end-of-file character ends the text, and real logs of other programs read as the wrong format end
// cleanly too. (The Q5RRX reader asks for two files and is tested on its own.)
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "suite/text.h"
#include "tests/reader_test_support.h"

namespace ridu2 {
namespace {

namespace fs = std::filesystem;

using test::KindFile;

std::string blanks(size_t n) { return std::string(n, ' '); }

// One contact with the call W1AW in each format, the columns counted out.
std::vector<KindFile> oneContactFiles() {
  std::string heading;
  for (int i = 1; i <= 12; ++i) heading += "SUPER LOG HEADING LINE\r\n";
  return {
      {2, fitWidth("W1AW", 12) + fitWidth("07/04/95", 12) + "23:05\r\n"},
      {3, "07/04/95 1432" + blanks(5) + fitWidth("20", 5) + fitWidth("W1AW", 15) + "599\r\n"},
      {7, "07/04/95" + fitWidth("  20", 4) + fitWidth("CW", 5) + "14:32" + blanks(2) + fitWidth("W1AW", 12) +
              "599 599 OH\r\n"},
      {24, " 20CW  06-Jan-96 14:32" + blanks(7) + fitWidth("W1AW", 12) + "  599  579\r\n"},
      {29, test::textFile({"CONTACT #: 1   DATE: 07/04/95   CALL SIGN: W1AW", "BEGIN TIME:  1432", "FREQUENCY: 14.025",
                           "", "", "COMMENT #1: FB", ""}),
       true},
      {31, blanks(10) + "01/06/96" + blanks(2) + " 10CW " + blanks(2) + "1432" + blanks(2) + "W1AW\r\n"},
      {39, heading + "23" + fitWidth("W1AW", 12) + "0407951432  599579\r\n"},
      {52, "07/04/95 1432" + blanks(6) + fitWidth("W1AW", 12) + " 14.025 CW\r\n"},
  };
}

TEST(TextReaders, EachKindIsReachedThroughTheImportCommand) {
  test::expectEachKindImportsOneContact(oneContactFiles());
}

TEST(TextReaders, EveryContactIsNormalisedOnce) {
  std::vector<KindFile> files = oneContactFiles();
  files.push_back({1, "<CALL:4>W1AW<QSO_DATE:8>19950704<TIME_ON:4>1432<QTH:6>Berlin<EOR>\r\n"});
  test::expectEachContactNormalisedOnce(files);
}

TEST(TextReaders, DamagedAndForeignBytesNeverCrash) { test::expectDamagedInputsNeverCrash(oneContactFiles()); }

// Text files written under MS-DOS end at character 26; what follows it is not
// part of the log. Before, it became a rejected contact or a cut-short one.
TEST(TextReaders, AnEndOfFileCharacterEndsTheText) {
  std::vector<KindFile> files = oneContactFiles();
  files.push_back({1, "<CALL:4>W1AW<QSO_DATE:8>19950704<TIME_ON:4>1432<EOR>\r\n"});
  for (const KindFile& f : files)
    for (const std::string tail : {"\x1a", "\x1a\x1a", "\x1aW2AW        07/04/95    23:05\r\n"}) {
      test::ReaderHarness h;
      ASSERT_NO_THROW(h.import(f.kind, f.bytes + tail)) << "kind " << f.kind;
      EXPECT_EQ(h.run.recordsImported, 1) << "kind " << f.kind;
      EXPECT_EQ(h.run.recordsRejected, 0) << "kind " << f.kind;
    }
}

// The shared corpus holds logs of other programs; read as these formats they
// give rejected contacts or nothing, never an error.
TEST(TextReaders, RealLogsOfOtherFormatsEndCleanly) {
  std::error_code ec;
  if (!fs::is_directory(test::corpusDir(), ec)) GTEST_SKIP() << "no corpus at " << test::corpusDir();
  std::vector<fs::path> logs;
  for (const auto& folder : fs::directory_iterator(test::corpusDir()))
    if (folder.is_directory())
      for (const auto& entry : fs::directory_iterator(folder.path()))
        if (entry.is_regular_file() && entry.file_size() <= 200 * 1024) logs.push_back(entry.path());
  ASSERT_FALSE(logs.empty());
  for (const KindFile& f : oneContactFiles()) {
    test::ReaderHarness h;
    for (const fs::path& log : logs) {
      EXPECT_NO_THROW(h.importFile(f.kind, log)) << "kind " << f.kind << ", " << log.filename();
      EXPECT_EQ(h.run.recordsRead, h.run.recordsImported + h.run.recordsRejected) << "kind " << f.kind;
    }
    EXPECT_EQ(h.stored().size(), static_cast<size_t>(h.run.recordsImported)) << "kind " << f.kind;
  }
}

}  // namespace
}  // namespace ridu2
