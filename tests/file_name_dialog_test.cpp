/*
 * Checks how a typed name becomes the source file of an import, first through the lookup alone and
 * then through the whole dialog. The lookup runs against real files in a temporary directory and
 * answers with the path as it is on disk, or an empty path. The dialog tests hand a script of keys
 * to a headless suite, let the dialog run to its end, and then read the result from the run state
 * and the screen text.
 */
#include "control/file_name_dialog.h"

#include <gtest/gtest.h>

#include "control/import_choices.h"
#include "record/run_state.h"
#include "suite/text.h"
#include "tests/control_test_support.h"
#include "tests/test_support.h"

namespace ridu2 {
namespace {

namespace fs = std::filesystem;

// The ADIF row has index 1, the number DialogFixture puts into sourceKind; its last cell is the
// default file name that the dialog shows.
ImportChoices adifChoices(const std::string& defaultFile) {
  ImportChoices choices;
  choices.table[0][0] = " 1";
  choices.table[1] = {"", "ADIF", "ADIF", "Interchange format", defaultFile};
  return choices;
}

TEST(OpenableSourceFile, FindsTheFileAsTypedInCapitalsOrWithoutRegardToCase) {
  test::TempDir dir;
  fs::create_directory(dir / "logs");
  test::writeFile(dir / "logs" / "field day.adi", "x");
  test::writeFile(dir / "UPPER.ADI", "x");
  // A directory that carries a file's name must not be taken for one, whether typed exactly or in
  // other case.
  fs::create_directory(dir / "folder.adi");
  const std::string base = dir.path().string() + "/";
  struct Case {
    std::string typed;
    fs::path expected;
  } cases[] = {
      {base + "logs/field day.adi  ", dir / "logs" / "field day.adi"},
      {base + "logs/FIELD DAY.ADI", dir / "logs" / "field day.adi"},
      {base + "upper.adi", dir / "UPPER.ADI"},
      {base + "missing.adi", {}},
      {base + "folder.adi", {}},
      {base + "FOLDER.ADI", {}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(openableSourceFile(c.typed), c.expected) << c.typed;
}

// Holds the suite, choices and run state together, so a test can still look at them after
// runDialog() has returned.
struct DialogFixture {
  explicit DialogFixture(const std::string& script, const std::string& defaultFile = "")
      : h(script), choices(adifChoices(defaultFile)) {
    run.sourceKind = 1;
  }
  bool runDialog() { return fileNameDialog(h.suite, choices, run); }
  test::HeadlessSuite h;
  ImportChoices choices;
  RunState run;
};

TEST(FileNameDialog, SmallLettersAndTrailingBlanksFindTheFile) {
  test::TempDir dir;
  test::writeFile(dir / "log.adi", "x");
  DialogFixture f(dir.path().string() + "/log.adi   {Enter}", "MYLOG.ADI");
  EXPECT_TRUE(f.runDialog());
  EXPECT_EQ(f.run.sourceFile, (dir / "log.adi").string());
  EXPECT_EQ(f.run.cancelFlag, 0);
  EXPECT_EQ(f.h.suite.text(80), "Import ADIF Log");
  EXPECT_TRUE(f.h.wasShown("MYLOG.ADI"));
  EXPECT_TRUE(f.h.wasShown("Enter ADIF file name"));
}

TEST(FileNameDialog, MissingFileIsReportedAndAskedAgain) {
  test::TempDir dir;
  test::writeFile(dir / "real.adi", "x");
  const std::string base = dir.path().string() + "/";
  // The lone {Enter} in the middle closes the message box about the missing file; without it the
  // second name would be typed at the box and not at the dialog.
  DialogFixture f(base + "gone.adi{Enter}" + "{Enter}" + base + "real.adi{Enter}");
  EXPECT_TRUE(f.runDialog());
  EXPECT_EQ(f.run.sourceFile, (dir / "real.adi").string());
  // The message box wraps the long name.
  EXPECT_TRUE(f.h.wasShown("File Named " + toUpper(base) + "GONE.ADI"));
  EXPECT_TRUE(f.h.wasShown("Found"));
}

TEST(FileNameDialog, CancelOrAnEmptyNameLeavesWithoutAFile) {
  // Three blanks count as an empty name, so Enter on them must end just as Esc does: false, the
  // cancel flag set and no source file.
  for (const std::string& script : {std::string("{Esc}"), std::string("   {Enter}")}) {
    DialogFixture f(script);
    EXPECT_FALSE(f.runDialog()) << script;
    EXPECT_EQ(f.run.cancelFlag, 1) << script;
    EXPECT_EQ(f.run.sourceFile, "") << script;
  }
}

}  // namespace
}  // namespace ridu2
