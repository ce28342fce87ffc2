// A data file's parse kept with its bytes: the same bytes give the kept
// result without a parse, any other bytes (of the same length too, written
// within the same tick of the clock) are parsed anew, and a file too large to
// keep or a parse that fails is never kept.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "control/import_choices.h"
#include "record/state_tables.h"
#include "suite/errors.h"
#include "suite/parsed_once.h"
#include "suite/settings.h"
#include "suite/suite.h"
#include "tests/test_support.h"

namespace ridu2 {
namespace {

TEST(ParsedOnce, ParsesOnlyBytesItHasNotKept) {
  test::TempDir dir;
  const auto file = dir / "DATA.DAT";
  ParsedOnce<std::string> cache;
  int parses = 0;
  auto parse = [&](InputFile& input, std::string& out) {
    ++parses;
    out = "parsed " + input.read(kMostParsedOnceBytes + 10).substr(0, 8);
    if (out == "parsed FAIL") throw std::runtime_error("bad file");
  };
  const std::string large(kMostParsedOnceBytes + 1, 'L');
  struct Step {
    std::string bytes;
    int parsesAfter;
    std::string result;
  } steps[] = {
      {"ABC", 1, "parsed ABC"},          // new
      {"ABC", 1, "parsed ABC"},          // kept
      {"ABD", 2, "parsed ABD"},          // same length, other bytes
      {"ABC", 3, "parsed ABC"},          // only the last content is kept
      {"", 4, "parsed "},                // empty
      {"", 4, "parsed "},                // kept
      {large, 5, "parsed LLLLLLLL"},     // too large to keep
      {large, 6, "parsed LLLLLLLL"},     // parsed again
      {"", 6, "parsed "},                // what was kept before it stays
      {"FAIL", 7, ""},                   // a failed parse
      {"FAIL", 8, ""},                   // is not kept
  };
  for (const Step& step : steps) {
    test::writeFile(file, step.bytes);
    std::string out = "stale";
    if (step.result.empty()) {
      EXPECT_THROW(cache.load(file, out, parse), std::runtime_error);
    } else {
      cache.load(file, out, parse);
      EXPECT_EQ(out, step.result) << step.bytes.substr(0, 8);
    }
    EXPECT_EQ(parses, step.parsesAfter) << step.bytes.substr(0, 8);
  }
}

// The loads of the settings, the state table and the import menu see every
// change of their file, one made at once after a load included.
TEST(ParsedOnce, EveryLoadSeesTheFileAsItIsNow) {
  test::TempDir dir;
  Suite suite;
  suite.dataDirectory = dir.path();
  for (const char* value : {"AAA", "BBB", "AAA"}) {
    SCOPED_TRACE(value);
    test::writeFile(dir / "SETTINGS.DAT", std::string("text.5 = \"") + value + "\"\n");
    Settings settings;
    settings.text[7] = "left over";
    LoadSettings(dir / "SETTINGS.DAT", settings);
    EXPECT_EQ(settings.text[5], value);
    EXPECT_EQ(settings.text[7], "");

    test::writeFile(dir / "NASTATES.DAT", std::string(value) + ",Name of " + value + "\r\n");
    StateTable states;
    loadStateTable(suite, states);
    ASSERT_EQ(states.count(), 1);
    EXPECT_EQ(states.codes[1], value);

    test::writeFile(dir / "IMPORT.DAT", std::string("\"") + value + "\",\"Source\",\"Choice\",\"F.LOG\"\r\n");
    ImportChoices choices;
    loadImportChoices(dir / "IMPORT.DAT", choices);
    ASSERT_EQ(choices.count(), 1);
    EXPECT_EQ(choices.at(1, ImportChoices::kLabel), value);
  }
  // A folder in the file's place holds no settings.
  Settings fromAFolder;
  fromAFolder.text[5] = "left over";
  LoadSettings(dir.path(), fromAFolder);
  EXPECT_EQ(fromAFolder.text[5], "");
  // A file too large to keep, and a bad line after good content, are read as they are.
  std::string large = "text.5 = \"LARGE\"\n";
  while (large.size() <= kMostParsedOnceBytes) large += "# remark\n";
  for (int twice = 0; twice < 2; ++twice) {
    test::writeFile(dir / "SETTINGS.DAT", large);
    Settings settings;
    LoadSettings(dir / "SETTINGS.DAT", settings);
    EXPECT_EQ(settings.text[5], "LARGE");
    test::writeFile(dir / "SETTINGS.DAT", "text.5 = \"AAA\"\nbad line\n");
    EXPECT_THROW(LoadSettings(dir / "SETTINGS.DAT", settings), RunTimeError);
  }
}

}  // namespace
}  // namespace ridu2
