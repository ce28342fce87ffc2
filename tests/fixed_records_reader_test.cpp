// The fixed-record readers (source kinds 12, 17, 33 and 41) through the real
// record pipeline: records built from the layouts below, contacts read back
// from the log files they were stored in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/field_table.h"
#include "tests/kind_samples.h"
#include "tests/random_fixture.h"
#include "tests/reader_test_support.h"

namespace ridu2 {
namespace {

using test::ReaderHarness;
using test::StoredContact;

// The number in each name is the record length in bytes that kind uses, and the same number is
// passed to build() below. The kind itself is the value on the right, so kFixed83 is kind 33 and
// kFixed128 is kind 41.
constexpr int kFixed107 = 12, kFixed57 = 17, kFixed83 = 33, kFixed128 = 41;

// Each entry gives a field's name, its first character counted from 1, and its width. The date at
// 7 with width 8 therefore fills characters 7 to 14, and the frequency starts right behind it at
// 15. The QSL field at 106 with width 2 ends exactly on the last character, 107, while characters
// 41 to 45 belong to no field.
constexpr Field k107Layout[] = {
    {"call", 1, 6},       {"date", 7, 8},    {"frequency", 15, 8}, {"mode", 23, 3},
    {"sent", 26, 5},      {"received", 31, 5}, {"time", 36, 5},    {"name", 46, 10},
    {"qth", 56, 20},      {"comment", 76, 30}, {"qsl", 106, 2},
};
constexpr FieldTable k107{k107Layout};

// This record has no mode field, so the mode a test expects for kind 17 has to come from the
// frequency. The frequency has four characters, enough for "14.2" but not for "14.025".
constexpr Field k57Layout[] = {
    {"time", 1, 8}, {"frequency", 9, 4}, {"call", 13, 11}, {"date", 24, 10}, {"name", 34, 24},
};
constexpr FieldTable k57{k57Layout};

// The callsign starts at character 19, behind 18 characters that no field names. The record
// carries a band instead of a frequency, and an exchange that is stored together with the received
// report.
constexpr Field k83Layout[] = {
    {"call", 19, 12}, {"date", 31, 9},     {"time", 40, 4},      {"band", 44, 7},
    {"mode", 51, 5},  {"received", 56, 6}, {"exchange", 62, 6},
};
constexpr FieldTable k83{k83Layout};

// Here the received report comes before the sent one, the reverse of the 107-byte record, so
// swapped slots would show up in the field test. The fields end at character 97, but a record
// still takes 128 bytes.
constexpr Field k128Layout[] = {
    {"call", 1, 12}, {"name", 13, 12},    {"frequency", 25, 8}, {"mode", 33, 4},  {"date", 37, 8},
    {"time", 45, 4}, {"received", 49, 3}, {"sent", 52, 3},      {"qth", 79, 18},  {"qsl", 97, 1},
};
constexpr FieldTable k128{k128Layout};

using Values = std::initializer_list<std::pair<std::string_view, std::string_view>>;

// These builders pin the record length. The tests join records with nothing between them, so a
// length that differs from the reader's would shift every later record in the file.
std::string record107(Values values) { return k107.build(values, 107); }
std::string record57(Values values) { return k57.build(values, 57); }
std::string record83(Values values) { return k83.build(values, 83); }
std::string record128(Values values) { return k128.build(values, 128); }
// Kind 41 files start with one full record that is not a contact. Tests of that kind put this in
// front of their contacts, since the reader drops the first 128 bytes.
const std::string kHeader128 = record128({{"call", "HEADER"}, {"name", "000000000042"}});

// The values are chosen to show what is cut or changed on the way to the log: the "/" ending the
// callsign is dropped, the frequency keeps four characters ("14.025" becomes "14.0"), and the
// comment lands in the flags slot with its first 20 characters. Both QSL slots become "Y" because
// the field holds both letters.
TEST(FixedRecordReader107, FieldsGoToTheirSlots) {
  ReaderHarness h;
  auto stored = h.importedContacts(kFixed107, record107({{"call", "K1ABC/"},
                                                         {"date", "07-04-95"},
                                                         {"frequency", "14.025"},
                                                         {"mode", "CW"},
                                                         {"sent", "599"},
                                                         {"received", "579"},
                                                         {"time", "23:05"},
                                                         {"name", "Hank"},
                                                         {"qth", "Boston"},
                                                         {"comment", "first contact of the new rig ok"},
                                                         {"qsl", "RS"}}));
  ASSERT_EQ(stored.size(), 1u);
  expectContact(stored[0], {.call = "K1ABC",
                            .date = "07/04/95",
                            .time = "23:05",
                            .frequency = "14.0",
                            .reportSent = "599",
                            .reportReceived = "579",
                            .name = "Hank",
                            .qth = "Boston",
                            .qslSent = "Y",
                            .qslReceived = "Y",
                            .mode = "CW",
                            .flags = "first contact of the"});
}

// The date is checked after characters 3 and 6 have been overwritten. "1-5-94" turns into
// "1-/-9/", which still holds a "-", so an empty date is stored; "12 5 94" turns into "12/5 /4"
// and fails on the blank. The contact itself is kept in either case. For QSL, an S means sent and
// an R received, in either order, and another letter such as "x" counts for neither.
TEST(FixedRecordReader107, DatesAndQslLetters) {
  struct Case {
    std::string date, qsl;
    std::string storedDate, sent, received;
  };
  const Case cases[] = {
      {"12-25-94", "", "12/25/94", "N", "N"},
      // Characters 3 and 6 become "/" whatever they were, so a date written
      // with blanks is kept.
      {"12 25 94", "s", "12/25/94", "Y", "N"},
      {"12.25.94", "R", "12/25/94", "N", "Y"},
      {"1-5-94", "SR", "", "Y", "Y"},   // a "-" left over
      {"12 5 94", "x", "", "N", "N"},     // a blank left over
      {"7/4/9", "", "", "N", "N"},        // too short
  };
  // A new harness for each case keeps the contact under test at stored[0].
  for (const Case& c : cases) {
    ReaderHarness h;
    auto stored = h.importedContacts(kFixed107, record107({{"call", "K1ABC"}, {"date", c.date}, {"qsl", c.qsl}}));
    ASSERT_EQ(stored.size(), 1u) << c.date;
    EXPECT_EQ(stored[0].date, c.storedDate) << c.date;
    EXPECT_EQ(stored[0].qslSent, c.sent) << c.qsl;
    EXPECT_EQ(stored[0].qslReceived, c.received) << c.qsl;
  }
}

// The zero record works as an end mark: it is neither counted as read nor reported as a rejected
// contact, and the valid K2ABC behind it is never reached.
TEST(FixedRecordReader107, ARecordOfZeroBytesEndsTheData) {
  ReaderHarness h;
  auto stored = h.importedContacts(
      kFixed107, record107({{"call", "K1ABC"}}) + std::string(107, '\0') + record107({{"call", "K2ABC"}}));
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].call, "K1ABC");
  EXPECT_EQ(h.run.recordsRead, 1);
  EXPECT_TRUE(h.control.rejected.empty());
}

// The end mark of kind 17 is "/EOF" in the time field, and blanks may stand before it. It wins
// over the rest of its record: K3ABC has a callsign in place but is neither stored nor counted,
// and K4ABC behind it is not read.
TEST(FixedRecordReader57, FieldsGoToTheirSlotsUntilEof) {
  ReaderHarness h;
  auto stored = h.importedContacts(kFixed57, record57({{"time", "23:05:12"},
                                                       {"frequency", "14.2"},
                                                       {"call", "K1ABC"},
                                                       {"date", "07/04/1995"},
                                                       {"name", "   Bartholomew Jones"}}) +
                                                 record57({{"time", "0930"}, {"frequency", "7"}, {"call", "K2ABC"}}) +
                                                 record57({{"time", "  /EOF"}, {"call", "K3ABC"}}) +
                                                 record57({{"call", "K4ABC"}}));
  ASSERT_EQ(stored.size(), 2u);
  expectContact(stored[0], {.call = "K1ABC",
                            .date = "07/04/95",
                            .time = "23:05",
                            .frequency = "14.2",
                            .name = "Bartholomew",  // 12 characters, the last a blank
                            .mode = "SSB"});
  // The time is the field's first five characters as they stand, so "23:05:12" gives "23:05" while
  // four digits without a colon get none added.
  EXPECT_EQ(stored[1].time, "0930");
  EXPECT_EQ(stored[1].mode, "CW");  // exactly on the band edge
  EXPECT_EQ(h.run.recordsRead, 2);
  EXPECT_TRUE(h.control.rejected.empty());
}

// Three lines show how values of a printed log are translated: the date goes from day-month-year
// to month/day/year, the band becomes a frequency, and the exchange is appended to the received
// report after a blank, so "599" and "MA" give "599 MA".
TEST(FixedRecordReader83, ContactLinesOfAPrintedLog) {
  ReaderHarness h;
  auto stored =
      h.importedContacts(kFixed83, record83({{"call", "K1ABC"},
                                             {"date", "05-Mar-94"},
                                             {"time", "1432"},
                                             {"band", " 20 Mtr"},
                                             {"mode", "CW"},
                                             {"received", "599"},
                                             {"exchange", "MA"}}) +
                                       record83({{"call", "K2ABC"},
                                                 {"date", "05-Jun-9"},
                                                 {"band", "40Mtr"},
                                                 {"mode", "VOICE"},
                                                 {"received", "599"},
                                                 {"exchange", "05"}}) +
                                       record83({{"call", "K3ABC"}, {"date", "05-MAR-94"}, {"band", " 20 M"}}));
  ASSERT_EQ(stored.size(), 3u);
  expectContact(stored[0], {.call = "K1ABC",
                            .date = "03/05/94",
                            .time = "14:32",
                            .frequency = "14",
                            .reportReceived = "599 MA",
                            .mode = "CW"});
  EXPECT_EQ(stored[1].date, "06/05/90");   // the blank after the year becomes "0"
  EXPECT_EQ(stored[1].mode, "SSB");
  // The frequency depends on the mode as well as the band: 40 metres with VOICE gives 7.2, a phone
  // frequency, while the CW contact on 20 metres above gets the band edge, 14.
  EXPECT_EQ(stored[1].frequency, "7.2");
  EXPECT_EQ(stored[1].reportReceived, "59 05");  // the report form of phone
  EXPECT_EQ(stored[2].date, "00/05/94");   // month names in capitals are not in the table
  EXPECT_EQ(stored[2].frequency, "");      // no "Mtr"
}

// A day of one digit, printed with a blank before it or not, keeps its month.
TEST(FixedRecordReader83, DaysOfOneDigit) {
  struct Case {
    std::string date, stored;
  };
  // "5-Jun-94" is one character shorter than the other forms, so its month starts one place
  // earlier; a reader using fixed offsets would miss it. The last case shows that day and month
  // are handled apart: the unknown "JUN" gives month 00, but the day still becomes 05.
  const Case cases[] = {
      {" 5-Jun-94", "06/05/94"}, {"5-Jun-94", "06/05/94"}, {"05-Jun-94", "06/05/94"},
      {"15-Jun-94", "06/15/94"}, {" 5-JUN-94", "00/05/94"},
  };
  std::string file;
  // All cases go into one file with the same callsign. The first three even end up with the same
  // date, so the count below also requires that repeated contacts are kept.
  for (const Case& c : cases) file += record83({{"call", "K1ABC"}, {"date", c.date}});
  ReaderHarness h;
  auto stored = h.importedContacts(kFixed83, file);
  // This must stop the test on a mismatch, because the loop pairs stored[i] with cases[i] by
  // position.
  ASSERT_EQ(stored.size(), std::size(cases));
  for (size_t i = 0; i < stored.size(); ++i) EXPECT_EQ(stored[i].date, cases[i].stored) << cases[i].date;
}

// Skipped and rejected are different outcomes. The "TIME-1432" line and the line with a form feed
// are passed over silently, whereas "Q12" is taken as a contact, fails the callsign check and is
// reported.
TEST(FixedRecordReader83, TimeLinesAndLinesWithoutACallAreSkipped) {
  ReaderHarness h;
  std::string control = record83({{"date", "05-Mar-94"}});
  // Index 18 counts from 0 and is character 19 of the layout, the first of the callsign field.
  control[18] = '\x0c';  // a form feed where the callsign begins
  auto stored =
      h.importedContacts(kFixed83, record83({{"call", "TIME-1432"}}) + control + record83({{"call", "K1ABC"}}) +
                                       record83({{"call", "Q12"}}) + record83({{"call", "K2ABC"}}));
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].call, "K1ABC");
  EXPECT_EQ(stored[1].call, "K2ABC");
  ASSERT_EQ(h.control.rejected.size(), 1u);  // a rejected contact neither ends nor suspends the reading
  EXPECT_EQ(h.control.rejected[0].call(), "Q12");
}

// Each kind makes its Escape check before each record is read, as every
// other reader does: a key waiting before the first record stores nothing.
TEST(FixedRecordReaders, EscapeIsCheckedBeforeEachRecordIsRead) {
  struct Case {
    int kind;
    std::string threeContacts;
  };
  // Three contacts per kind, so that a check can fall before the first record and between later
  // ones. Kind 41 needs its header in front, which makes its first contact the second record of
  // the file.
  const Case cases[] = {
      {kFixed107, record107({{"call", "K1ABC"}}) + record107({{"call", "K2ABC"}}) + record107({{"call", "K3ABC"}})},
      {kFixed57, record57({{"call", "K1ABC"}}) + record57({{"call", "K2ABC"}}) + record57({{"call", "K3ABC"}})},
      {kFixed83, record83({{"call", "K1ABC"}}) + record83({{"call", "K2ABC"}}) + record83({{"call", "K3ABC"}})},
      {kFixed128, kHeader128 + record128({{"call", "K1ABC"}}) + record128({{"call", "K2ABC"}}) +
                      record128({{"call", "K3ABC"}})},
  };
  for (const Case& c : cases) test::expectEscapeCheckedBeforeEachRecord(c.kind, c.threeContacts);
}

// The Escape check comes before every record read, a skipped one too, so a
// long run of skipped lines can be stopped.
TEST(FixedRecordReader83, SkippedLinesAreCheckedForEscapeToo) {
  const std::string time = record83({{"call", "TIME-1432"}});
  // Six records: a time line, K1ABC, two time lines, K2ABC and the invalid Q12.
  const std::string file =
      time + record83({{"call", "K1ABC"}}) + time + time + record83({{"call", "K2ABC"}}) + record83({{"call", "Q12"}});
  ReaderHarness all;
  all.import(kFixed83, file);
  // One check for each of the six records, and none extra at the end of the file. Only three count
  // as read: the skipped time lines do not, but the rejected Q12 does.
  EXPECT_EQ(all.control.escapeChecks, 6);
  EXPECT_EQ(all.run.recordsRead, 3);

  ReaderHarness stopped;
  stopped.control.stopAtEscapeCheck = 3;  // before the line after K1ABC
  auto stored = stopped.importedContacts(kFixed83, file);
  EXPECT_EQ(test::callsOf(stored), std::vector<std::string>{"K1ABC"});
  EXPECT_EQ(stopped.run.abortFlag, 1);
  // The count stays at the check that stopped the import, so nothing asks again after the abort.
  EXPECT_EQ(stopped.control.escapeChecks, 3);
}

// The header does not count as a record read. The leading blank of the callsign is dropped, "930"
// is filled up to "09:30", and the frequency keeps all of "14.025", unlike kind 12, which cuts it
// to four characters.
TEST(FixedRecordReader128, HeaderIsSkippedAndFieldsGoToTheirSlots) {
  ReaderHarness h;
  auto stored = h.importedContacts(kFixed128, kHeader128 + record128({{"call", " K1ABC"},
                                                                      {"name", "Hank"},
                                                                      {"frequency", "14.025"},
                                                                      {"mode", "CW"},
                                                                      {"date", "07 04 95"},
                                                                      {"time", "930"},
                                                                      {"received", "579"},
                                                                      {"sent", "599"},
                                                                      {"qth", "Boston"},
                                                                      {"qsl", "s"}}));
  ASSERT_EQ(stored.size(), 1u);
  expectContact(stored[0], {.call = "K1ABC",
                            .date = "07/04/95",
                            .time = "09:30",
                            .frequency = "14.025",
                            .reportSent = "599",
                            .reportReceived = "579",
                            .name = "Hank",
                            .qth = "Boston",
                            .qslSent = "Y",
                            .qslReceived = "N",
                            .mode = "CW"});
  EXPECT_EQ(h.run.recordsRead, 1);
}

// Unlike kind 12, an odd date is stored as it comes out, not emptied. A blank or "-" at character
// 3 or 6 becomes "/", and a blank elsewhere inside the date becomes "0". In "7 4 95" those two
// places hold digits, so only its blanks change and "704095" results. The time is moved to the
// right and its blanks filled with zeros: "5" gives 00:05, "9 3" gives 09:03 and an empty field
// 00:00. The single QSL letter Y sets both slots, S only the sent one.
TEST(FixedRecordReader128, DatesTimesAndQslLetters) {
  struct Case {
    std::string date, time, qsl;
    std::string storedDate, storedTime, sent, received;
  };
  const Case cases[] = {
      {"07-04-95", "1432", "Y", "07/04/95", "14:32", "Y", "Y"},
      {"07/04/95", "0005", "n", "07/04/95", "00:05", "N", "N"},
      {"7 4 95", "5", "", "704095", "00:05", "N", "N"},  // characters 3 and 6 only
      {"07 4 95", "", "S", "07/4095", "00:00", "Y", "N"},
      {"", "930", "", "", "09:30", "N", "N"},
      {"07.04.95", "14325", "", "07.04.95", "14:32", "N", "N"},
      {"07-04-95", "9 3", "", "07/04/95", "09:03", "N", "N"},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    auto stored = h.importedContacts(
        kFixed128, kHeader128 + record128({{"call", "K1ABC"}, {"date", c.date}, {"time", c.time}, {"qsl", c.qsl}}));
    ASSERT_EQ(stored.size(), 1u) << c.date;
    EXPECT_EQ(stored[0].date, c.storedDate) << c.date;
    EXPECT_EQ(stored[0].time, c.storedTime) << c.time;
    EXPECT_EQ(stored[0].qslSent, c.sent) << c.qsl;
    EXPECT_EQ(stored[0].qslReceived, c.received) << c.qsl;
  }
}

// A partial last record still counts as a contact if its callsign is there, even when the cut
// falls inside that field, as with "K2A". The 18 blanks bring "K2A" to the callsign's place in the
// 83-byte record. A cut header yields nothing, and nine zero bytes end the data just as a full
// zero record does.
TEST(FixedRecordReaders, FilesCutShortOrWithoutContacts) {
  struct Case {
    const char* what;
    int kind;
    std::string bytes;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"an empty file", kFixed107, "", {}},
      {"an empty file", kFixed57, "", {}},
      {"an empty file", kFixed83, "", {}},
      {"an empty file", kFixed128, "", {}},
      {"only a header", kFixed128, kHeader128, {}},
      {"a header cut short", kFixed128, kHeader128.substr(0, 50), {}},
      {"a last record cut short", kFixed107, record107({{"call", "K1ABC"}}) + "K2ABC 07-04-95", {"K1ABC", "K2ABC"}},
      {"a last record cut short", kFixed57, record57({{"call", "K1ABC"}}) + "12:00   14.0K2ABC", {"K1ABC", "K2ABC"}},
      {"a last record cut short", kFixed83, record83({{"call", "K1ABC"}}) + std::string(18, ' ') + "K2A",
       {"K1ABC", "K2A"}},
      {"a last record cut short", kFixed128, kHeader128 + "K2ABC", {"K2ABC"}},
      {"a last record of zero bytes cut short", kFixed107, record107({{"call", "K1ABC"}}) + std::string(9, '\0'),
       {"K1ABC"}},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    auto stored = h.importedContacts(c.kind, c.bytes);
    EXPECT_EQ(test::callsOf(stored), c.calls) << c.what << " (kind " << c.kind << ")";
  }
}

// The user is asked once, after the first record has been read. A "no" ends the import there, so
// recordsRead stays at 1 and K2ABC is never read.
TEST(FixedRecordReaders, DecliningTheFirstContactStoresNothing) {
  ReaderHarness h;
  h.control.answerYes = false;
  auto stored = h.importedContacts(kFixed107, record107({{"call", "K1ABC"}}) + record107({{"call", "K2ABC"}}));
  EXPECT_TRUE(stored.empty());
  EXPECT_EQ(h.control.confirmations, 1);
  EXPECT_EQ(h.run.recordsRead, 1);
}

// Logs of each record length, for the identify test.
const test::KindSample kSample107{kFixed107, [](const test::SampleContacts& contacts) {
  std::string file;
  for (const test::SampleContact& c : contacts)
    file += record107({{"call", c.call}, {"date", c.mmddyy('-')}, {"frequency", c.mhzText()}, {"mode", c.mode},
                       {"sent", c.sent}, {"received", c.received}, {"time", c.hh_mm()}, {"name", c.name},
                       {"qth", c.qth}, {"qsl", "S"}});
  // The zero record closes the log with the end mark that kind 12 recognises.
  return file + std::string(107, '\0');
}};
// One decimal in the frequency keeps it within the field's four characters, and the added ":00"
// fills the eight characters of the time. The mode of the sample contact cannot be written, since
// this record has no place for it.
const test::KindSample kSample57{kFixed57, [](const test::SampleContacts& contacts) {
  std::string file;
  for (const test::SampleContact& c : contacts)
    file += record57({{"time", c.hh_mm() + ":00"}, {"frequency", c.mhzText(1)}, {"call", c.call},
                      {"date", c.mmddyyyy()}, {"name", c.name}});
  return file + record57({{"time", "  /EOF"}});
}};
// Band and mode are written in the words the reader translates: "Mtr" is required for a frequency
// to be stored, and anything but CW is written as VOICE.
const test::KindSample kSample83{kFixed83, [](const test::SampleContacts& contacts) {
  std::string file;
  for (const test::SampleContact& c : contacts)
    file += record83({{"call", c.call}, {"date", c.ddMonyy()}, {"time", c.hhmm()},
                      {"band", " " + c.metresText() + "Mtr"}, {"mode", c.cw() ? "CW" : "VOICE"},
                      {"received", c.received}, {"exchange", "05"}});
  return file;
}};
const test::KindSample kSample128{kFixed128, [](const test::SampleContacts& contacts) {
  // The header has to come first, or the reader would drop the first contact in its place.
  std::string file = kHeader128;
  for (const test::SampleContact& c : contacts)
    file += record128({{"call", c.call}, {"name", c.name}, {"frequency", c.mhzText()}, {"mode", c.mode},
                       {"date", c.mmddyy()}, {"time", c.hhmm()}, {"received", c.received}, {"sent", c.sent},
                       {"qth", c.qth}, {"qsl", "Y"}});
  return file;
}};

}  // namespace
}  // namespace ridu2
