/*
 * Drives ScreenControl without a real screen: a script supplies the keys, and the tests read the
 * result from the RunState flags, a screen row or the error report. ControlFixture wires suite,
 * run state, report and control together, so a call on the control is visible in the fixture's
 * other members. Key order matters, since successive prompts take their keys from the same script.
 */
#include "control/screen_control.h"

#include <gtest/gtest.h>

#include "record/transfer_record.h"
#include "suite/text.h"
#include "tests/control_test_support.h"
#include "tests/test_support.h"

namespace ridu2 {
namespace {

// Members are built in declaration order, and report and control are constructed from h and run,
// so those two have to stay above them.
struct ControlFixture {
  explicit ControlFixture(const std::string& script) : h(script), report(h.suite), control(h.suite, run, report) {
    h.suite.text(89) = dir.path().string() + "/";
  }
  test::TempDir dir;
  test::HeadlessSuite h;
  RunState run;
  ErrorReport report;
  ScreenControl control;
};

TEST(ScreenControl, StatusLineSetsTheRunsFlag) {
  ControlFixture f("");
  f.control.showStatus("Invalid Callsign <1X>");
  EXPECT_EQ(f.run.statusLineFlag, 1);
  EXPECT_EQ(trim(f.h.row(22)), "Invalid Callsign <1X>");
  f.control.showStatus("");
  EXPECT_EQ(f.run.statusLineFlag, 0);
}

TEST(ScreenControl, ConfirmationHookRunsRightBeforeTheAnswerIsRead) {
  ControlFixture f("n");  // a reader's answer still in the script
  // The script still holds "n". The hook puts Y in front of it, so the confirmation succeeds and
  // the "n" is left over, which is why spent() is false below.
  f.control.beforeConfirmation([&] { f.h.keys.pushFront("Y"); });
  EXPECT_TRUE(f.control.confirmTransfer());
  EXPECT_FALSE(f.h.keys.spent());
  EXPECT_EQ(f.run.cancelFlag, 0);
}

TEST(ScreenControl, LineEditorSetsTheCancelFlagOnEscape) {
  ControlFixture f("7{Enter}{Esc}");
  LineEntry entry{"Hours", "", 2, "0123456789", false, ""};
  // Starts at 1 so that the accepted entry has to clear the flag, not merely leave it alone.
  f.run.cancelFlag = 1;
  EXPECT_TRUE(f.control.lineEditor(entry));
  EXPECT_EQ(entry.value, "7");
  EXPECT_EQ(f.run.cancelFlag, 0);
  EXPECT_FALSE(f.control.lineEditor(entry));
  EXPECT_EQ(f.run.cancelFlag, 1);
}

TEST(ScreenControl, RejectedContactsAreListed) {
  ControlFixture f("");
  ASSERT_TRUE(f.report.open());
  TransferRecord r;
  r[kCall] = "NOTACALL";
  f.control.reportRejected(r);
  f.control.reportRejected(r);
  f.report.finish();
  std::string text = test::readFile(f.dir / "_TXERROR.RPT");
  // The first and last positions differ only if the call occurs at least twice; with one
  // occurrence, or none, they are equal.
  EXPECT_NE(text.find("NOTACALL"), text.rfind("NOTACALL"));
}

TEST(ScreenControl, EscapeCheckAndYesNo) {
  ControlFixture f("{poll}{Esc}Nn");
  EXPECT_TRUE(f.control.escapeCheck());
  EXPECT_EQ(f.run.abortFlag, 1);
  EXPECT_FALSE(f.control.yesNo("Shift the times", 22));
}

}  // namespace
}  // namespace ridu2
