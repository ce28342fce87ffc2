// The Q5RRX contest-log reader (kind 11) through the real record pipeline: a
// prefix file and a contest log beside it, the operator's answers to the file,
// mode and year questions, the contacts read back from the log files; and one
// import through `ridu2 import` whose questions are answered by --keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "control/main_flow.h"
#include "suite/errors.h"
#include "tests/control_test_support.h"
#include "tests/kind_samples.h"
#include "tests/reader_test_support.h"

namespace ridu2 {
namespace {

using test::ReaderHarness;
using test::StoredContact;

constexpr int kQ5rrx = 11;

// Entry 5 of this prefix list is Q2; the 0 ends the list.
const std::string kPrefixes = "K1,W2,DL,G\r\nQ2,Q3\r\n0\r\nQ9\r\n";

// The nine items of a contact: band, day, time, call without prefix, strength
// sent, strength received, serial received, prefix number, unused.
std::string contactItems(const std::string& band, const std::string& day, const std::string& time,
                         const std::string& call, const std::string& prefixNumber,
                         const std::string& serialReceived = "123") {
  return band + "," + day + "," + time + "," + call + ",7,8," + serialReceived + "," + prefixNumber + ",0\r\n";
}

// The prefix file PREFWKD (also the file named in the file-name dialog) and
// the contest log LOG; the mode picked by its digit in the pop-up menu, the
// year typed.
void importQ5rrx(ReaderHarness& h, const std::string& log, const std::string& modeKey = "1",
                 const std::string& year = "95", const std::string& prefixes = kPrefixes) {
  test::writeFile(h.source("PREFWKD"), prefixes);
  test::writeFile(h.source("LOG"), log);
  h.control.lineAnswers = {"PREFWKD", "LOG", year};
  h.keys.pushFront(modeKey);
  h.importFile(kQ5rrx, h.source("PREFWKD"));
}

TEST(Q5rrxReader, AContactOnSsbAndOnCw) {
  struct Case {
    std::string modeKey;
    std::string date, frequency, reportSent, reportReceived, mode;
  };
  // Band 3 is 7 MHz: entry 3 of the band table on CW, entry 9 on SSB.
  const Case cases[] = {
      {"2", "03/21/95", "7.2", "57 001", "58 123", "SSB"},
      {"1", "05/21/95", "7", "579 001", "589 123", "CW"},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    importQ5rrx(h, contactItems("3", "21", "915", "XYZ", "5"), c.modeKey);
    auto stored = h.stored();
    ASSERT_EQ(stored.size(), 1u) << c.mode;
    expectContact(stored[0],
                  {.call = "Q2XYZ",
                   .date = c.date,
                   .time = "09:15",
                   .frequency = c.frequency,
                   .reportSent = c.reportSent,
                   .reportReceived = c.reportReceived,
                   .mode = c.mode},
                  c.mode);
    EXPECT_FALSE(h.run.leaveWithoutSummary);
  }
}

TEST(Q5rrxReader, BandsOnBothModes) {
  const char* cw[] = {"", "1.8", "3.5", "7", "14", "21", "28"};
  const char* ssb[] = {"", "1.9", "3.8", "7.2", "14.2", "21.3", "28.5"};
  for (const std::string modeKey : {"1", "2"}) {
    ReaderHarness h;
    std::string log;
    for (int band = 1; band <= 6; ++band) log += contactItems(std::to_string(band), "1", "1200", "ABC", "5");
    importQ5rrx(h, log, modeKey);
    auto stored = h.stored();
    ASSERT_EQ(stored.size(), 6u);
    for (size_t band = 1; band <= 6; ++band)
      EXPECT_EQ(stored[band - 1].frequency, modeKey == "1" ? cw[band] : ssb[band]) << band;
  }
}

TEST(Q5rrxReader, CallsTimesAndSerials) {
  ReaderHarness h;
  importQ5rrx(h, contactItems("4", "3", "5", "Q3ABC/", "5", "7") + contactItems("4", "3", "2359", "XYZ", "-6", "1234") +
                     contactItems("4", "3", "1200", "P", "5.4"));
  auto stored = h.stored();
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0].call, "Q3ABC/Q2");  // a call ending in "/" takes its prefix after it
  EXPECT_EQ(stored[0].time, "00:05");
  EXPECT_EQ(stored[0].date, "05/03/95");
  EXPECT_EQ(stored[0].reportReceived, "589 007");
  EXPECT_EQ(stored[1].call, "Q3XYZ");  // the sign of the prefix number is ignored
  EXPECT_EQ(stored[1].time, "23:59");
  EXPECT_EQ(stored[1].reportSent, "579 002");
  EXPECT_EQ(stored[1].reportReceived, "589 1234");
  EXPECT_EQ(stored[2].call, "Q2P");  // the prefix number is rounded
}

TEST(Q5rrxReader, TheSerialSentCountsEveryContactRead) {
  ReaderHarness h;
  std::string log;
  // Prefix number 0 gives no prefix, so the call 12 fails the check.
  for (int i = 1; i <= 1000; ++i) log += contactItems("4", "3", "1200", "12", "0");
  importQ5rrx(h, log);
  ASSERT_EQ(h.control.rejected.size(), 1000u);
  EXPECT_EQ(h.control.rejected[11][kReportSent], "579 012");
  EXPECT_EQ(h.control.rejected[999][kReportSent], "579 1000");
}

TEST(Q5rrxReader, ThePrefixListEndsAtTheFirstNumberOrTheEndOfTheFile) {
  struct Case {
    std::string prefixes;
    std::string number;
    std::string call;  // empty: rejected, the prefix is empty
  };
  const Case cases[] = {
      {"Q2,Q3,0,Q4", "2", "Q3ABC"},
      {"Q2,Q3,0,Q4", "3", ""},
      {"Q2,Q3,,Q4", "3", ""},  // an empty item ends the list too
      {"Q2,Q3,Q4", "3", "Q4ABC"},
      {"Q2,Q3,Q4", "0", ""},
      {"Q2,Q3,Q4", "2000", ""},
      {"", "1", ""},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    importQ5rrx(h, contactItems("4", "3", "1200", "ABC", c.number), "1", "95", c.prefixes);
    auto stored = h.stored();
    if (c.call.empty()) {
      EXPECT_TRUE(stored.empty()) << c.prefixes << " " << c.number;
      EXPECT_EQ(h.control.rejected.size(), 1u) << c.prefixes << " " << c.number;
    } else {
      ASSERT_EQ(stored.size(), 1u) << c.prefixes << " " << c.number;
      EXPECT_EQ(stored[0].call, c.call) << c.prefixes << " " << c.number;
    }
  }
}

// Both files may end in the MS-DOS end-of-file character: the text ends
// there, with no contact cut short and no prefix made of it.
TEST(Q5rrxReader, AnEndOfFileCharacterEndsBothFiles) {
  ReaderHarness h;
  importQ5rrx(h, contactItems("3", "21", "915", "XYZ", "2") + contactItems("3", "21", "916", "ABC", "3") + "\x1a",
              "1", "95", "Q1,Q2,Q3\r\n\x1aQ4\r\n");
  auto stored = h.stored();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].call, "Q2XYZ");
  EXPECT_EQ(stored[1].call, "Q3ABC");
  EXPECT_TRUE(h.control.rejected.empty());
}

TEST(Q5rrxReader, ThePromptsAskWhatTheyShould) {
  ReaderHarness h;
  importQ5rrx(h, contactItems("4", "3", "1200", "ABC", "5"));
  ASSERT_EQ(h.control.entries.size(), 3u);
  const LineEntry& prefixFile = h.control.entries[0];
  EXPECT_EQ(prefixFile.message, "Q5RRX PREFIX FILE NAME");
  EXPECT_EQ(prefixFile.value, "PREFWKD");  // the file named in the file-name dialog
  EXPECT_EQ(prefixFile.limit, 14);
  EXPECT_EQ(prefixFile.allowedKeys, h.suite.characterSets[4]);
  EXPECT_TRUE(prefixFile.capitals);
  const LineEntry& log = h.control.entries[1];
  EXPECT_EQ(log.message, "Q5RRX CONTEST LOG NAME");
  EXPECT_EQ(log.value, "PREFWKD");  // starts with the prefix file's name
  EXPECT_EQ(log.limit, 14);
  EXPECT_FALSE(log.capitals);
  const LineEntry& year = h.control.entries[2];
  EXPECT_EQ(year.message, "YEAR OF OPERATION");
  EXPECT_EQ(year.value, "LOG");  // the line editor cuts it to the limit
  EXPECT_EQ(year.limit, 2);
  EXPECT_EQ(year.allowedKeys, h.suite.characterSets[1]);
  EXPECT_EQ(h.suite.text(80), "Import Q5RRX Log");
  EXPECT_EQ(h.suite.text(73), "LOGTC");
  EXPECT_EQ(h.suite.text(74), "12");
  EXPECT_EQ(h.suite.screen.rowText(22), std::string(80, ' '));  // the questions' messages are gone
}

TEST(Q5rrxReader, TheYearIsAskedUntilItIsGiven) {
  ReaderHarness h;
  test::writeFile(h.source("PREFWKD"), kPrefixes);
  test::writeFile(h.source("LOG"), contactItems("4", "3", "1200", "ABC", "5"));
  h.control.lineAnswers = {"PREFWKD", "LOG", std::nullopt, "", "7"};
  h.importFile(kQ5rrx, h.source("PREFWKD"));
  EXPECT_EQ(h.control.entries.size(), 5u);
  auto stored = h.stored();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].date, "05/03/07");  // one digit gets a leading 0
}

TEST(Q5rrxReader, NamesAreFoundBesideTheSourceFileInAnyCase) {
  ReaderHarness h;
  test::writeFile(h.source("prefwkd"), kPrefixes);
  test::writeFile(h.source("Log.Txt"), contactItems("4", "3", "1200", "ABC", "5"));
  h.control.lineAnswers = {"PREFWKD", "LOG.TXT", "95"};
  h.importFile(kQ5rrx, h.source("prefwkd"));
  EXPECT_EQ(h.stored().size(), 1u);
}

TEST(Q5rrxReader, CancellingAQuestionLeavesWithoutASummary) {
  struct Case {
    const char* what;
    std::vector<std::optional<std::string>> answers;
    std::string menuKey;
    std::string nextProgram;  // text setting 137
    size_t prompts;
  };
  const Case cases[] = {
      {"prefix file cancelled", {std::nullopt}, "1", "", 1},
      {"prefix file empty", {""}, "1", "", 1},
      {"contest log cancelled", {"PREFWKD", std::nullopt}, "1", "", 2},
      {"contest log empty", {"PREFWKD", ""}, "1", "", 2},
      {"mode menu backed out", {"PREFWKD", "LOG", "95"}, key::kEscape, "", 2},
      {"another program to run", {"PREFWKD", "LOG", "95"}, "1", "VORE2", 2},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    test::writeFile(h.source("PREFWKD"), kPrefixes);
    test::writeFile(h.source("LOG"), contactItems("4", "3", "1200", "ABC", "5"));
    h.control.lineAnswers.assign(c.answers.begin(), c.answers.end());
    h.keys.pushFront(c.menuKey);
    h.suite.text(137) = c.nextProgram;
    h.importFile(kQ5rrx, h.source("PREFWKD"));
    EXPECT_TRUE(h.run.leaveWithoutSummary) << c.what;
    EXPECT_EQ(h.control.entries.size(), c.prompts) << c.what;
    EXPECT_EQ(h.control.progressStarts, 0) << c.what;
    EXPECT_EQ(h.run.recordsRead, 0) << c.what;
    EXPECT_TRUE(h.stored().empty()) << c.what;
  }
}

TEST(Q5rrxReader, DeclinedConfirmationAndEscapeStopReading) {
  std::string log = contactItems("4", "3", "1200", "ABC", "5") + contactItems("4", "3", "1201", "DEF", "5") +
                    contactItems("4", "3", "1202", "GHI", "5");
  ReaderHarness declined;
  declined.control.answerYes = false;
  importQ5rrx(declined, log);
  EXPECT_TRUE(declined.stored().empty());
  EXPECT_EQ(declined.run.recordsRead, 1);
  EXPECT_FALSE(declined.run.leaveWithoutSummary);

  // Escape is checked before each contact is read: one waiting before the
  // first stores nothing, and none is checked after the last.
  test::expectEscapeCheckedBeforeEachRecord([&](ReaderHarness& h) { importQ5rrx(h, log); }, "Q5RRX");
}

TEST(Q5rrxReader, WhatTheLogCannotHoldIsARunTimeErrorAfterWhatWasStored) {
  struct Case {
    const char* what;
    std::string tail;
  };
  const Case cases[] = {
      {"a last contact of eight items", "4,3,1200,DEF,7,8,123,5"},
      {"band 7 on SSB", contactItems("7", "3", "1200", "DEF", "5")},
      {"a band below 0 after the SSB offset", contactItems("-7", "3", "1200", "DEF", "5")},
      {"prefix number 2001", contactItems("4", "3", "1200", "DEF", "2001")},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    EXPECT_THROW(importQ5rrx(h, contactItems("4", "3", "1200", "ABC", "5") + c.tail, "2"), RunTimeError) << c.what;
    h.database->checkpoint();
    EXPECT_EQ(h.stored().size(), 1u) << c.what;
  }
}

TEST(Q5rrxReader, MissingFilesAndLongPrefixFilesAreRunTimeErrors) {
  ReaderHarness missingPrefixes;
  test::writeFile(missingPrefixes.source("LOG"), "");
  missingPrefixes.control.lineAnswers = {"NONE", "LOG", "95"};
  EXPECT_THROW(missingPrefixes.importFile(kQ5rrx, missingPrefixes.source("LOG")), RunTimeError);

  ReaderHarness missingLog;
  test::writeFile(missingLog.source("PREFWKD"), kPrefixes);
  missingLog.control.lineAnswers = {"PREFWKD", "NONE", "95"};
  EXPECT_THROW(missingLog.importFile(kQ5rrx, missingLog.source("PREFWKD")), RunTimeError);

  std::string many;
  for (int i = 0; i < 2000; ++i) many += "Q" + std::to_string(i % 10) + ",";
  ReaderHarness full;
  importQ5rrx(full, contactItems("4", "3", "1200", "ABC", "2000"), "1", "95", many);
  EXPECT_EQ(full.stored().size(), 1u);  // 2000 prefixes fit
  ReaderHarness tooMany;
  EXPECT_THROW(importQ5rrx(tooMany, contactItems("4", "3", "1200", "ABC", "5"), "1", "95", many + "Q9"),
               RunTimeError);
}

TEST(Q5rrxReader, BadInputEndsInTheSummaryOrARunTimeError) {
  for (const std::string& text : test::badTextFiles(contactItems("4", "3", "1200", "ABC", "5"))) {
    ReaderHarness log;
    try {
      importQ5rrx(log, text);
    } catch (const RunTimeError&) {
    }
    EXPECT_EQ(log.run.recordsRead, log.run.recordsImported + log.run.recordsRejected);

    ReaderHarness prefixes;
    try {
      importQ5rrx(prefixes, contactItems("4", "3", "1200", "ABC", "5"), "1", "95", text);
    } catch (const RunTimeError&) {
    }
    EXPECT_EQ(prefixes.run.recordsRead, 1);
  }
}

// `ridu2 import` answers the questions from --keys: Enter keeps PREFWKD for
// the prefix file, Delete and LOG name the contest log, 2 picks SSB, Delete
// and 95 give the year.
TEST(Q5rrxReader, ImportCommandAnswersTheQuestionsFromTheKeys) {
  test::TempDir dir;
  createDataDirectory(dir / "data");
  test::writeFile(dir / "PREFWKD", kPrefixes);
  test::writeFile(dir / "LOG", contactItems("4", "21", "915", "XYZ", "5") + contactItems("5", "21", "916", "ABC", "6"));
  test::CommandResult r = test::runRidu2("import --data '" + (dir / "data").string() +
                                         "' --kind 11 --yes --keys '{Enter}{Del}LOG{Enter}2{Del}95{Enter}' '" +
                                         (dir / "PREFWKD").string() + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, 19), "2 Records Imported\n");
  auto stored = test::storedContacts(dir / "data");
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].call, "Q2XYZ");
  EXPECT_EQ(stored[0].date, "03/21/95");
  EXPECT_EQ(stored[0].frequency, "14.2");
  EXPECT_EQ(stored[1].call, "Q3ABC");
  EXPECT_EQ(stored[1].frequency, "21.3");
}

// The whole program: choice 11 of the menu, the file typed into the file-name
// dialog, Escape at the first question; the program leaves for the next one
// without showing the summary.
TEST(Q5rrxReader, TheProgramLeavesWithoutASummaryWhenAQuestionIsCancelled) {
  test::TempDir dir;
  createDataDirectory(dir / "data");
  test::writeFile(dir / "PREFWKD", kPrefixes);
  std::string script;
  for (int k = 1; k < kQ5rrx; ++k) script += "{Down}";
  script += "{Enter}" + (dir / "PREFWKD").string() + "{Enter}{Esc}";
  test::HeadlessSuite h(script);
  h.suite.dataDirectory = dir / "data";
  ImportProgram program(h.suite);
  RunOutcome outcome = program.run();
  EXPECT_EQ(outcome.exitStatus, 0) << outcome.error;
  EXPECT_EQ(outcome.nextProgram, "VORE");
  EXPECT_EQ(program.runState().sourceKind, kQ5rrx);
  EXPECT_TRUE(h.wasShown("ENTER Q5RRX PREFIX FILE NAME:  PREFWKD"));
  EXPECT_FALSE(h.wasShown("Records Imported"));
}

// A sample contact's call split after its first digit: the prefix (W1) and the rest (AW).
std::pair<std::string, std::string> prefixAndRest(const test::SampleContact& contact) {
  const std::string call = contact.call;
  const size_t digit = call.find_first_of("0123456789");
  const size_t cut = digit == std::string::npos ? call.size() : digit + 1;
  return {call.substr(0, cut), call.substr(cut)};
}

// The prefix file of a contest, for the identify test: entry n is the prefix
// of contact n. The reader reads the contest log from a second file.
const test::KindSample kSample{kQ5rrx, [](const test::SampleContacts& contacts) {
                                 std::string prefixes;
                                 for (const test::SampleContact& c : contacts) prefixes += prefixAndRest(c).first + ",";
                                 return prefixes + "\r\n0\r\n";
                               }};

// The contest log beside it, under the name the reader calls usual, its
// bands numbered as on CW.
const test::KindFileBeside kLog{kQ5rrx, "LOG", [](const test::SampleContacts& contacts) {
                                  std::string log;
                                  for (size_t i = 0; i < contacts.size(); ++i) {
                                    const test::SampleContact& c = contacts[i];
                                    log += contactItems(std::to_string(c.bandCode({160, 80, 40, 20, 15, 10})),
                                                        std::to_string(c.day), c.hhmm(), prefixAndRest(c).second,
                                                        std::to_string(i + 1), std::to_string(100 + i));
                                  }
                                  return log + "\x1a";
                                }};

}  // namespace
}  // namespace ridu2
