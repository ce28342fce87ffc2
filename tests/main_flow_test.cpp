/*
 * Runs the whole import program without a real screen, from a fresh data directory through the
 * operator's keys to the name of the next program. The fixture lays out the directory, turns a key
 * script into one run and keeps that run's screen and program for the checks. Runs of one fixture
 * share its data directory, so a later run meets what an earlier one stored, and a setting has to
 * be changed before the run that is to read it. Tests of failures copy the files before the run
 * and compare them afterwards.
 */
#include "control/main_flow.h"

#include <gtest/gtest.h>

#include "control/data_lock.h"
#include "control/import_choices.h"
#include "control/progress.h"
#include "record/run_state.h"
#include "suite/errors.h"
#include "suite/files.h"
#include "suite/index_table.h"
#include "suite/settings.h"
#include "suite/text.h"
#include "tests/control_test_support.h"
#include "tests/test_support.h"
#include "tools/setup.h"

namespace ridu2 {
namespace {

namespace fs = std::filesystem;

// Counts one row for each contact stored. A table that cannot be read gives -1, so it is not
// mistaken for an empty one, which gives 0.
int indexRows(const fs::path& file) {
  try {
    return static_cast<int>(IndexedTable::readRows(file).size());
  } catch (const RunTimeError&) {
    return -1;
  }
}

// Two contacts the ADIF reader stores and one whose callsign the check rejects.
const std::string kAdifLog =
    "Test log<EOH>\n"
    "<CALL:4>W1AW<QSO_DATE:8>20240105<TIME_ON:4>1200<BAND:3>20m<FREQ:6>14.025<MODE:2>CW<EOR>\n"
    "<CALL:3>123<QSO_DATE:8>20240105<TIME_ON:4>1201<BAND:3>20m<MODE:2>CW<EOR>\n"
    "<CALL:5>DL1AB<QSO_DATE:8>20240105<TIME_ON:4>1202<BAND:3>40m<MODE:3>SSB<EOR>\n";

// A fresh data directory whose import menu offers ADIF first (no default file
// name, so a typed name stands alone in the field) and then `more` entries.
struct ProgramFixture {
  // The place of an entry in IMPORT.DAT becomes its source kind: ADIF is 1 and the first entry of
  // `more` is 2. `more` has to end with a line break, because END follows it directly.
  explicit ProgramFixture(const std::string& more = "") {
    createDataDirectory(data);
    test::writeFile(data / "IMPORT.DAT", "\"ADIF\",\"ADIF\",\"ADIF file\",\"\"\n" + more + "END\n");
    test::writeFile(dir / "log.adi", kAdifLog);
  }
  // Reads the file anew at each call, so it shows what a run saved and not what the program holds
  // in memory.
  Settings savedSettings() const {
    Settings s;
    LoadSettings(data / "SETTINGS.DAT", s);
    return s;
  }
  // Loads all settings first and writes them all back, so the other entries keep their values. An
  // entry outside the table throws at at().
  void changeSettings(int entry, const std::string& value) {
    Settings s = savedSettings();
    s.text.at(static_cast<size_t>(entry)) = value;
    SaveSettings(data / "SETTINGS.DAT", s);
  }
  // Runs the whole program with `script` as the operator's keys.
  RunOutcome run(const std::string& script) {
    // Each run gets a new suite and a new program, as if started again; only the data directory
    // carries over. `h` and `program` therefore always describe the latest run.
    h = std::make_unique<test::HeadlessSuite>(script);
    h->suite.dataDirectory = data;
    program = std::make_unique<ImportProgram>(h->suite);
    return program->run();
  }
  // The first Enter takes the first menu entry, ADIF, and the second accepts the typed path.
  // Whatever question comes next is left for the caller to answer.
  std::string typedLog() const { return "{Enter}" + (dir / "log.adi").string() + "{Enter}"; }

  // The order matters: `data` is built from `dir`, and `program`, which is built on the suite in
  // `h`, is destroyed before it.
  test::TempDir dir;
  fs::path data = dir / "data";
  std::unique_ptr<test::HeadlessSuite> h;
  std::unique_ptr<ImportProgram> program;
};

TEST(MainFlow, ImportsAnAdifLogFromMenuToSummary) {
  ProgramFixture f;
  // The Y answers "Is everything OK?", the last question before the transfer.
  RunOutcome outcome = f.run(f.typedLog() + "Y");
  EXPECT_EQ(outcome.exitStatus, 0) << outcome.error;
  EXPECT_EQ(outcome.nextProgram, "VORE");
  const RunState& run = f.program->runState();
  EXPECT_EQ(run.sourceKind, 1);
  EXPECT_EQ(run.sourceFile, (f.dir / "log.adi").string());
  EXPECT_EQ(run.recordsImported, 2);
  EXPECT_EQ(run.recordsRejected, 1);
  EXPECT_TRUE(f.h->wasShown("Is everything OK?  [Y or N]"));
  EXPECT_TRUE(f.h->wasShown("2 Records Imported"));
  EXPECT_TRUE(f.h->wasShown("<Press any key to return to Program Menu>"));
  EXPECT_EQ(f.h->suite.text(80), "Import ADIF Log");

  // The folder and the file name are joined as they stand, so text setting 89 has to end with a
  // separator.
  EXPECT_EQ(f.program->reportPath(), fs::path(f.savedSettings().text[89] + "_TXERROR.RPT"));
  std::string report = test::readFile(f.program->reportPath());
  EXPECT_NE(report.find(" TRANSFER ERROR REPORT"), std::string::npos);
  EXPECT_NE(report.find(" 123 "), std::string::npos);
}

// The count box shows what the summary reports stored, also for a run that
// ends before its first checkpoint of a hundred contacts.
TEST(MainFlow, CountBoxAtTheSummaryShowsTheContactsStored) {
  ProgramFixture f;
  f.run(f.typedLog() + "Y");
  ASSERT_TRUE(f.h->wasShown("2 Records Imported"));
  // The number stands at the right of a box 13 columns wide: twelve blanks and the 2.
  EXPECT_EQ(f.h->at(kCountRow, kCountColumn, 13), std::string(12, ' ') + "2");
}

// The summary names what was left out and where it is listed.
TEST(MainFlow, SummaryNamesTheRejectedAndTheirReport) {
  ProgramFixture f;
  f.run(f.typedLog() + "Y");
  EXPECT_TRUE(f.h->wasShown("2 Records Imported, 1 Rejected"));
  // A long path keeps its end on the 80 columns.
  EXPECT_TRUE(f.h->wasShown(tail("Rejected contacts are listed in " + f.program->reportPath().string(), 79)));
}

// The second import of the same file: the history says when, and No is the
// answer unless the operator picks Yes.
TEST(MainFlow, AFileImportedBeforeIsImportedAgainOnlyWhenTheOperatorSaysSo) {
  ProgramFixture f;
  ASSERT_EQ(f.run(f.typedLog() + "Y").exitStatus, 0);
  // Two rows, as the rejected callsign 123 gets none.
  ASSERT_EQ(indexRows(f.data / "LOGINDEX.INX"), 2);

  // The script needs no Y at the end, since No leaves before the confirmation is asked.
  RunOutcome outcome = f.run(f.typedLog() + "{Enter}");  // Enter takes the preselected No
  EXPECT_EQ(outcome.exitStatus, 0) << outcome.error;
  EXPECT_TRUE(f.h->wasShown("was imported on"));
  EXPECT_TRUE(f.h->wasShown("Imported Before"));
  EXPECT_EQ(f.program->runState().recordsImported, 0);
  EXPECT_EQ(indexRows(f.data / "LOGINDEX.INX"), 2);

  // Down moves from No to Yes, and the Y then answers the usual confirmation.
  outcome = f.run(f.typedLog() + "{Down}{Enter}Y");
  EXPECT_EQ(outcome.exitStatus, 0) << outcome.error;
  EXPECT_EQ(f.program->runState().recordsImported, 2);
  // 2 + 2 rows: without the duplicate setting the same contacts are stored a second time.
  EXPECT_EQ(indexRows(f.data / "LOGINDEX.INX"), 4);
}

// Text setting 191 "SKIP" turns the duplicate check on for the terminal program.
TEST(MainFlow, TheDuplicateSettingSkipsWhatTheLogHolds) {
  ProgramFixture f;
  ASSERT_EQ(f.run(f.typedLog() + "Y").exitStatus, 0);
  // Set only after the first run, which has to fill the log that the second is compared with.
  f.changeSettings(191, "SKIP");
  RunOutcome outcome = f.run(f.typedLog() + "{Down}{Enter}Y");
  EXPECT_EQ(outcome.exitStatus, 0) << outcome.error;
  EXPECT_EQ(f.program->runState().recordsImported, 0);
  // The two contacts already in the log are skipped, while 123 is again counted as rejected and
  // not as a duplicate.
  EXPECT_EQ(f.program->runState().duplicatesSkipped, 2);
  EXPECT_TRUE(f.h->wasShown("0 Records Imported, 1 Rejected, 2 Duplicates skipped"));
  EXPECT_TRUE(f.h->wasShown(tail("Duplicates are listed in " + f.program->duplicateReportPath().string(), 79)));
  EXPECT_NE(test::readFile(f.program->duplicateReportPath()).find("DL1AB"), std::string::npos);
  EXPECT_EQ(indexRows(f.data / "LOGINDEX.INX"), 2);
}

TEST(MainFlow, DecliningTheConfirmationImportsNothing) {
  ProgramFixture f;
  // No is an ordinary end: the exit status is 0 and the summary still appears, with nothing
  // counted.
  RunOutcome outcome = f.run(f.typedLog() + "N");
  EXPECT_EQ(outcome.exitStatus, 0);
  EXPECT_EQ(f.program->runState().recordsImported, 0);
  EXPECT_TRUE(f.h->wasShown("0 Records Imported"));
}

TEST(MainFlow, WaysOutBeforeTheTransferLeaveForTheNextProgram) {
  struct Case {
    const char* name;
    std::string script;
  } cases[] = {
      {"menu cancelled", "{Esc}"},
      {"file-name dialog cancelled", "{Enter}{Esc}"},
      {"empty file name", "{Enter}{Enter}"},
  };
  // Each script gets one step further than the one before. The last leaves the name empty because
  // the ADIF entry offers no default name.
  for (const Case& c : cases) {
    ProgramFixture f;
    RunOutcome outcome = f.run(c.script);
    EXPECT_EQ(outcome.exitStatus, 0) << c.name;
    EXPECT_EQ(outcome.nextProgram, "VORE") << c.name;
    // No error report exists yet, for none of these ways out reaches the transfer.
    EXPECT_FALSE(fs::exists(f.data / "_TXERROR.RPT")) << c.name;
    EXPECT_FALSE(f.h->wasShown("Records Imported")) << c.name;
  }
}

TEST(MainFlow, EmptyImportMenuLeavesWithoutAReport) {
  ProgramFixture f;
  // Replaces the fixture's menu with a remark and the end line, so there is no entry for Enter to
  // take and the source kind stays 0.
  test::writeFile(f.data / "IMPORT.DAT", "REM nothing offered\nEND\n");
  RunOutcome outcome = f.run("{Enter}");
  EXPECT_EQ(outcome.nextProgram, "VORE");
  EXPECT_EQ(f.program->runState().sourceKind, 0);
  EXPECT_EQ(f.program->choices().count(), 0);
  EXPECT_FALSE(fs::exists(f.data / "_TXERROR.RPT"));
}

TEST(MainFlow, KindWithoutAReaderGoesToTheSummaryWithNothingImported) {
  std::string more;
  // Adds entries 2 to 60 after ADIF. The second field of an entry is what the title shows, hence
  // "Import Kind 60 Log" and not K60.
  for (int k = 2; k <= 60; ++k) more += "\"K" + std::to_string(k) + "\",\"Kind " + std::to_string(k) + "\",\"d\",\"\"\n";
  ProgramFixture f(more);
  std::string script;
  // 59 steps down lead from entry 1 to entry 60.
  for (int k = 1; k < 60; ++k) script += "{Down}";
  RunOutcome outcome = f.run(script + "{Enter}" + (f.dir / "log.adi").string() + "{Enter}");
  EXPECT_EQ(outcome.exitStatus, 0) << outcome.error;
  EXPECT_EQ(f.program->runState().sourceKind, 60);
  EXPECT_EQ(f.h->suite.text(80), "Import Kind 60 Log");
  EXPECT_TRUE(f.h->wasShown("0 Records Imported"));
  // Unlike the ways out before the transfer, this run does leave a report behind, although it
  // imported nothing.
  EXPECT_TRUE(fs::exists(f.program->reportPath()));
}

TEST(MainFlow, NextProgramFromTextSetting137) {
  ProgramFixture f;
  f.changeSettings(137, "LOGBOOK");
  f.changeSettings(41, "OTHER");
  RunOutcome outcome = f.run("{Esc}");
  EXPECT_EQ(outcome.nextProgram, "LOGBOOK");
  Settings saved = f.savedSettings();
  // The name is used for one run only: setting 137 is emptied as it is handed over, and setting 41
  // gets this program's own name in place of OTHER. Both are saved even though the menu was
  // cancelled.
  EXPECT_EQ(saved.text[137], "");
  EXPECT_EQ(saved.text[41], "RIDU2");
}

TEST(MainFlow, NextProgramsNameIsHandedOverWithoutControlBytes) {
  ProgramFixture f;
  // The literal is split because a hex escape takes in all hex digits that follow: without the
  // break, the 2 of "2J" would become part of \x9b.
  f.changeSettings(137, "NEXT\x1b]0;title\x07\x9b" "2J");
  RunOutcome outcome = f.run("{Esc}");
  EXPECT_EQ(outcome.nextProgram, "NEXT\\x1B]0;title\\x07\\x9B2J");
  EXPECT_EQ(f.savedSettings().text[137], "");
}

TEST(MainFlow, ReportFolderThatIsGoneIsShownAndEndsInTheTrap) {
  ProgramFixture f;
  // The empty last part gives the path its closing separator. The folder itself is never created.
  const std::string moved = (f.dir / "moved" / "").string();
  f.changeSettings(89, moved);
  const std::string logBefore = test::readFile(f.data / "LOG001.DAT") + test::readFile(f.data / "LOG002.DAT");
  RunOutcome outcome = f.run(f.typedLog() + "Y");
  EXPECT_EQ(outcome.exitStatus, 1);
  EXPECT_EQ(outcome.nextProgram, "ZEDADIZ");
  EXPECT_NE(outcome.error.find("the report folder " + moved), std::string::npos) << outcome.error;
  EXPECT_EQ(f.h->suite.text(38), " 75");
  EXPECT_TRUE(f.h->wasShown("is gone: set it anew when the data directory was moved"));
  EXPECT_FALSE(f.h->wasShown("Is everything OK?"));
  // The run ends before the confirmation, so both log files and the index have to be just as they
  // were.
  EXPECT_EQ(test::readFile(f.data / "LOG001.DAT") + test::readFile(f.data / "LOG002.DAT"), logBefore);
  EXPECT_EQ(indexRows(f.data / "LOGINDEX.INX"), 0);
}

// A missing file of the log database is no import of nothing: the trap shows
// it, naming the file, and nothing is written.
TEST(MainFlow, AMissingFileOfTheLogDatabaseIsARunTimeErrorNamingIt) {
  for (const char* missing : {"LOGINDEX.INX", "LOGM.DAT", "LOGP.INX", "DXCC.INX", "LOG002.DAT"}) {
    SCOPED_TRACE(missing);
    ProgramFixture f;
    fs::remove(f.data / missing);
    const std::string settingsBefore = test::readFile(f.data / "SETTINGS.DAT");
    const std::string logBefore = test::readFile(f.data / "LOG001.DAT");
    // No keys are needed: the missing file ends the run before the menu waits for one.
    RunOutcome outcome = f.run("");
    EXPECT_EQ(outcome.exitStatus, 1);
    EXPECT_EQ(outcome.nextProgram, "ZEDADIZ");
    // Position 0 means that the message begins with this text; the path of the file is looked for
    // separately.
    EXPECT_EQ(outcome.error.find("File not found: "), 0u) << outcome.error;
    EXPECT_NE(outcome.error.find((f.data / missing).string()), std::string::npos) << outcome.error;
    EXPECT_TRUE(f.h->wasShown(missing));
    EXPECT_EQ(test::readFile(f.data / "SETTINGS.DAT"), settingsBefore);
    EXPECT_EQ(test::readFile(f.data / "LOG001.DAT"), logBefore);
    // The failed opening must not leave an empty file in place of the missing one.
    EXPECT_FALSE(fs::exists(f.data / missing));
  }
}

TEST(MainFlow, IndexTableThatCannotBeOpenedIsTheEngineMessage) {
  ProgramFixture f;
  // Setting 90 is put in front of the trap program's name, which makes it "/suite/ZEDADIZ" below.
  f.changeSettings(90, "/suite/");
  const std::string settingsBefore = test::readFile(f.data / "SETTINGS.DAT");
  // 4096 times the letter x lacks the header of an SQLite file, so the table is there but cannot
  // be opened.
  test::writeFile(f.data / "LOGINDEX.INX", std::string(4096, 'x'));
  RunOutcome outcome = f.run("");
  EXPECT_EQ(outcome.exitStatus, 1);
  EXPECT_EQ(outcome.nextProgram, "/suite/ZEDADIZ");
  EXPECT_EQ(outcome.error.find(std::string(kIndexEngineMessage) + ": "), 0u) << outcome.error;
  EXPECT_NE(outcome.error.find((f.data / "LOGINDEX.INX").string() + " (file is not a database)"), std::string::npos)
      << outcome.error;
  EXPECT_TRUE(f.h->wasShown("Must load PROISAMD TSR before starting this program"));
  EXPECT_EQ(test::readFile(f.data / "SETTINGS.DAT"), settingsBefore);  // nothing saved
}

TEST(MainFlow, RunTimeErrorGoesToTheTrapAndKeepsWhatWasStored) {
  // A disk that fills up in the checkpoint of both stored contacts, after its
  // commit: found by letting the n-th write fail for growing n.
  for (long n = 1; n <= 80; ++n) {
    ProgramFixture f;
    const std::string settingsBefore = test::readFile(f.data / "SETTINGS.DAT");
    // Armed only after the fixture has written its files, so n counts the writes of the run alone.
    failWriteAfter(n);
    RunOutcome outcome = f.run(f.typedLog() + "Y");
    // Switched off before anything else is written, or the set-up of the next fixture could fail
    // instead of a run.
    failWriteAfter(0);
    if (outcome.exitStatus == 0) break;  // no write left to fail
    // The write failed before both contacts were counted, which is too early for this test; the
    // next n fails later.
    if (f.program->runState().recordsImported != 2) continue;

    EXPECT_EQ(outcome.nextProgram, "ZEDADIZ");
    EXPECT_EQ(f.h->suite.text(38), " 61");
    EXPECT_NE(outcome.error.find("Disk full"), std::string::npos) << outcome.error;
    EXPECT_EQ(test::readFile(f.data / "SETTINGS.DAT"), settingsBefore);  // nothing saved
    // A write before the commit of the checkpoint loses the contact whole; one
    // after it keeps it, its record written before the commit.
    if (indexRows(f.data / "LOGINDEX.INX") == 0) continue;
    // Both rows are there, so the commit took place before the failure. The records have to be in
    // the log files too: W1AW, a US callsign, in log 2 and DL1AB in log 1.
    EXPECT_EQ(indexRows(f.data / "LOGINDEX.INX"), 2);
    EXPECT_NE(test::readFile(f.data / "LOG002.DAT").find("W1AW"), std::string::npos);
    EXPECT_NE(test::readFile(f.data / "LOG001.DAT").find("DL1AB"), std::string::npos);
    return;
  }
  // Reached when a run got through without a failure, or after 80 tries, before the case looked
  // for was found. Without this the test would pass having checked nothing.
  ADD_FAILURE() << "no run ended in the trap after one committed contact";
}

}  // namespace
}  // namespace ridu2
