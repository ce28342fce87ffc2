// The Q4VY contest-log reader (kind 24) through the real record pipeline:
// listings built from the columns of the format, a header line per contest,
// the contacts read back from the log files (or, where trailing blanks
// matter, from the error report's copy of a contact whose call fails).
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "suite/errors.h"
#include "tests/field_table.h"
#include "tests/kind_samples.h"
#include "tests/reader_test_support.h"

namespace ridu2 {
namespace {

using test::ReaderHarness;
using test::StoredContact;

// The number selects the reader in the import calls below, and the sample at the end is registered
// under it.
constexpr int kQ4vy = 24;

using Values = test::FieldPairs;

// The columns of a contact line as the listing prints them.
constexpr Field kLineFields[] = {
    {"band", 1, 3}, {"mode", 4, 4}, {"date", 8, 9}, {"time", 18, 5}, {"own serial", 23, 7}, {"call", 30, 12},
};
// The shared columns end at 41 and the exchange columns of every contest start at 44, so the two
// sets can be written into one line without touching each other.
constexpr FieldTable kLine{kLineFields};

// The exchange columns of each contest.
constexpr Field kGenericFields[] = {{"sent", 44, 5}, {"received", 49, 5}, {"name", 54, 7}, {"qth", 61, 16}};
// Column 54 starts the zone here but the name in the generic listing and the serial in the prefix
// one. The header in force decides what the same text means, and several tests below rely on that.
constexpr Field kWorldWideFields[] = {{"sent", 44, 5}, {"received", 49, 5}, {"zone", 54, 3}};
constexpr Field kFieldDayFields[] = {{"class", 44, 7}, {"section", 51, 7}};
constexpr Field kNaQsoPartyFields[] = {{"name", 44, 12}, {"qth", 56, 13}};
// This listing has no sent column, nor do the California and Sweepstakes ones. Those two take the
// sent report from the own serial, but here it stays empty.
constexpr Field kSprintFields[] = {{"received", 44, 6}, {"name", 50, 12}, {"qth", 62, 7}};
constexpr Field kPrefixFields[] = {{"sent", 44, 5}, {"received", 49, 5}, {"serial", 54, 5}, {"mult", 59, 16}};
constexpr Field kCaliforniaFields[] = {{"received", 44, 5}, {"county", 49, 12}};
constexpr Field kSweepstakesFields[] = {{"received", 44, 6}, {"check", 50, 12}};
constexpr Field kIaruFields[] = {{"sent", 44, 5}, {"received", 49, 5}, {"zone", 54, 5}};

// Runs of blanks are counted out with this because they decide matches in the titles and widths in
// the records, and are hard to count by eye in a literal.
std::string blanks(size_t n) { return std::string(n, ' '); }

// The column titles that tell each contest, their blanks counted out.
const std::string kGenericTitles = "SENT RCVD NAME";
// This title and the IARU one both begin with "SENT RCVD ZONE". Only the blanks and words behind
// it tell them apart.
const std::string kWorldWideTitles = "SENT RCVD ZONE" + blanks(11) + "MULTS";
const std::string kFieldDayTitles = "CLASS" + blanks(3) + "QTH";
// The text brings its own "CALL WORKED" because three blanks must follow it, while header() leaves
// only two after the one it prints. A header made from it therefore shows the words twice.
const std::string kNaQsoPartyTitles = "CALL WORKED" + blanks(3) + "NAME" + blanks(9) + "QTH";
const std::string kSprintTitles = "CALL WORKED" + blanks(3) + "RCVD" + blanks(2) + "NAME";
const std::string kPrefixTitles = "SENT RCVD RCVD";
const std::string kCaliforniaTitles = "CALL WORKED" + blanks(3) + "RCVD" + blanks(3) + "QTH";
const std::string kSweepstakesTitles = "RCVD" + blanks(2) + "P CK";
const std::string kIaruTitles = "SENT RCVD ZONE" + blanks(2) + "QTH" + blanks(6) + "MULTS";

// A header line: "CALL WORKED" where the listing prints it, the contest's titles after it.
std::string header(const std::string& titles) { return "BND MODE   DATE    TIME  NR    CALL WORKED  " + titles; }

// A contact line: the shared columns, then the exchange through its contest's columns.
std::string contact(const Values& line, const FieldTable& exchange = FieldTable(kGenericFields),
                    const Values& values = {}) {
  // The line starts as 80 blanks, so a field left out reads as empty and the length stays the same
  // whatever is put in.
  std::string text(80, ' ');
  for (const auto& [name, value] : line) kLine.put(text, name, value);
  for (const auto& [name, value] : values) exchange.put(text, name, value);
  return text;
}

// A contact on 20 m CW, 6 January 1996 at 14:32, with the given call.
std::string twentyMetres(const std::string& call, const FieldTable& exchange = FieldTable(kGenericFields),
                         const Values& values = {}) {
  // The own serial is 15 in every such line. Contests without a sent column of their own can then
  // be checked for "15" as the report sent.
  return contact({{"band", " 20"}, {"mode", "CW"}, {"date", "06-Jan-96"}, {"time", "14:32"}, {"own serial", "15"},
                  {"call", call}},
                 exchange, values);
}

// The title line and the empty line in front are passed over. The date is rebuilt with the month
// as a number, so "06-Jan-96" becomes "01/06/96", and 20 m on CW becomes "14".
TEST(Q4vyReader, GenericContactGoesToItsSlots) {
  ReaderHarness h;
  auto stored = h.importedContacts(
      kQ4vy, test::textFile({"Q1HOME  GENERIC CONTEST LOG", "", header(kGenericTitles),
                             contact({{"band", " 20"},
                                      {"mode", "CW"},
                                      {"date", "06-Jan-96"},
                                      {"time", "14:32"},
                                      {"own serial", "15"},
                                      {"call", "DL1ABC"}},
                                     kGenericFields,
                                     {{"sent", "599"}, {"received", "579"}, {"name", "HANS"}, {"qth", "BERLIN"}})}));
  ASSERT_EQ(stored.size(), 1u);
  expectContact(stored[0], {.call = "DL1ABC",
                            .date = "01/06/96",
                            .time = "14:32",
                            .frequency = "14",
                            .reportSent = "599",
                            .reportReceived = "579",
                            .name = "HANS",
                            .qth = "BERLIN",
                            .mode = "CW",
                            .flags = ""});
  // Four lines were read but only one is a contact, and progress and the import count go by
  // contacts.
  EXPECT_EQ(h.control.progressStarts, 1);
  EXPECT_EQ(h.run.recordsImported, 1);
}

// Each case writes its values into the columns of one contest under that contest's header, so a
// header taken for the wrong contest shows up as values in the wrong slots.
TEST(Q4vyReader, EachContestPutsItsExchangeInItsSlots) {
  struct Case {
    std::string titles;
    FieldTable exchange;
    Values values;
    std::string reportSent, reportReceived, name, qth, flags;
  };
  // Two fields joined into one slot get a blank between them only if both are filled: "2A" and
  // "CT" give "2A CT", a section alone gives "CT", and a serial without a report gives "12". A
  // zone is read as a number, so "05" turns into "/q5", and "DARC", which is none, into "/i0".
  const Case cases[] = {
      {kGenericTitles, kGenericFields, {{"sent", "599"}, {"received", "589"}, {"name", "BOB"}, {"qth", "OHIO"}},
       "599", "589", "BOB", "OHIO", ""},
      {kWorldWideTitles, kWorldWideFields, {{"sent", "599"}, {"received", "579"}, {"zone", "05"}},
       "599", "579", "", "", "/q5"},
      {kFieldDayTitles, kFieldDayFields, {{"class", "2A"}, {"section", "CT"}}, "", "", "", "", "2A CT"},
      {kFieldDayTitles, kFieldDayFields, {{"section", "CT"}}, "", "", "", "", "CT"},
      {kNaQsoPartyTitles, kNaQsoPartyFields, {{"name", "BOB"}, {"qth", "OH"}}, "", "", "BOB", "OH", ""},
      {kSprintTitles, kSprintFields, {{"received", "123"}, {"name", "BOB"}, {"qth", "OH"}}, "", "123", "BOB", "OH",
       ""},
      {kPrefixTitles, kPrefixFields, {{"sent", "599"}, {"received", "599"}, {"serial", "12"}, {"mult", "DL1"}},
       "599", "599 12", "", "", "New Mult - DL1"},
      {kPrefixTitles, kPrefixFields, {{"serial", "12"}}, "", "12", "", "", ""},
      {kCaliforniaTitles, kCaliforniaFields, {{"received", "27"}, {"county", "ALAM"}}, "15", "27 ALAM", "", "", ""},
      {kSweepstakesTitles, kSweepstakesFields, {{"received", "27A"}, {"check", "72 CT"}}, "15", "27A 72 CT", "", "",
       ""},
      {kIaruTitles, kIaruFields, {{"sent", "599"}, {"received", "599"}, {"zone", "28"}}, "599", "599", "", "",
       "/i28"},
      {kIaruTitles, kIaruFields, {{"zone", "DARC"}}, "", "", "", "", "/i0"},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    auto stored =
        h.importedContacts(kQ4vy, test::textFile({header(c.titles), twentyMetres("Q1ABC", c.exchange, c.values)}));
    ASSERT_EQ(stored.size(), 1u) << c.titles;
    expectContact(stored[0],
                  {.reportSent = c.reportSent,
                   .reportReceived = c.reportReceived,
                   .name = c.name,
                   .qth = c.qth,
                   .flags = c.flags},
                  c.titles);
  }
}

// The record as the reader filled and normalised it, trailing blanks
// included: the call Q12 fails the check, so the error report gets it whole.
TransferRecord filledRecord(ReaderHarness& h, const std::string& titles, const FieldTable& exchange,
                            const Values& values) {
  // The harness must be a new one for each call, because exactly one rejected contact is expected
  // and the first is returned.
  h.import(kQ4vy, test::textFile({header(titles), twentyMetres("Q12", exchange, values)}));
  EXPECT_EQ(h.control.rejected.size(), 1u);
  // An empty record is returned when nothing was rejected. The caller's comparisons then fail in
  // the ordinary way instead of indexing an empty list.
  return h.control.rejected.empty() ? TransferRecord{} : h.control.rejected[0];
}

TEST(Q4vyReader, OverrideTextsJoinTheReportsAndTheZone) {
  ReaderHarness h;
  TransferRecord generic = filledRecord(h, kGenericTitles, kGenericFields, {{"sent", "599"}, {"received", "579"}});
  // The report slots are 12 characters wide, so three characters of report leave nine blanks. With
  // the override texts empty, nothing else may be added.
  EXPECT_EQ(generic.reportSent(), "599" + blanks(9));
  EXPECT_EQ(generic[kReportReceived], "579" + blanks(9));

  ReaderHarness zone;
  TransferRecord worldWide = filledRecord(zone, kWorldWideTitles, kWorldWideFields, {{"zone", "14"}});
  EXPECT_EQ(worldWide.flags(), "/q14 ");  // an empty setting 154 leaves the blank
  EXPECT_EQ(worldWide.reportSent(), blanks(12));

  ReaderHarness blankZone;
  // With the zone columns blank no "/q" entry is made at all, so the flags are empty and not
  // "/q0".
  EXPECT_EQ(filledRecord(blankZone, kWorldWideTitles, kWorldWideFields, {{"sent", "599"}}).flags(), "");

  ReaderHarness noMult;
  // The prefix contest behaves differently: without a multiplier the flags are 22 blanks and not
  // an empty text.
  EXPECT_EQ(filledRecord(noMult, kPrefixTitles, kPrefixFields, {{"sent", "599"}}).flags(), blanks(22));

  ReaderHarness california;
  TransferRecord cqp = filledRecord(california, kCaliforniaTitles, kCaliforniaFields,
                                    {{"received", "27"}, {"county", "ALAMEDA"}});
  EXPECT_EQ(cqp.reportSent(), "15" + blanks(10));
  // The slot is filled to its 12 characters: two for "27", a blank, seven for "ALAMEDA" and two
  // blanks left over.
  EXPECT_EQ(cqp[kReportReceived], "27 ALAMEDA  ");
}

// A title that is one blank off is not recognised and the listing counts as Generic. Column 54
// then starts the name, so "14" goes there and the flags stay empty.
TEST(Q4vyReader, HeaderTextsMustHaveTheirBlanksExactly) {
  struct Case {
    std::string titles;
    std::string flags;  // what the zone column 54 makes of "14"
  };
  const Case cases[] = {
      {kWorldWideTitles, "/q14"},
      {"SENT RCVD ZONE" + blanks(10) + "MULTS", ""},  // one blank short: Generic, zone read as a name
      {"SENT RCVD ZONE" + blanks(12) + "MULTS", ""},
      {kIaruTitles, "/i14"},
      {"SENT RCVD ZONE" + blanks(3) + "QTH" + blanks(6) + "MULTS", ""},
      {toLower(kIaruTitles), "/i14"},  // the header is upper-cased before the search
  };
  // World Wide columns are used for every case. That also suits the IARU header, because its zone
  // starts at the same column 54.
  for (const Case& c : cases) {
    ReaderHarness h;
    auto stored = h.importedContacts(
        kQ4vy, test::textFile({header(c.titles), twentyMetres("Q1ABC", kWorldWideFields, {{"zone", "14"}})}));
    ASSERT_EQ(stored.size(), 1u) << c.titles;
    EXPECT_EQ(stored[0].flags, c.flags) << c.titles;
  }
}

TEST(Q4vyReader, TheContestNameShowsAtRowFiveUntilTheEnd) {
  ReaderHarness h;
  std::vector<std::string> shown;
  // The escape check comes once for each contact, so each call catches the contest name that is on
  // the screen while that contact is handled. Columns 29 to 60 are the 32 cells the reader clears
  // at the end.
  h.control.onEscapeCheck = [&] { shown.push_back(h.suite.screen.rowText(5).substr(28, 32)); };
  // The row is filled with a visible character beforehand, so cells the reader leaves alone can be
  // told from cells it blanks.
  h.suite.screen.printAt(5, 1, std::string(80, '#'));
  h.import(kQ4vy, test::textFile({twentyMetres("Q1AAA"), header(kSweepstakesTitles), twentyMetres("Q1BBB"),
                         header(kWorldWideTitles), twentyMetres("Q1CCC"), header("CALL WORKED  SOMETHING ELSE"),
                         twentyMetres("Q1DDD")}));
  // Four contacts give four entries, and the header lines add none.
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0], std::string(32, '#'));  // no header yet: nothing shown
  // The name is 24 characters long and leaves the last eight cells untouched. The next name has
  // 21, so three letters, "est", remain behind it. "Generic Contest" then has 15 and leaves nine
  // letters of what was there.
  EXPECT_EQ(shown[1], "ARRL Sweepstakes Contest" + std::string(8, '#'));
  EXPECT_EQ(shown[2], "CQ World Wide Contestest" + std::string(8, '#'));  // written over, not cleared
  EXPECT_EQ(shown[3], "Generic Contestontestest" + std::string(8, '#'));
  // At the end the whole field is blanked, 32 cells from the 29th, and the 28 before it and the 20
  // behind it keep their marks.
  EXPECT_EQ(h.suite.screen.rowText(5), std::string(28, '#') + blanks(32) + std::string(20, '#'));
}

TEST(Q4vyReader, ContactsBeforeAnyHeaderAreGenericAndAHeaderIsTestedAsAContact) {
  ReaderHarness h;
  // Dashes at indexes 9 and 13, columns 10 and 14, are where a date such as "06-Jan-96" has them.
  // The line now passes as a contact as well as a header: it sets the contest for the line after
  // it and is itself tried and rejected.
  std::string headerLikeContact = header(kSweepstakesTitles);
  headerLikeContact[9] = '-';
  headerLikeContact[13] = '-';
  auto stored = h.importedContacts(
      kQ4vy, test::textFile({twentyMetres("Q1AAA", kGenericFields, {{"name", "BOB"}}), headerLikeContact,
                             twentyMetres("Q1BBB", kSweepstakesFields, {{"received", "1A"}, {"check", "72 CT"}})}));
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].name, "BOB");
  EXPECT_EQ(stored[1].reportReceived, "1A 72 CT");
  ASSERT_EQ(h.control.rejected.size(), 1u);  // the header line: its call columns hold "CALL WORKE"
}

// Month names become numbers, and a name that is not found counts as 01. A blank in front of the
// hour is kept and an empty time stays empty. Band text without a number counts as 0, which gives
// "28" on CW.
TEST(Q4vyReader, DateTimeBandAndMode) {
  struct Case {
    std::string band, mode, date, time;
    std::string expectDate, expectTime, expectFrequency, expectMode;
  };
  const Case cases[] = {
      {" 20", "CW", "06-Jan-96", "14:32", "01/06/96", "14:32", "14", "CW"},
      {" 20", "SSB", "31-Dec-95", "23:59", "12/31/95", "23:59", "14.2", "SSB"},
      {"160", "CW", "06-Feb-96", " 9:05", "02/06/96", " 9:05", "1.8", "CW"},
      {" 15", "SSB", "06-Mar-96", "09:05", "03/06/96", "09:05", "21.3", "SSB"},
      {" 12", "CW", "06-Jun-96", "09:05", "06/06/96", "09:05", "24.9", "CW"},
      {" 10", "SSB", "06-Nov-96", "09:05", "11/06/96", "09:05", "28.5", "SSB"},
      {"ABC", "CW", "06-jan-96", "09:05", "01/06/96", "09:05", "28", "CW"},  // no band: 0; no month: 01
      {" 40", "SSB", "06-Sep-96", "", "09/06/96", "", "7.2", "SSB"},
      {" 80", "CW", "06-Oct-96", "", "10/06/96", "", "3.5", "CW"},
  };
  // No header is given, so these lines are read as Generic. The columns tested here come before
  // the exchange and do not depend on the contest.
  for (const Case& c : cases) {
    ReaderHarness h;
    auto stored = h.importedContacts(
        kQ4vy, test::textFile({contact(
                   {{"band", c.band}, {"mode", c.mode}, {"date", c.date}, {"time", c.time}, {"call", "Q1ABC"}})}));
    ASSERT_EQ(stored.size(), 1u) << c.date;
    EXPECT_EQ(stored[0].date, c.expectDate) << c.date;
    EXPECT_EQ(stored[0].time, c.expectTime) << c.date;
    EXPECT_EQ(stored[0].frequency, c.expectFrequency) << c.date;
    EXPECT_EQ(stored[0].mode, c.expectMode) << c.date;
  }
}

// Only the month is converted. The day is copied as it stands, so " 6" does not become "06". The
// call Q12 fails so that the date can be read from the rejected record.
TEST(Q4vyReader, ADayWithABlankKeepsItsBlank) {
  ReaderHarness h;
  h.import(kQ4vy, test::textFile({contact({{"band", " 20"}, {"date", " 6-Jan-96"}, {"call", "Q12"}})}));
  ASSERT_EQ(h.control.rejected.size(), 1u);
  EXPECT_EQ(h.control.rejected[0].date(), "01/ 6/96");
}

TEST(Q4vyReader, CodesAbove128AreFoldedDown) {
  ReaderHarness h;
  // The name is written as two literals because "A" is a hexadecimal digit and would otherwise be
  // taken into the escape before it. "N" is none, so the QTH can stay in one piece.
  auto stored = h.importedContacts(kQ4vy, test::textFile({twentyMetres("Q1ABC", kGenericFields,
                                                                       {{"name",
                                                                         "\xC8"
                                                                         "ANS"},
                                                                        {"qth", "M\x80NCHEN"}})}));
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].name, "HANS");         // code 200 becomes 72
  EXPECT_EQ(stored[0].qth, "M\x80NCHEN");    // 128 itself stays
}

// The first line is cut after the call columns and trimmed, which leaves 34 characters. The fields
// behind its end must read as empty and the contact must still be stored.
TEST(Q4vyReader, ShortLinesReadAsPaddedAndLongOnesAsTheirFirstEightyColumns) {
  ReaderHarness h;
  std::string line = twentyMetres("Q1ABC", kGenericFields, {{"qth", "BERLIN"}});
  // The line is 100 characters long. The 20 behind column 80 must neither spill into the QTH,
  // which ends at 76, nor turn into a line of their own.
  std::string longLine = twentyMetres("Q2ABC", kGenericFields, {{"qth", "PARIS"}}) + "XXXXXXXXXXXXXXXXXXXX";
  auto stored = h.importedContacts(kQ4vy, test::textFile({trimRight(line.substr(0, 41)), longLine}));
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].call, "Q1ABC");
  EXPECT_EQ(stored[0].reportSent, "");
  EXPECT_EQ(stored[0].qth, "");
  EXPECT_EQ(stored[1].qth, "PARIS");
}

TEST(Q4vyReader, LinesWithoutTheDateDashesAreSkipped) {
  ReaderHarness h;
  std::string noDash = twentyMetres("Q1AAA");
  // Index 13 is column 14, the second dash of the date. The first dash is still there, so one dash
  // is not enough to make a line a contact.
  noDash[13] = ' ';
  auto stored =
      h.importedContacts(kQ4vy, test::textFile({"PAGE 1", noDash, "", "TOTAL 1 CONTACT", twentyMetres("Q1BBB")}));
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].call, "Q1BBB");
  // Skipped lines leave no trace: they are not reported as rejected, and the count of records read
  // takes in only the one contact.
  EXPECT_TRUE(h.control.rejected.empty());
  EXPECT_EQ(h.run.recordsRead, 1);
}

// The bad contact stands first, so the stored one proves that reading went on after it.
TEST(Q4vyReader, ARejectedContactIsReportedAndReadingGoesOn) {
  ReaderHarness h;
  h.import(kQ4vy, test::textFile({twentyMetres("Q12"), twentyMetres("Q1ABC")}));
  ASSERT_EQ(h.control.rejected.size(), 1u);
  EXPECT_EQ(h.control.rejected[0].call(), "Q12");
  ASSERT_EQ(h.stored().size(), 1u);
  EXPECT_EQ(h.run.recordsRejected, 1);
}

TEST(Q4vyReader, DeclinedConfirmationStopsBeforeTheNextLine) {
  ReaderHarness h;
  // Every question is now answered with no. The header sets a contest name on the screen before
  // the first contact asks for its confirmation.
  h.control.answerYes = false;
  h.suite.screen.printAt(5, 1, std::string(80, '#'));
  h.import(kQ4vy, test::textFile({header(kWorldWideTitles), twentyMetres("Q1ABC"), twentyMetres("Q2ABC")}));
  EXPECT_TRUE(h.stored().empty());
  EXPECT_EQ(h.control.confirmations, 1);
  // One record read shows that the second contact line was never taken up after the refusal.
  EXPECT_EQ(h.run.recordsRead, 1);
  // The contest name is cleared on this early way out too, not only at the end of the file.
  EXPECT_EQ(h.suite.screen.rowText(5).substr(28, 32), blanks(32));
}

TEST(Q4vyReader, DeclineAndEscapeStopReading) {
  test::expectDeclineAndEscapeToStop(
      kQ4vy, test::textFile({twentyMetres("Q1ABC"), twentyMetres("Q2ABC"), twentyMetres("Q3ABC")}));
}

TEST(Q4vyReader, BadInputEndsWithoutACrash) {
  test::expectEveryRecordAccountedFor(kQ4vy, test::badTextFiles(twentyMetres("Q1ABC")));
}

TEST(Q4vyReader, MissingFileIsARunTimeError) {
  ReaderHarness h;
  // Unlike import, which is given the contents, importFile is given a path, here one where no file
  // was made.
  EXPECT_THROW(h.importFile(kQ4vy, h.dir / "NONE.LOG"), RunTimeError);
}

// A printed listing of a contest log, for the identify test.
const test::KindSample kSample{kQ4vy, [](const test::SampleContacts& contacts) {
  // The title line and the empty line come before the header as in a printed listing. The header
  // makes the contest Generic, so the contacts must be written with the generic columns.
  std::vector<std::string> lines = {"Q1HOME  GENERIC CONTEST LOG", "", header(kGenericTitles)};
  int serial = 1;
  // The own serial counts up from 1 by one for each contact. The band is set to the right of its
  // three columns, so "40" is printed as " 40".
  for (const test::SampleContact& c : contacts)
    lines.push_back(contact({{"band", test::rightAligned(c.metresText(), 3)}, {"mode", c.mode}, {"date", c.ddMonyy()},
                             {"time", c.hh_mm()}, {"own serial", std::to_string(serial++)}, {"call", c.call}},
                            FieldTable(kGenericFields),
                            {{"sent", c.sent}, {"received", c.received}, {"name", c.name}, {"qth", c.qth}}));
  return test::textFile(lines);
}};

}  // namespace
}  // namespace ridu2
