// The Cabrillo reader (source kind 53) through the real record pipeline:
// QSO: lines as contest programs write them, the exchanges split around the
// call worked, band names and modes, and the real logs of the shared corpus.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "suite/errors.h"
#include "suite/files.h"
#include "suite/text.h"
#include "tests/kind_samples.h"
#include "tests/reader_test_support.h"
#include "tests/test_support.h"
#include "tools/setup.h"

namespace ridu2 {
namespace {

// Builds contest logs as text, imports them through a ReaderHarness as source kind 53, and
// compares the stored contacts, the counts of the run and the screen with what is expected. Most
// tests go through three helpers: qso() joins items into one line, logOf() puts a fixed header and
// an end line around the lines, and importLines() imports the result and reads the contacts back.
// Tests that run through a table or a set of files make a new harness for each entry, so contacts
// and counts never carry over. Later tests read log files from a folder and run the whole import
// command. The sample at the end builds its log with the same helpers.
constexpr int kCabrillo = 53;

using test::ReaderHarness;
using test::StoredContact;

// A QSO: line of the items given, one blank between them.
std::string qso(const std::vector<std::string>& items) {
  // The blank goes before each item, so an empty list gives a bare "QSO:" and no line ends in a
  // blank.
  std::string line = "QSO:";
  for (const std::string& item : items) line += " " + item;
  return line;
}

std::string logOf(const std::vector<std::string>& lines) {
  // The contest name here is the one TheContestIsShownWhileReading looks for on the screen, so the
  // two must change together.
  std::string text = "START-OF-LOG: 3.0\r\nCALLSIGN: Q1OWN\r\nCONTEST: TEST-CONTEST\r\n";
  for (const std::string& line : lines) text += line + "\r\n";
  return text + "END-OF-LOG:\r\n";
}

// The harness comes from the caller and outlives the import, so a test can still read its counts,
// rejected records and screen afterwards.
std::vector<StoredContact> importLines(ReaderHarness& h, const std::vector<std::string>& lines) {
  h.import(kCabrillo, logOf(lines));
  return h.stored();
}

TEST(CabrilloReader, ItemsGoToTheirSlots) {
  ReaderHarness h;
  auto stored = importLines(h, {qso({"14256", "PH", "2000-10-26", "0711", "Q1OWN", "59", "05", "P29AS", "59", "28",
                                     "0"})});
  ASSERT_EQ(stored.size(), 1u);
  // The date turns from year-first to month/day/year with two digits, and 14256 kHz becomes 14.256
  // MHz. Neither the own call nor the closing 0 may show up in a field, and both QSL fields are
  // "N" although the line says nothing of them.
  expectContact(stored[0], {.call = "P29AS",
                            .date = "10/26/00",
                            .time = "07:11",
                            .frequency = "14.256",
                            .reportSent = "59 05",
                            .reportReceived = "59 28",
                            .qslSent = "N",
                            .qslReceived = "N",
                            .mode = "SSB"});
  EXPECT_EQ(h.run.recordsRead, 1);
  EXPECT_EQ(h.run.recordsImported, 1);
}

TEST(CabrilloReader, ExchangesSplitAroundTheCallWorked) {
  struct Case {
    const char* what;
    std::vector<std::string> exchanges;  // after the time, own call first
    std::string call, sent, received;
  };
  // Seven items such as Q1OWN 599 5 SQ9E 599 15 0 are two halves of three and a transmitter digit,
  // which is dropped. Six items split evenly, so in K9QZO 59 0 the 0 stays in the received
  // exchange. An odd count alone does not prove a transmitter: in Q1OWN 599 05 K9QZO 5, dropping
  // the 5 would leave 05 in the place of the call worked, so the 5 must be kept.
  const Case cases[] = {
      {"CQ WW with transmitter number", {"Q1OWN", "599", "5", "SQ9E", "599", "15", "0"}, "SQ9E", "599 5", "599 15"},
      {"no transmitter number", {"Q1OWN", "599", "5", "EA2TT", "599", "14"}, "EA2TT", "599 5", "599 14"},
      {"transmitter 1", {"Q1OWN", "599", "1", "UA0ZAM", "599", "002", "1"}, "UA0ZAM", "599 1", "599 002"},
      {"names and states", {"Q1OWN", "TREY", "CA", "N4PN", "PAUL", "GA"}, "N4PN", "TREY CA", "PAUL GA"},
      {"locators", {"Q1OWN", "FN31", "W2AJM", "fn21"}, "W2AJM", "FN31", "fn21"},
      {"a portable call worked", {"Q1OWN", "599", "27", "UA1ZZ/3", "599", "29", "0"}, "UA1ZZ/3", "599 27", "599 29"},
      {"a society as the received exchange", {"Q1OWN", "599", "27", "LZ0HQ", "599", "BFRA", "0"}, "LZ0HQ", "599 27",
       "599 BFRA"},
      {"the received exchange an item short", {"Q1OWN", "59", "05", "K9QZO", "59"}, "K9QZO", "59 05", "59"},
      {"the sent exchange an item short", {"Q1OWN", "59", "K9QZO", "59", "04"}, "K9QZO", "59", "59 04"},
      // Read evenly: the last item is the received zone, not a transmitter.
      {"an even count ending in a digit", {"Q1OWN", "59", "05", "K9QZO", "59", "0"}, "K9QZO", "59 05", "59 0"},
      {"a received item that is one digit", {"Q1OWN", "599", "05", "K9QZO", "5"}, "K9QZO", "599 05", "5"},
      {"no exchange at all", {"Q1OWN", "K9QZO"}, "K9QZO", "", ""},
      {"a call of a long suffix", {"Q1OWN", "19", "NY", "WK1DS/YOTA", "014", "FL"}, "WK1DS/YOTA", "19 NY", "014 FL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReaderHarness h;
    // Frequency, mode, date and time are the same for every case, so a failure can only come from
    // the split of the exchanges.
    std::vector<std::string> items = {"7030", "CW", "2017-11-25", "2121"};
    items.insert(items.end(), c.exchanges.begin(), c.exchanges.end());
    auto stored = importLines(h, {qso(items)});
    // The fatal check ends the test here if nothing was stored, before stored[0] is read from an
    // empty vector.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].call, c.call);
    EXPECT_EQ(stored[0].reportSent, c.sent);
    EXPECT_EQ(stored[0].reportReceived, c.received);
  }
}

TEST(CabrilloReader, FrequenciesAndBandNames) {
  struct Case {
    std::string item, frequency;
  };
  // No single limit separates kHz from band names: 144, 432 and 902 stay as they are, while 137
  // and 475 become .137 and .475. Names such as 1.2G give a set frequency, 1296, but 2.4G is
  // simply 2400. A fraction of a kHz is cut, not rounded: 14025.5 gives 14.025.
  const Case cases[] = {
      {"1830", "1.830"},     {"3799", "3.799"},       {"7005", "7.005"},     {"28530", "28.530"},
      {"14025.5", "14.025"}, {"50125", "50.125"},     {"50", "50"},          {"70", "70"},
      {"144", "144"},        {"222", "222"},          {"432", "432"},        {"902", "902"},
      {"1.2G", "1296"},      {"2.3G", "2304"},        {"3.4G", "3456"},      {"5.7G", "5760"},
      {"10G", "10368"},      {"24G", "24192"},        {"47G", "47088"},      {"75G", "76032"},
      {"122G", "122250"},    {"134G", "134928"},      {"241G", "241920"},    {"LIGHT", ""},
      {"light", ""},         {"1.2g", "1296"},        {"2.4G", "2400"},      {"10368100", "10368.1"},
      {"0", ""},             {"-7000", ""},           {"ABC", ""},
      {"137", ".137"},       {"475", ".475"},         {"1799", "1.799"},  // kHz below 1,800 too
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    ReaderHarness h;
    auto stored = importLines(h, {qso({c.item, "CW", "2001-07-17", "1817", "Q1OWN", "599", "W2AJM", "599"})});
    // A frequency that gives no number, such as LIGHT, 0 or ABC, leaves the field empty, but the
    // contact itself must still be stored.
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].frequency, c.frequency);
  }
}

TEST(CabrilloReader, ModesAsTheSuiteWritesThem) {
  struct Case {
    std::string item, mode;
  };
  // PH, RY and DG are translated whatever their case, as "ph" shows. Other modes pass through, cut
  // to four characters, so PSK31 ends as PSK3.
  const Case cases[] = {{"CW", "CW"}, {"PH", "SSB"},  {"FM", "FM"},  {"RY", "RTTY"},
                        {"DG", "DATA"}, {"ph", "SSB"}, {"AM", "AM"}, {"PSK31", "PSK3"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    ReaderHarness h;
    auto stored = importLines(h, {qso({"14025", c.item, "2001-07-17", "1817", "Q1OWN", "599", "W2AJM", "599"})});
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].mode, c.mode);
  }
}

TEST(CabrilloReader, OnlyQsoLinesAreContacts) {
  ReaderHarness h;
  // Four of these lines count as read: the one with tabs and extra blanks, the lower-case one, the
  // bare "QSO:" and the one that stops after the own call. SOAPBOX: and X-QSO: lines are passed
  // over because "QSO:" is not the first thing on them, and the empty line is not counted either.
  auto stored = importLines(h, {
                                   "SOAPBOX: QSO: 14000 CW 2009-05-30 0002 Q1OWN 599 1 S50A 599 4",
                                   "X-QSO: 7005 CW 2009-05-30 0002 Q1OWN 599 1 Q2AAA 599 4",
                                   "   QSO:\t7005  CW\t2009-05-30   0002 Q1OWN   599 1    S50A 599 4   ",
                                   "qso: 7006 cw 2009-05-30 0015 Q1OWN 599 2 EF8M 599 34",
                                   "QSO:",
                                   "QSO: 7007 CW 2009-05-30 0016 Q1OWN",
                                   "",
                               });
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].call, "S50A");
  EXPECT_EQ(stored[0].reportReceived, "599 4");
  EXPECT_EQ(stored[1].call, "EF8M");
  EXPECT_EQ(stored[1].mode, "CW");
  // The two lines without a call worked are rejected.
  EXPECT_EQ(h.run.recordsRead, 4);
  EXPECT_EQ(h.run.recordsRejected, 2);
  ASSERT_EQ(h.control.rejected.size(), 2u);
  // Rejected records keep the order of the log, so the second is the 7007 line. Its frequency is
  // already filled in although the call worked is missing.
  EXPECT_EQ(h.control.rejected[1].frequency(), "7.007");
}

TEST(CabrilloReader, LongExchangesAreCutToTheirFields) {
  ReaderHarness h;
  auto stored = importLines(h, {qso({"21000", "PH", "2024-11-16", "2100", "Q1OWN", "1234", "A", "72", "CT", "W1XYZ",
                                     "1235", "B", "65", "SNJV"})});
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].call, "W1XYZ");
  EXPECT_EQ(stored[0].reportSent, "1234 A 72 CT");
  // "1235 B 65 SNJV" has 14 characters and is cut to 12. The sent exchange "1234 A 72 CT" is
  // exactly 12 long and stays whole.
  EXPECT_EQ(stored[0].reportReceived, "1235 B 65 SN");
}

TEST(CabrilloReader, TheContestIsShownWhileReading) {
  ReaderHarness h;
  std::vector<std::string> shown;
  // The hook has to be set before the import, because the name is on the screen only while
  // reading. Offset 28 with 32 characters is the whole field, and trimming removes its padding.
  h.control.onEscapeCheck = [&] { shown.push_back(trimRight(h.suite.screen.rowText(5).substr(28, 32))); };
  importLines(h, {qso({"7030", "CW", "2017-11-25", "2121", "Q1OWN", "599", "5", "SQ9E", "599", "15"})});
  // One contact is expected to bring exactly one escape check, so the hook runs once.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "TEST-CONTEST");
  // When the import ends, the field must be blank over its full width again.
  EXPECT_EQ(h.suite.screen.rowText(5).substr(28, 32), std::string(32, ' '));
}

TEST(CabrilloReader, TheContestsNameIsShownInTheScreensCharacters) {
  // The same capital U with umlaut is written once in UTF-8 and once in Latin-1, and both must
  // reach the screen as byte 9A. The literals are split because the B and E that follow are hex
  // digits and would be read as part of the escape.
  for (const auto& [written, shownAs] : {std::pair<std::string, std::string>{"\xC3\x9C" "BERALL-TEST", "\x9A" "BERALL-TEST"},
                                         {"\xDC" "BERALL-TEST", "\x9A" "BERALL-TEST"}}) {
    ReaderHarness h;
    std::string shown;
    h.control.onEscapeCheck = [&] { shown = trimRight(h.suite.screen.rowText(5).substr(28, 32)); };
    // The text is put together by hand because logOf() has a fixed contest name. It also has no
    // END-OF-LOG: line, so the reader must manage without one.
    h.import(kCabrillo, "START-OF-LOG: 3.0\r\nCONTEST: " + written + "\r\n" +
                            qso({"7030", "CW", "2017-11-25", "2121", "Q1OWN", "599", "5", "SQ9E", "599", "15"}) + "\r\n");
    EXPECT_EQ(shown, shownAs) << written;
  }
}

TEST(CabrilloReader, BadInputNeverCrashes) {
  const std::string line = qso({"7030", "CW", "2017-11-25", "2121", "Q1OWN", "599", "5", "SQ9E", "599", "15"});
  for (const std::string& text : test::badTextFiles(line)) {
    ReaderHarness h;
    h.import(kCabrillo, text);
    // How many lines a damaged text holds differs from text to text, so only the balance is
    // checked: each record read ends up either imported or rejected.
    EXPECT_EQ(h.run.recordsRead, h.run.recordsImported + h.run.recordsRejected);
  }
  ReaderHarness h;
  // An item of 100,000 characters must not swallow the line after it: two records are read and one
  // of them is imported.
  h.import(kCabrillo, "QSO: 1 2 3 4 5 6 7 8 9 0 " + std::string(100000, 'Q') + "\r\n" + line + "\r\n");
  EXPECT_EQ(h.run.recordsRead, 2);
  EXPECT_EQ(h.run.recordsImported, 1);
}

TEST(CabrilloReader, MissingFileIsARunTimeError) {
  ReaderHarness h;
  // Nothing writes NONE.LOG, so the import has to throw instead of ending normally with no
  // records.
  EXPECT_THROW(h.importFile(kCabrillo, h.dir / "NONE.LOG"), RunTimeError);
}

// Lines the reader takes as contacts: "QSO:" at the start, blanks before it allowed.
int64_t qsoLines(const std::filesystem::path& file) {
  // This count is made apart from the reader's own, so the corpus test can compare the two.
  InputFile input(file);
  std::string line;
  int64_t count = 0;
  while (input.readLine(line))
    if (startsWithNoCase(trimLeft(line), "QSO:")) ++count;
  return count;
}

TEST(CabrilloReader, RealLogsOfTheCorpus) {
  const std::filesystem::path folder = test::corpusDir() / "cabrillo";
  std::error_code ec;
  // With the error code argument a missing folder gives false instead of an exception, so the test
  // is skipped where there is no corpus.
  if (!std::filesystem::is_directory(folder, ec)) GTEST_SKIP() << "no corpus at " << folder;
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    SCOPED_TRACE(entry.path().filename().string());
    ReaderHarness h;
    h.importFile(kCabrillo, entry.path());
    const int64_t lines = qsoLines(entry.path());
    // A file without contact lines would pass the comparisons below as 0 equal to 0.
    EXPECT_GT(lines, 0);
    EXPECT_EQ(h.run.recordsRead, lines);
    // Stored and rejected contacts together must make up every contact line, so none can vanish
    // unnoticed.
    EXPECT_EQ(static_cast<int64_t>(h.stored().size()) + h.run.recordsRejected, lines);
    for (const StoredContact& c : h.stored()) {
      EXPECT_NE(c.call, "") << c.date;
      EXPECT_NE(c.frequency, "") << c.call;
      // A full date such as 10/26/00 has eight characters.
      EXPECT_EQ(c.date.size(), 8u) << c.call;
    }
    ++files;
  }
  // An empty folder would otherwise pass without one log having been read.
  EXPECT_GT(files, 0);
}

TEST(CabrilloReader, ImportedThroughTheCommand) {
  test::TempDir dir;
  // The data directory has to be set up before the command imports into it.
  createDataDirectory(dir / "data");
  test::writeFile(dir / "contest.log",
                  logOf({qso({"7030", "CW", "2017-11-25", "2121", "Q1OWN", "599", "5", "SQ9E", "599", "15"}),
                         qso({"7030", "CW", "2017-11-25", "2122", "Q1OWN", "599", "5", "EA2TT", "599", "14"})}));
  test::CommandResult r =
      test::runRidu2("import --data '" + (dir / "data").string() + "' --kind 53 --yes '" +
                     (dir / "contest.log").string() + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  // "2 Records Imported" and its line end are 19 characters; whatever the command prints after
  // them is not compared.
  EXPECT_EQ(r.out.substr(0, 19), "2 Records Imported\n");
  auto stored = test::storedContacts(dir / "data");
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[1].call, "EA2TT");
}

// A contest log as it goes to the sponsor, for the identify test.
const test::KindSample kSample{kCabrillo, [](const test::SampleContacts& contacts) {
  std::vector<std::string> lines;
  // The dashes go in from left to right: 20001026 becomes 2000-1026 and then 2000-10-26, so
  // position 7 already counts the first dash. Six items follow the time, an even count, so the
  // closing 14 belongs to the received exchange.
  for (const test::SampleContact& c : contacts)
    lines.push_back(qso({c.khzText(), c.cw() ? "CW" : "PH", c.yyyymmdd().insert(4, "-").insert(7, "-"), c.hhmm(),
                         "Q1OWN", c.cw() ? "599" : "59", "05", c.call, c.received, "14"}));
  return logOf(lines);
}};

}  // namespace
}  // namespace ridu2
