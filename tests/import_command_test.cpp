/*
 * Runs the ridu2 program as a user would and judges it by its exit status, its two output streams
 * and the files it leaves in the data directory. Most tests start from a fixture with a new data
 * directory and a small ADIF log, then call the import command, some several times over, since the
 * history, the duplicate check and the lock depend on what came before. The lock tests also take
 * the lock inside the test process or a child of it. The last tests work the interactive program
 * through tmux and are skipped where tmux cannot run.
 */
#include "tools/import_command.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

#include "control/data_lock.h"
#include "control/error_report.h"
#include "control/import_choices.h"
#include "suite/files.h"
#include "suite/errors.h"
#include "tests/data_directory_support.h"
#include "tests/generated_logs.h"
#include "tests/reader_test_support.h"
#include "tests/test_support.h"
#include "tests/tmux_support.h"
#include "tools/setup.h"

namespace ridu2 {
namespace {

namespace fs = std::filesystem;

// Three contacts, of which XX is rejected as a call, so an import of this log stores 2 and lists
// 1. The counts in the tests below rest on that, and the duplicate test also on the times, bands
// and modes.
const std::string kAdifLog =
    "<ADIF_VER:5>3.1.4<EOH>\n"
    "<call:4>W1AW<qso_date:8>20240105<time_on:4>1200<band:3>20m<mode:2>CW<eor>\n"
    "<call:2>XX<qso_date:8>20240105<time_on:4>1201<band:3>20m<mode:2>CW<eor>\n"
    "<call:5>DL1AB<qso_date:8>20240105<time_on:4>1202<band:3>40m<mode:3>SSB<eor>\n";

// A new data directory and a log beside it, not inside it, so comparing the directory before and
// after a run sees only what the program wrote. The blank in the log's name tests that names with
// blanks get through.
struct CommandFixture {
  CommandFixture() {
    createDataDirectory(data);
    test::writeFile(dir / "field day.adi", kAdifLog);
  }
  // The quotes keep a path with blanks one argument of the shell. The options stay unquoted, so
  // one string can carry several.
  test::CommandResult import(const std::string& options, const std::string& file) {
    return test::runRidu2("import --data '" + data.string() + "' " + options + " '" + file + "'");
  }
  std::string log() const { return (dir / "field day.adi").string(); }
  test::TempDir dir;
  // Must stay declared after dir: members are initialised in the order of their declaration, and
  // this one is made from dir.
  fs::path data = dir / "data";
};

TEST(ImportCommand, ImportsThroughTheWholeChain) {
  CommandFixture f;
  test::CommandResult r = f.import("--kind 1 --yes", f.log());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "2 Records Imported\n1 Rejected, listed in " + (f.data / "_TXERROR.RPT").string() + "\n");
  // The rejected contact has to be found in the report by its call, not merely counted.
  EXPECT_NE(test::readFile(f.data / "_TXERROR.RPT").find("XX"), std::string::npos);

  // Without --yes the confirmation is answered N.
  r = f.import("--kind 1 --again", f.log());
  ASSERT_EQ(r.status, 0) << r.err;
  // Declining is no error: the status is 0 and only the count shows that nothing was stored. The
  // first run has already imported this file, hence --again above.
  EXPECT_EQ(r.out.substr(0, 19), "0 Records Imported\n");
}

TEST(ImportCommand, FileTypedInSmallLettersOrCapitalsIsFound) {
  CommandFixture f;
  test::writeFile(f.dir / "upper.adi", kAdifLog);
  // The file on disk is upper.adi. The first name differs from it in case and must still find it;
  // the second is exact.
  for (const std::string& file : {(f.dir / "UPPER.ADI").string(), (f.dir / "upper.adi").string()}) {
    // Both rounds read the same bytes, so the second would be refused as already imported without
    // --again.
    test::CommandResult r = f.import("--kind 1 --yes --again", file);
    EXPECT_EQ(r.status, 0) << file << r.err;
    EXPECT_EQ(r.out.substr(0, 19), "2 Records Imported\n") << file;
  }
}

TEST(ImportCommand, ReaderQuestionsKeepTheirScriptAfterTheTypedKeys) {
  CommandFixture f;
  // The script's keys come after the menu and the file name, and the answer to
  // the confirmation is put in front of them, so a stray N in the script is
  // left for a later question.
  test::CommandResult r = f.import("--kind 1 --yes --keys 'N'", f.log());
  ASSERT_EQ(r.status, 0) << r.err;
  // Had the N of the script answered the confirmation, the count would be 0.
  EXPECT_EQ(r.out.substr(0, 19), "2 Records Imported\n");
}

// Escape during the transfer, answered N: the import stops after the contact
// in hand, and every contact stored before it is in the files, indexed and
// counted -- at the first contact, and after a checkpoint with contacts still
// on their way to the files.
TEST(ImportCommand, EscapeDuringTheTransferKeepsEveryContactStoredBeforeIt) {
  CommandFixture f;
  const fs::path log = f.dir / "long.adi";
  // 400 contacts, well beyond the later stop at 150, so both Escapes come while contacts are still
  // waiting.
  test::writeGeneratedLog(log, 400);
  for (int stopAt : {1, 150}) {
    SCOPED_TRACE("Escape at contact " + std::to_string(stopAt));
    // Each round starts from an empty directory. Otherwise the contacts of the first round would
    // add to the count, and the same log would be refused the second time.
    fs::remove_all(f.data);
    createDataDirectory(f.data);
    std::string keys;
    // One {poll} for each contact before the one to stop at: for 150 that is 149 pairs of {poll}
    // and x, then the Escape at the 150th poll.
    for (int i = 1; i < stopAt; ++i) keys += "{poll}x";  // any other key is dropped
    keys += "{poll}{Esc}N";
    test::CommandResult r = f.import("--kind 1 --yes --keys '" + keys + "'", log.string());
    ASSERT_EQ(r.status, 0) << r.err;
    // The contact in hand is finished before the stop, so Escape at contact 1 gives 1 record and
    // not 0.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), std::to_string(stopAt) + " Records Imported");
    // The printed count is not enough: the files and their index must agree with each other and
    // hold the same number.
    DataDirectoryCheck check = checkDataDirectory(f.data);
    EXPECT_TRUE(check.problems.empty()) << check.describe();
    EXPECT_EQ(check.storedContacts(), stopAt);
  }
}

TEST(ImportCommand, UsageErrorsExitWith2) {
  CommandFixture f;
  const std::string data = "--data '" + f.data.string() + "' ";
  // The data directory and the log are good, so the arguments alone are at fault. The files a.adi
  // and b.adi do not exist, yet 2 is expected and not the 1 of a missing file, so the number of
  // files is judged before they are looked for.
  const std::string cases[] = {
      "import " + data + "'" + f.log() + "'",                        // no --kind
      "import " + data + "--kind x '" + f.log() + "'",               // not a number
      "import " + data + "--kind 0 '" + f.log() + "'",               // kinds count from 1
      "import " + data + "--kind 54 '" + f.log() + "'",              // past the last kind
      "import " + data + "--kind 99 '" + f.log() + "'",
      "import " + data + "--kind 1",                                 // no FILE
      "import " + data + "--kind 1 a.adi b.adi",                     // two files
      "import " + data + "--kind 1 --keys '{Nope}' '" + f.log() + "'",  // bad key script
      "import " + data + "--kind 1 --colour '" + f.log() + "'",      // unknown option
      "import " + data + "--kind 1 --duplicates drop '" + f.log() + "'",           // keep or skip
      "import " + data + "--kind 1 --duplicates skip --window 61 '" + f.log() + "'",  // past the longest window
      "import " + data + "--kind 1 --window 5 '" + f.log() + "'",                  // a window without the check
      "--data '" + f.data.string() + "' extra",                       // the interactive program takes no file
  };
  for (const std::string& args : cases) {
    test::CommandResult r = test::runRidu2(args);
    EXPECT_EQ(r.status, 2) << args << "\n" << r.err;
    // The usage text goes to standard error, as part of the complaint; --help prints it to
    // standard output.
    EXPECT_NE(r.err.find("usage: ridu2"), std::string::npos) << args;
  }
}

TEST(ImportCommand, HelpListsTheKindsTheDefaultsAndTheExitStatus) {
  test::CommandResult r = test::runRidu2("import --help");
  ASSERT_EQ(r.status, 0) << r.err;
  // Fragments, not the whole text, so other wording can change freely. The kind numbers are set
  // flush right in four columns, hence the differing blanks before 1 and 13.
  const std::string expected[] = {
      "usage: ridu2 import [--data DIR] --kind N",
      "--data DIR     the data directory (default: $RIDU2_DATA, else ./data)",
      "(default: N, nothing is stored)",
      "   1 ADIF",
      "  13 Q2HM log file",
      "  53 Cabrillo contest log",
      "exit status: 0",
      "2 on a usage error",
  };
  for (const std::string& text : expected) EXPECT_NE(r.out.find(text), std::string::npos) << text << "\n" << r.out;
  // Steps through the help line by line, from one line end to the next, and holds each line to 80
  // characters. A last line without a line end is measured up to the end of the text.
  for (size_t at = 0, end; at < r.out.size(); at = end + 1) {
    end = r.out.find('\n', at);
    if (end == std::string::npos) end = r.out.size();
    EXPECT_LE(end - at, 80u) << r.out.substr(at, end - at);
  }
}

TEST(CommandLine, VersionAndHelpExitWith0) {
  test::CommandResult version = test::runRidu2("--version");
  EXPECT_EQ(version.status, 0) << version.err;
  // rfind with position 0 matches only at the very start, so this asks whether the output begins
  // with the name.
  EXPECT_EQ(version.out.rfind("ridu2 ", 0), 0u) << version.out;
  for (const char* command : {"--help", "setup --help", "dump --help", "export --help", "awards --help"}) {
    test::CommandResult help = test::runRidu2(command);
    EXPECT_EQ(help.status, 0) << command;
    EXPECT_NE(help.out.find("exit status: 0 on success, 1 on an error it reports, 2 on a usage error."),
              std::string::npos)
        << command << "\n" << help.out;
  }
}

// Every file of a directory with its bytes, the lock file left out: every
// run writes its own process number there.
std::map<std::string, std::string> filesOf(const fs::path& directory) {
  // Keyed by the path relative to the directory, so a file added, removed, renamed or changed
  // makes two such maps differ.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(directory))
    if (entry.is_regular_file() && entry.path().filename() != "RIDU2.LCK")
      files[fs::relative(entry.path(), directory).string()] = test::readFile(entry.path());
  return files;
}

TEST(ImportCommand, TheSameFileTwiceIsRefusedUnlessAgain) {
  CommandFixture f;
  ASSERT_EQ(f.import("--kind 1 --yes", f.log()).status, 0);
  const std::string history = test::readFile(f.data / "IMPORTS.DAT");
  EXPECT_NE(history.find("|1|"), std::string::npos) << history;
  EXPECT_NE(history.find("field day.adi"), std::string::npos) << history;

  // The same bytes under another name are the same file.
  test::writeFile(f.dir / "copy.adi", kAdifLog);
  // Both rounds must name field day.adi, the name of the first import, even when copy.adi is
  // given: the file is known by its bytes.
  for (const std::string& file : {f.log(), (f.dir / "copy.adi").string()}) {
    test::CommandResult again = f.import("--kind 1 --yes", file);
    EXPECT_EQ(again.status, 1) << file;
    EXPECT_NE(again.err.find("field day.adi was imported on "), std::string::npos) << again.err;
    EXPECT_NE(again.err.find("--again"), std::string::npos) << again.err;
    EXPECT_EQ(again.out, "");
  }
  // Neither refused run may have stored anything: still the two contacts of the first import.
  EXPECT_EQ(test::storedContacts(f.data).size(), 2u);

  test::CommandResult forced = f.import("--kind 1 --yes --again", f.log());
  EXPECT_EQ(forced.status, 0) << forced.err;
  // --again stores the two contacts a second time, since duplicates are kept unless the check is
  // asked for.
  EXPECT_EQ(test::storedContacts(f.data).size(), 4u);

  // A file that stored nothing (the confirmation declined) is not remembered.
  test::writeFile(f.dir / "other.adi", kAdifLog + "<call:5>G3ABC<qso_date:8>20240106<time_on:4>1200<eor>\n");
  EXPECT_EQ(f.import("--kind 1", (f.dir / "other.adi").string()).status, 0);
  // The missing --again is the point: this run succeeds only if the declined one left no entry in
  // the history.
  EXPECT_EQ(f.import("--kind 1 --yes", (f.dir / "other.adi").string()).status, 0);
}

// Two contacts are duplicates when call, band and mode agree and their times are at most the
// window apart, 2 minutes by default. Letter case in the call does not matter, and a frequency
// counts as its band, so 7.025 is 40 m and differs from 20 m.
TEST(ImportCommand, DuplicatesAreKeptByDefaultAndSkippedOnRequest) {
  CommandFixture f;
  const test::ScopedEnvironment scratch("TMPDIR", f.dir.path().string());  // the dry runs' reports go there
  ASSERT_EQ(f.import("--kind 1 --yes", f.log()).status, 0);  // W1AW 12:00 20 m CW, DL1AB 12:02 40 m SSB
  const std::string second =
      "<ADIF_VER:5>3.1.4<EOH>\n"
      "<call:4>W1AW<qso_date:8>20240105<time_on:4>1202<band:3>20m<mode:2>CW<eor>\n"    // in the log, 2 minutes on
      "<call:4>W1AW<qso_date:8>20240105<time_on:4>1203<band:3>20m<mode:2>CW<eor>\n"    // 3 minutes: not a duplicate
      "<call:4>W1AW<qso_date:8>20240105<time_on:4>1204<band:3>20m<mode:2>CW<eor>\n"    // of the one before, in the file
      "<call:4>W1AW<qso_date:8>20240105<time_on:4>1200<freq:5>7.025<mode:2>CW<eor>\n"  // another band
      "<call:4>W1AW<qso_date:8>20240105<time_on:4>1200<band:3>20m<mode:3>SSB<eor>\n"   // another mode
      "<call:5>dl1ab<qso_date:8>20240105<time_on:4>1201<band:3>40m<mode:3>SSB<eor>\n"; // small letters
  test::writeFile(f.dir / "second.adi", second);
  const std::string file = (f.dir / "second.adi").string();

  // Keeping duplicates would import all six. As a dry run it leaves neither contacts nor history
  // behind, so the next run can read the same file without --again and finds the log unchanged.
  test::CommandResult kept = f.import("--kind 1 --yes --duplicates keep --dry-run", file);
  EXPECT_EQ(kept.status, 0) << kept.err;
  EXPECT_EQ(kept.out.substr(0, 29), "6 Records would be imported\n0") << kept.out;

  test::CommandResult skipped = f.import("--kind 1 --yes --duplicates skip", file);
  ASSERT_EQ(skipped.status, 0) << skipped.err;
  // 12:03 is stored because only the contact at 12:00 counts, 3 minutes before; the skipped one at
  // 12:02 does not, or 12:03 would be a duplicate too. 12:04 is then 1 minute after the stored
  // 12:03 and is skipped. The contacts on another band and in another mode make three stored.
  EXPECT_NE(skipped.out.find("3 Records Imported\n0 Rejected, listed in "), std::string::npos) << skipped.out;
  EXPECT_NE(skipped.out.find("\n3 Duplicates skipped, listed in " + (f.data / "_TXDUPES.RPT").string() + "\n"),
            std::string::npos)
      << skipped.out;
  const std::string listed = test::readFile(f.data / "_TXDUPES.RPT");
  EXPECT_NE(listed.find("12:02 W1AW"), std::string::npos) << listed;
  EXPECT_NE(listed.find("12:04 W1AW"), std::string::npos) << listed;
  // This contact lies 1 minute before the one in the log at 12:02, so the window reaches both
  // ways.
  EXPECT_NE(listed.find("12:01 DL1AB"), std::string::npos) << listed;
  // Two from the first import and three from this one.
  EXPECT_EQ(test::storedContacts(f.data).size(), 5u);

  // Now the log holds the three stored: all six are duplicates within two
  // minutes, three of them in the same minute.
  test::CommandResult wide = f.import("--kind 1 --yes --again --duplicates skip --dry-run", file);
  EXPECT_NE(wide.out.find("\n6 Duplicates would be skipped"), std::string::npos) << wide.out;
  test::CommandResult narrow = f.import("--kind 1 --yes --again --duplicates skip --window 0 --dry-run", file);
  // With a window of 0 only 12:03 on 20 m, 12:00 on 40 m and 12:00 in SSB meet themselves in the
  // log. 12:02, 12:04 and DL1AB at 12:01 have no contact in the same minute.
  EXPECT_NE(narrow.out.find("\n3 Duplicates would be skipped"), std::string::npos) << narrow.out;
}

TEST(ImportCommand, DryRunWritesNothingInTheDataDirectory) {
  CommandFixture f;
  const test::ScopedEnvironment scratch("TMPDIR", f.dir.path().string());  // the dry runs' reports go there
  ASSERT_EQ(f.import("--kind 1 --yes", f.log()).status, 0);
  test::writeFile(f.dir / "more.adi",
                  kAdifLog + "<call:5>G3ABC<qso_date:8>20240106<time_on:4>1200<band:3>20m<mode:2>CW<eor>\n");
  // Taken after the real import, so the history, the index and the contacts already there are all
  // part of the comparison.
  const auto before = filesOf(f.data);
  test::CommandResult dry = f.import("--kind 1 --dry-run --duplicates skip", (f.dir / "more.adi").string());
  ASSERT_EQ(dry.status, 0) << dry.err;
  // more.adi holds four contacts: W1AW and DL1AB are already in the log, XX is rejected, and G3ABC
  // is the one left to import.
  EXPECT_EQ(dry.out.substr(0, 28), "1 Records would be imported\n") << dry.out;
  EXPECT_NE(dry.out.find("1 Rejected, listed in "), std::string::npos) << dry.out;
  EXPECT_NE(dry.out.find("2 Duplicates would be skipped"), std::string::npos) << dry.out;
  EXPECT_NE(dry.out.find("dry run: nothing was written in "), std::string::npos) << dry.out;
  EXPECT_EQ(filesOf(f.data), before);
  // Its reports are in a folder of its own.
  const size_t at = dry.out.find("listed in ") + 10;
  const fs::path report = dry.out.substr(at, dry.out.find('\n', at) - at);
  EXPECT_NE(test::readFile(report).find("XX"), std::string::npos);
  // The report lies in a folder made directly under TMPDIR, which the test set to its own
  // directory, so two steps up lead back there.
  EXPECT_EQ(report.parent_path().parent_path(), f.dir.path());
}

TEST(ImportCommand, ReportedErrorsExitWith1) {
  CommandFixture f;
  struct Case {
    std::string args;
    std::string message;
  } cases[] = {
      {"import --data '" + f.data.string() + "' --kind 1 '" + (f.dir / "missing.adi").string() + "'", "not found"},
      {"import --data '" + (f.dir / "nowhere").string() + "' --kind 1 '" + f.log() + "'", "not a data directory"},
  };
  for (const Case& c : cases) {
    test::CommandResult r = test::runRidu2(c.args);
    EXPECT_EQ(r.status, 1) << c.args;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // Nothing may be printed on standard output, where a caller would look for the counts.
    EXPECT_EQ(r.out, "") << c.args;
  }
}

TEST(ImportCommand, ErrorTrapMessageGoesToStandardError) {
  CommandFixture f;
  // 4096 letters x are no index, so the run meets an error it cannot go on from. The text the trap
  // prints is fixed here because it has to reach standard error.
  test::writeFile(f.data / "LOGINDEX.INX", std::string(4096, 'x'));
  test::CommandResult r = f.import("--kind 1 --yes", f.log());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Must load PROISAMD TSR before starting this program"), std::string::npos) << r.err;
}

// A run the trap ends still leaves the contacts it rejected as a whole
// printout: the page filled to its 50 lines and ended.
TEST(ImportCommand, TheErrorReportOfARunEndedByTheTrapIsWhole) {
  CommandFixture f;
  // The first contact has a call of digits only and is rejected, which starts the report. The
  // second breaks off after its first line, and the run ends with status 1 while the report is
  // still open.
  const std::string block = "CONTACT #: 1   DATE: 07/04/95   CALL SIGN: 123\r\nBEGIN TIME:  1432\r\n"
                            "FREQUENCY: 14.025\r\n\r\n\r\nCOMMENT #1: FB\r\n\r\n";
  test::writeFile(f.dir / "LABELLED.LOG", block + "CONTACT #: 2   DATE: 07/04/95   CALL SIGN: W1AW\r\n");
  test::CommandResult r = f.import("--kind 29 --yes", (f.dir / "LABELLED.LOG").string());
  EXPECT_EQ(r.status, 1) << r.err;
  const std::string report = test::readFile(f.data / "_TXERROR.RPT");
  const size_t body = report.find(kReportUnderline);
  ASSERT_NE(body, std::string::npos);
  // The body starts behind the underline and the two bytes of its line end.
  const std::string page = report.substr(body + kReportUnderline.size() + 2);
  // The date, the time and the first digit of the rejected call 123.
  EXPECT_EQ(page.substr(0, 16), "07/04/95 14:32 1");
  size_t lines = 0;
  for (size_t at = page.find("\r\n"); at != std::string::npos; at = page.find("\r\n", at + 2)) ++lines;
  EXPECT_EQ(lines, 51u);  // 50 body lines and the page end
  // The page ends with a form feed on a line of its own; its line end is the 51st counted above.
  EXPECT_EQ(page.substr(page.size() - 3), "\f\r\n");
}

TEST(DataDirectoryLock, SecondRunOnTheSameDirectoryIsRefused) {
  CommandFixture f;
  {
    // Held by the test process itself, so the process number in the message below must be that of
    // the test.
    DataDirectoryLock held(f.data);
    // The lock refuses a second holder even within one process.
    EXPECT_THROW(DataDirectoryLock(f.data), RunTimeError);
    test::CommandResult r = f.import("--kind 1 --yes", f.log());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("in use by another ridu2 (process " + std::to_string(getpid()) + ")"), std::string::npos)
        << r.err;
    EXPECT_EQ(r.out, "");
  }
  // The block has ended and with it the first holder, so the directory can be locked again.
  EXPECT_NO_THROW(DataDirectoryLock again(f.data));
}

TEST(DataDirectoryLock, LockLeftByADeadProcessDoesNotBlock) {
  CommandFixture f;
  pid_t child = fork();
  if (child == 0) {
    try {
      DataDirectoryLock held(f.data);
      // _exit runs no destructors, so the lock is not given back in the ordinary way and its file
      // stays behind.
      _exit(0);  // dies holding the lock
    } catch (...) {
      // The child must not return into the test framework, or the remaining tests would run twice.
      // Status 1 tells the parent that it never had the lock.
      _exit(1);
    }
  }
  int status = 0;
  // Waiting also removes the ended child from the process table, so its number belongs to no
  // process when the import looks at the lock.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // The lock file is still there, so the import succeeds in spite of it and not because it is
  // gone.
  ASSERT_TRUE(fs::exists(f.data / "RIDU2.LCK"));
  test::CommandResult r = f.import("--kind 1 --yes", f.log());
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST(InteractiveProgram, ImportsAnAdifLogInTheTerminal) {
  if (!test::TmuxSession::available()) GTEST_SKIP() << "tmux cannot run here";
  CommandFixture f;
  ImportChoices choices;
  // Read from the IMPORT.DAT of the data directory, because the test must know how long the name
  // is that the program offers for entry 1.
  loadImportChoices(LocateDataFile(f.data, "IMPORT.DAT"), choices);
  const std::string defaultFile = choices.at(1, ImportChoices::kDefaultFile);

  test::TmuxSession terminal(test::shellQuoted(RIDU2_BINARY) + " --data " + test::shellQuoted(f.data.string()));
  ASSERT_TRUE(terminal.waitFor("Import Choices")) << terminal.capture();
  // The menu starts on entry 1, ADIF, so Enter alone chooses it.
  terminal.sendKeys("Enter");
  ASSERT_TRUE(terminal.waitFor("File Name Entry")) << terminal.capture();
  // One backspace for each character offered; any left over would stand in front of the typed
  // path.
  for (size_t i = 0; i < defaultFile.size(); ++i) terminal.sendKeys("BSpace");  // the field starts with it
  terminal.sendText(f.log());
  terminal.sendKeys("Enter");
  ASSERT_TRUE(terminal.waitFor("Is everything OK?  [Y or N]")) << terminal.capture();
  EXPECT_TRUE(terminal.waitFor("TRANSFERRED"));
  // Keys are sent only after the screen asks for them, so each one reaches the question it is
  // meant for.
  terminal.sendText("y");
  ASSERT_TRUE(terminal.waitFor("2 Records Imported")) << terminal.capture();
  EXPECT_TRUE(terminal.waitFor("<Press any key to return to Program Menu>"));
  terminal.sendKeys("Enter");
  EXPECT_EQ(terminal.waitForExit(), 0) << terminal.capture();
  EXPECT_NE(terminal.captureWithHistory().find("next program: VORE"), std::string::npos)
      << terminal.captureWithHistory();
}

// Escape typed while the transfer runs is seen by a later poll of the
// terminal, not only by the first: the transfer stops there, with every
// contact counted stored.
TEST(InteractiveProgram, EscapeTypedDuringTheTransferStopsItThere) {
  if (!test::TmuxSession::available()) GTEST_SKIP() << "tmux cannot run here";
  CommandFixture f;
  ImportChoices choices;
  loadImportChoices(LocateDataFile(f.data, "IMPORT.DAT"), choices);
  const std::string defaultFile = choices.at(1, ImportChoices::kDefaultFile);
  const fs::path log = f.dir / "long.adi";
  // Large enough that the transfer is still running when the Escape arrives; with a short log the
  // import could finish first.
  constexpr int kContacts = 200000;
  test::writeGeneratedLog(log, kContacts);

  test::TmuxSession terminal(test::shellQuoted(RIDU2_BINARY) + " --data " + test::shellQuoted(f.data.string()));
  ASSERT_TRUE(terminal.waitFor("Import Choices")) << terminal.capture();
  terminal.sendKeys("Enter");
  ASSERT_TRUE(terminal.waitFor("File Name Entry")) << terminal.capture();
  for (size_t i = 0; i < defaultFile.size(); ++i) terminal.sendKeys("BSpace");
  terminal.sendText(log.string());
  terminal.sendKeys("Enter");
  ASSERT_TRUE(terminal.waitFor("Is everything OK?  [Y or N]")) << terminal.capture();
  terminal.sendText("y");
  // Waiting for this line puts the Escape inside the transfer. Sent earlier, it could fall to
  // another question.
  ASSERT_TRUE(terminal.waitFor("Transferring, Press <ESCAPE> to Interrupt")) << terminal.capture();
  terminal.sendKeys("Escape");
  ASSERT_TRUE(terminal.waitFor("Continue transfer? (Y/N)")) << terminal.capture();
  terminal.sendText("n");
  ASSERT_TRUE(terminal.waitFor("Records Imported")) << terminal.capture();
  const std::string screen = terminal.capture();
  const size_t end = screen.find(" Records Imported");
  // Searches backwards from the blank before "Records" over the digits to the first character that
  // is none; the number starts one behind it.
  const size_t start = screen.find_last_not_of("0123456789", end - 1) + 1;
  const int imported = std::stoi(screen.substr(start, end - start));
  EXPECT_GT(imported, 0);
  // Fewer than all contacts shows that the Escape stopped the transfer, and more than none that it
  // had begun.
  EXPECT_LT(imported, kContacts);
  terminal.sendKeys("Enter");
  EXPECT_EQ(terminal.waitForExit(), 0) << terminal.capture();
  DataDirectoryCheck check = checkDataDirectory(f.data);
  EXPECT_TRUE(check.problems.empty()) << check.describe();
  // The number on the screen must be the number in the files, with no contact lost on its way
  // there.
  EXPECT_EQ(check.storedContacts(), imported);
}

TEST(InteractiveProgram, EscapeAtTheMenuLeavesForTheNextProgram) {
  if (!test::TmuxSession::available()) GTEST_SKIP() << "tmux cannot run here";
  CommandFixture f;
  test::TmuxSession terminal(test::shellQuoted(RIDU2_BINARY) + " --data " + test::shellQuoted(f.data.string()));
  ASSERT_TRUE(terminal.waitFor("Import Choices")) << terminal.capture();
  terminal.sendKeys("Escape");
  EXPECT_EQ(terminal.waitForExit(), 0) << terminal.capture();
  EXPECT_NE(terminal.captureWithHistory().find("next program: VORE"), std::string::npos)
      << terminal.captureWithHistory();
  // Leaving at the menu comes before any transfer, so not even an empty error report may appear.
  EXPECT_FALSE(fs::exists(f.data / "_TXERROR.RPT"));
}

}  // namespace
}  // namespace ridu2
