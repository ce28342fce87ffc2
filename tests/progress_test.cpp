/*
 * Runs the record form, the progress box, the transfer confirmation, the Escape check and the
 * closing summary on a headless suite, then reads rows and cells of its screen back. Keys come
 * from a script string such as "{poll}{Esc}N", and h.keys.spent() tells whether the code under
 * test took them all. PromptFixture ties one suite, one RunState and one StatusLine together, so a
 * test can compare the result, the run's flags and the screen after a single call. Screen rows and
 * columns count from 1.
 */
#include "control/progress.h"

#include <gtest/gtest.h>

#include "control/error_report.h"
#include "control/prompts.h"
#include "record/run_state.h"
#include "suite/text.h"
#include "tests/control_test_support.h"
#include "tests/test_support.h"

namespace ridu2 {
namespace {

TEST(RecordForm, LabelsEndAtColumn32WithTheColonAt33) {
  test::HeadlessSuite h;
  // Label i lands on row i + 6, so label 1 is on row 7 and label 14 on row 20. The width equal to
  // i lets row 8 prove that the blanked part follows the field's own width.
  for (int i = 1; i <= 14; ++i) {
    h.suite.fieldLabels[static_cast<size_t>(i)] = "Label" + std::to_string(i);
    h.suite.fieldWidths[static_cast<size_t>(i)] = i;
  }
  h.suite.fieldLabels[1] = "Call";
  // The # marks show which cells the form overwrites: on row 21 only columns 35 to 74 are blanked.
  h.suite.screen.printAt(21, 1, std::string(80, '#'));
  h.suite.screen.printAt(8, 1, std::string(80, '#'));
  drawRecordForm(h.suite);

  EXPECT_EQ(h.at(7, 29, 5), "Call:");
  EXPECT_EQ(h.at(7, 28, 1), " ");
  EXPECT_EQ(h.at(8, 27, 11), "Label2:    ");  // width 2 + 2 blanks from column 34
  EXPECT_EQ(h.at(8, 38, 1), "#");
  EXPECT_EQ(h.at(20, 26, 8), "Label14:");
  EXPECT_EQ(h.at(21, 34, 42), "#" + std::string(40, ' ') + "#");
  EXPECT_EQ(h.suite.screen.cell(7, 33).foreground, 15);  // box colours
  EXPECT_EQ(h.suite.screen.cell(7, 33).background, 1);
}

TEST(ProgressBox, CountIsGroupedInThirteenPositionsAtRow15Column4) {
  test::HeadlessSuite h;
  startProgressBox(h.suite, 0);
  EXPECT_EQ(h.at(15, 4, 13), std::string(12, ' ') + "0");
  EXPECT_NE(h.suite.screen.text().find("TRANSFERRED"), std::string::npos);
  showProgressCount(h.suite, 1234567);
  EXPECT_EQ(h.at(15, 4, 13), "    1,234,567");
  // The largest 32-bit int takes exactly 13 characters with its commas, so it fills the field with
  // no blank to spare.
  showProgressCount(h.suite, 2147483647);
  EXPECT_EQ(h.at(15, 4, 13), "2,147,483,647");
}

struct PromptFixture {
  // Members are built in declaration order, and status takes h.suite and run.statusLineFlag, so h
  // and run must stay declared above it.
  explicit PromptFixture(const std::string& script) : h(script), status(h.suite, run.statusLineFlag) {}
  test::HeadlessSuite h;
  RunState run;
  StatusLine status;
};

TEST(Confirmation, YesShowsTheTransferLine) {
  PromptFixture f("y");
  f.run.cancelFlag = 1;
  EXPECT_TRUE(confirmTransfer(f.h.suite, f.status, f.run));
  EXPECT_EQ(f.run.cancelFlag, 0);
  EXPECT_TRUE(f.h.wasShown("Is everything OK?  [Y or N]"));
  EXPECT_EQ(trim(f.h.row(22)), "Transferring, Press <ESCAPE> to Interrupt");
}

TEST(Confirmation, NoLeavesTransferAbortedAndTheCancelFlag) {
  // The x is no answer, so the question goes on waiting and the N decides.
  PromptFixture f("xN");
  EXPECT_FALSE(confirmTransfer(f.h.suite, f.status, f.run));
  EXPECT_EQ(f.run.cancelFlag, 1);
  EXPECT_EQ(f.h.row(22), centredStatusText("Transfer Aborted"));
  EXPECT_EQ(f.run.statusLineFlag, 1);
}

TEST(EscapeCheck, OnlyEscapeAnsweredNStops) {
  struct Case {
    const char* script;
    bool stops;
    bool spent;
  } cases[] = {
      {"", false, true},
      {"{poll}x", false, true},           // any other key is dropped
      {"{poll}{Esc}N", true, true},       // Escape, then "N" at the question
      {"{poll}{Esc}Y", false, true},
      {"{Esc}", false, false},            // not waiting for a poll
  };
  for (const Case& c : cases) {
    PromptFixture f(c.script);
    EXPECT_EQ(escapeCheck(f.h.suite, f.run), c.stops) << c.script;
    EXPECT_EQ(f.run.abortFlag, c.stops ? 1 : 0) << c.script;
    EXPECT_EQ(f.h.keys.spent(), c.spent) << c.script;
  }
}

// The count is shown once the checkpoint has stored what it counts.
TEST(Summary, CheckpointsThenShowsTheCountWaitsAndBlanksRows21To24) {
  test::TempDir dir;
  PromptFixture f("x");
  f.h.suite.text(89) = dir.path().string() + "/";
  ErrorReport report(f.h.suite);
  ASSERT_TRUE(report.open());
  f.run.recordsImported = 1;
  // Marks row 23, so that the blank rows checked at the end prove real clearing.
  f.h.suite.screen.printAt(23, 1, std::string(80, '#'));
  std::string row22, row24;
  int checkpoints = 0;
  // The callback copies rows 22 and 24 while the summary is still running, because both are
  // blanked again before showSummary returns.
  showSummary(f.h.suite, f.run, report, [&] {
    ++checkpoints;
    row22 = f.h.row(22);
    row24 = f.h.row(24);
    EXPECT_FALSE(f.h.keys.spent());  // before the key wait
  });
  EXPECT_EQ(checkpoints, 1);
  EXPECT_EQ(trim(row22), "");
  EXPECT_EQ(trim(row24), "");
  EXPECT_TRUE(f.h.keys.spent());
  for (int r = 21; r <= 24; ++r) EXPECT_EQ(f.h.at(r, 1, 79), std::string(79, ' ')) << r;
  EXPECT_FALSE(report.isOpen());
}

}  // namespace
}  // namespace ridu2
