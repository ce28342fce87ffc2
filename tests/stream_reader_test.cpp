// The stream reader with four record layouts (kinds 20 to 23) through the real
// record pipeline: the header of two CR-holding blocks, the dates of each
// layout, frequency from the kilohertz value or the band code, the mode from
// the sent report, the name-and-QTH split, the QSL letters and award texts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/block_fixture.h"
#include "tests/field_table.h"
#include "tests/kind_samples.h"
#include "tests/reader_test_support.h"

namespace ridu2 {
namespace {

using test::blockFile;
using test::FieldValues;
using test::ReaderHarness;
using test::record;
using test::StoredContact;
using test::wholeBlock;

// Builds log files of fixed-length records in four layouts and checks what the stream reader
// stores from them. A layout joins a kind, a record length and a field table; record fills one
// record from named values, and importRecords puts the header before the records, runs the file
// through a ReaderHarness and returns the stored contacts. importOne does this for a single record
// with a fresh harness, so nothing carries over between cases. The samples at the end offer the
// same layouts for the identify test.
constexpr Field kLayout1[] = {
    {"date", 11, 8},          {"time", 19, 5},        {"call", 24, 12},
    {"band code", 36, 2},     {"report sent", 40, 3}, {"report received", 43, 3},
    {"name and qth", 46, 39},
};
// The date is six characters here, against eight in layout 1, so the time starts at 6 + 6 = 12.
// Layouts 2 to 4 agree up to the band code.
constexpr Field kLayout2[] = {
    {"date", 6, 6},           {"time", 12, 5},        {"call", 17, 13},
    {"band code", 30, 2},     {"report sent", 44, 3}, {"report received", 47, 3},
    {"name and qth", 59, 39},
};
constexpr Field kLayout3[] = {
    {"date", 6, 6},        {"time", 12, 5},          {"call", 17, 13},           {"band code", 30, 2},
    {"frequency", 32, 11}, {"report sent", 44, 3},   {"report received", 47, 3}, {"name and qth", 59, 71},
    {"qsl sent", 130, 1},  {"qsl received", 147, 1},
};
// The frequency starts at 41 rather than 32 as in layout 3, and the mode field comes before the
// reports, which start 16 later along with all that follows: report sent moves from 44 to 60, the
// name from 59 to 75.
constexpr Field kLayout4[] = {
    {"date", 6, 6},           {"time", 12, 5},      {"call", 17, 13},         {"band code", 30, 2},
    {"frequency", 41, 11},    {"mode", 53, 7},      {"report sent", 60, 3},   {"report received", 63, 3},
    {"name and qth", 75, 71}, {"qsl sent", 146, 1}, {"qsl received", 163, 1}, {"award g", 182, 6},
    {"award l", 188, 7},
};

using Layout = test::KindLayout;
// Kind, record length, fields: a record of kind 20 is 91 bytes, and the next one starts straight
// after it.
const Layout kOne{20, 91, FieldTable{kLayout1}};
const Layout kTwo{21, 126, FieldTable{kLayout2}};
const Layout kThree{22, 180, FieldTable{kLayout3}};
const Layout kFour{23, 196, FieldTable{kLayout4}};
const Layout* const kLayouts[] = {&kOne, &kTwo, &kThree, &kFour};

// Block 2 holds the title line; the field line ends in block 3, and the data
// begin two bytes after its CR.
const std::string kHeader = test::firstBlock() + wholeBlock("STATION LOG\r\n") + std::string(70, 'F') + "\r\n";

std::vector<StoredContact> importRecords(ReaderHarness& h, const Layout& layout,
                                         const std::vector<std::string>& records) {
  h.import(layout.kind, blockFile(kHeader, records));
  return h.stored();
}

// The one contact a single record gives.
StoredContact importOne(const Layout& layout, FieldValues values) {
  ReaderHarness h;
  auto stored = importRecords(h, layout, {record(layout, values)});
  EXPECT_EQ(stored.size(), 1u) << layout.kind;
  // An empty contact stands in when nothing came through: the caller's comparisons then fail as
  // tests, with no read past the end of the vector.
  return stored.empty() ? StoredContact{} : stored[0];
}

TEST(StreamReader, FieldsGoToTheirSlotsInEveryLayout) {
  for (const Layout* layout : kLayouts) {
    const bool first = layout == &kOne;
    ReaderHarness h;
    // The second record shows that the record length is right: a length off by one would shift its
    // call.
    auto stored = importRecords(h, *layout,
                                {record(*layout, {{"date", first ? "07/04/95" : "950704"},
                                                  {"time", "23:05"},
                                                  {"call", "dl1abc"},
                                                  {"band code", " 3"},
                                                  {"report sent", "599"},
                                                  {"report received", "579"},
                                                  {"name and qth", first ? "  JOHN PARIS" : "JOHN PARIS"}}),
                                 record(*layout, {{"call", "K9QQX"}, {"band code", "2"}, {"report sent", "57"}})});
    ASSERT_EQ(stored.size(), 2u) << layout->kind;
    // The same 950704 comes out as 04/07/95 in layout 2 and as 07/04/95 in layouts 3 and 4.
    expectContact(stored[0],
                  {.call = "DL1ABC",
                   .date = layout == &kTwo ? "04/07/95" : "07/04/95",
                   .time = "23:05",
                   .frequency = "14",
                   .reportSent = "599",
                   .reportReceived = "579",
                   .name = "JOHN",
                   .qth = "PARIS",
                   .mode = "CW"},
                  layout->kind);
    EXPECT_EQ(stored[1].call, "K9QQX") << layout->kind;
    EXPECT_EQ(stored[1].mode, "SSB") << layout->kind;
    EXPECT_EQ(stored[1].frequency, "7.2") << layout->kind;
  }
  EXPECT_EQ(importOne(kFour, {{"call", "DL1ABC"}, {"mode", "RTTY"}}).mode, "RTTY");
}

TEST(StreamReader, ModeFromTheSentReportByLayout) {
  struct Case {
    const Layout* layout;
    const char* report;
    const char* mode;
  };
  // The limit between SSB and CW depends on the layout: 60 is already CW in layout 2, while 99 is
  // still SSB in layout 3 and 100 in layout 4. An empty report gives SSB in layout 2.
  const Case cases[] = {
      {&kOne, "599", "CW"},   {&kOne, "59", "SSB"},   {&kTwo, "60", "CW"},    {&kTwo, "", "SSB"},
      {&kThree, "99", "SSB"}, {&kThree, "101", "CW"}, {&kFour, "100", "SSB"}, {&kFour, "599", "CW"},
  };
  for (const Case& c : cases) {
    StoredContact stored = importOne(*c.layout, {{"call", "DL1ABC"}, {"report sent", c.report}});
    EXPECT_EQ(stored.mode, c.mode) << c.layout->kind << " " << c.report;
  }
}

TEST(StreamReader, FrequencyFromTheFrequencyBytesOrTheBandCode) {
  struct Case {
    const Layout* layout;
    const char* frequency;
    const char* band;
    const char* expected;
  };
  // A frequency of 14025 is taken as kilohertz and divided by 1000, while 14.025 is kept. Without
  // a usable frequency the band code decides, 3 for 14, 4 for 21 and 5 for 28; a number that is no
  // code is stored itself, and a blank code as 0.
  const Case cases[] = {
      {&kFour, "14025", "", "14.025"},  // kilohertz
      {&kFour, "14.025", "", "14.025"},
      {&kFour, "0.5", "5", "28"},                   // below 1 MHz: the band code decides
      {&kThree, "  7.0123456789", "", "7.012345"},  // trimmed, cut to 8
      {&kThree, "", "4", "21"},
      {&kOne, "", "3", "14"},
      {&kOne, "", "7", "7"},  // no band code 7: the number itself
      {&kTwo, "", "", "0"},
      {&kTwo, "", "-2", "-2"},
  };
  for (const Case& c : cases) {
    FieldValues values = {{"call", "DL1ABC"}, {"report sent", "599"}, {"band code", c.band}};
    std::string r = record(*c.layout, values);
    // Layouts 1 and 2 have no frequency field, so it is written only for a case that gives one.
    if (*c.frequency) c.layout->fields.put(r, "frequency", c.frequency);
    ReaderHarness h;
    auto stored = importRecords(h, *c.layout, {r});
    ASSERT_EQ(stored.size(), 1u) << c.frequency;
    EXPECT_EQ(stored[0].frequency, c.expected) << c.layout->kind << " " << c.frequency << " " << c.band;
  }
}

TEST(StreamReader, NameAndQth) {
  struct Case {
    const Layout* layout;
    const char* text;
    const char* name;
    const char* qth;
  };
  // The name ends at the first blank, comma or hyphen, or after 12 characters, and the separator
  // is dropped: JEAN-PAUL  LYON gives JEAN and PAUL  LYON, with the inner blanks kept. Without a
  // separator the 13th letter, M, begins the QTH.
  const Case cases[] = {
      {&kTwo, "JOHN PARIS", "JOHN", "PARIS"},
      {&kThree, "ABCDEFGHIJKLMNO", "ABCDEFGHIJKL", "MNO"},
      {&kFour, " PARIS", "", "PARIS"},  // unchanged: the leading blank ends an empty name
      {&kOne, " PARIS", "PARIS", ""},   // layout 1 trims first
      {&kOne, "SMITH,BOSTON MA", "SMITH", "BOSTON MA"},
      {&kTwo, "JEAN-PAUL  LYON", "JEAN", "PAUL  LYON"},
  };
  for (const Case& c : cases) {
    StoredContact stored = importOne(*c.layout, {{"call", "DL1ABC"}, {"name and qth", c.text}});
    EXPECT_EQ(stored.name, c.name) << c.text;
    EXPECT_EQ(stored.qth, c.qth) << c.text;
  }
}

TEST(StreamReader, QslLettersAndAwardTexts) {
  struct Case {
    const char* sent;
    const char* received;
    const char* qslSent;
    const char* qslReceived;
  };
  // Of the letters tried, only T in either case becomes Y; F, X and even Y become N.
  const Case cases[] = {{"T", "F", "Y", "N"}, {"t", "f", "Y", "N"}, {"Y", "X", "N", "N"}};
  for (const Layout* layout : {&kThree, &kFour}) {
    for (const Case& c : cases) {
      StoredContact stored =
          importOne(*layout, {{"call", "DL1ABC"}, {"qsl sent", c.sent}, {"qsl received", c.received}});
      EXPECT_EQ(stored.qslSent, c.qslSent) << layout->kind << " " << c.sent;
      EXPECT_EQ(stored.qslReceived, c.qslReceived) << layout->kind << " " << c.received;
    }
  }
  // Each award text gets its own prefix, g before l; an empty one adds nothing, not even the
  // prefix.
  EXPECT_EQ(importOne(kFour, {{"call", "DL1ABC"}, {"award g", "FN42"}, {"award l", "1234"}}).flags, "/gFN42/l1234");
  EXPECT_EQ(importOne(kFour, {{"call", "DL1ABC"}, {"award l", "1234"}}).flags, "/l1234");
  EXPECT_EQ(importOne(kFour, {{"call", "DL1ABC"}}).flags, "");
}

TEST(StreamReader, TheHeaderNeedsTwoBlocksHoldingACarriageReturn) {
  const std::vector<std::string> records = {record(kTwo, {{"call", "DL1ABC"}}), record(kTwo, {{"call", "DL2ABC"}})};
  struct Case {
    const char* what;
    std::string header;
    size_t expected;
  };
  // Only one CR counts per block. In the second case the 15 bytes of both lines and 113 x fill
  // block 2 exactly, so the CR that ends the header is in block 3; in the third a block without a
  // CR is passed over.
  const Case cases[] = {
      {"one CR-holding block only", test::firstBlock() + std::string(40, 'T') + "\r\n", 0},
      {"both header lines in block 2: it is passed whole",
       test::firstBlock() + "TITLE\r\nFIELDS\r\n" + std::string(128 - 15, 'x') + "\r\n", 2},
      {"the second CR in block 4", test::firstBlock() + wholeBlock("TITLE\r\n") + wholeBlock() + "FIELDS\r\n", 2},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    auto stored = h.importedContacts(kTwo.kind, blockFile(c.header, records));
    ASSERT_EQ(stored.size(), c.expected) << c.what;
    if (c.expected > 0) {
      EXPECT_EQ(stored[0].call, "DL1ABC") << c.what;
    }
  }
}

TEST(StreamReader, BadFilesEndCleanlyKeepingWhatWasStored) {
  const std::string one = record(kOne, {{"call", "DL1ABC"}});
  std::string padded = kHeader + one + one;
  // The header is 328 bytes and the two records 182, 510 in all; this makes 640, so 130 bytes of
  // 26 follow, enough to pass for a third record of 91.
  padded.resize((padded.size() / 128 + 2) * 128, '\x1a');  // the last blocks filled with 26
  // A record is 91 bytes, so 90 leave the second one incomplete and it is dropped. The 400 J would
  // make four more records if byte 26 did not end the data.
  const std::vector<test::EndingCase> cases = {
      {"zero bytes", "", 0},
      {"only byte 26", "\x1a", 0},
      {"the file ends inside the second record", kHeader + one + one.substr(0, 90), 1},
      {"last blocks filled with 26", padded, 2},
      {"26 and junk after a record", kHeader + one + "\x1a" + std::string(400, 'J'), 1},
  };
  test::expectCleanEndings(kOne.kind, cases);
}

TEST(StreamReader, EscapeOncePerBlockAndTheDeclinedConfirmation) {
  std::vector<std::string> records;
  for (int i = 0; i < 6; ++i) records.push_back(record(kFour, {{"call", "DL" + std::to_string(i) + "ABC"}}));
  ReaderHarness stopped;
  stopped.control.stopAtEscapeCheck = 3;
  stopped.import(kFour.kind, blockFile(kHeader, records));
  // 56 bytes were pending after the header; two more blocks make 312 bytes: one record.
  EXPECT_EQ(stopped.stored().size(), 1u);
  EXPECT_EQ(stopped.run.abortFlag, 1);

  ReaderHarness declined;
  declined.control.answerYes = false;
  declined.import(kFour.kind, blockFile(kHeader, records));
  EXPECT_TRUE(declined.stored().empty());
  // The first record is read and counted before the question; the refusal ends the run, so the
  // other five are not read.
  EXPECT_EQ(declined.run.recordsRead, 1);
}

// A log in each layout, for the identify test.
constexpr std::initializer_list<int> kCodedBands = {80, 40, 20, 15, 10};  // band codes 1 to 5
// Puts each sample contact into the fields that all four layouts share, then adds what only some
// have. The date form follows the layout, and the band code is the place of the band in
// kCodedBands, so 20 m is written as " 3".
std::string sampleFile(const Layout& layout, const test::SampleContacts& contacts) {
  std::vector<std::string> records;
  for (const test::SampleContact& c : contacts) {
    std::string r = record(layout, {{"date", layout.kind == kOne.kind ? c.mmddyy() : c.yymmdd()},
                                    {"time", c.hh_mm()},
                                    {"call", c.call},
                                    {"band code", test::rightAligned(std::to_string(c.bandCode(kCodedBands)), 2)},
                                    {"report sent", c.sent},
                                    {"report received", c.received},
                                    {"name and qth", std::string(c.name) + " " + c.qth}});
    // Layouts 3 and 4 add the frequency and the QSL letters, layout 4 the mode.
    const std::string frequency = layout.kind == kFour.kind ? c.khzText() : c.mhzText();
    if (layout.kind == kThree.kind || layout.kind == kFour.kind)
      r = test::withValues(layout.fields, r,
                           FieldValues{{"frequency", frequency}, {"qsl sent", "Y"}, {"qsl received", "N"}});
    if (layout.kind == kFour.kind) r = test::withValues(layout.fields, r, FieldValues{{"mode", c.mode}});
    records.push_back(r);
  }
  return blockFile(kHeader, records);
}
// std::bind_front copies its layout into each sample, leaving a function of the contacts alone.
// The copies are made at start-up in file order, so this array must stay below the four layouts.
const test::KindSample kSamples[] = {{kOne.kind, std::bind_front(sampleFile, kOne)},
                                     {kTwo.kind, std::bind_front(sampleFile, kTwo)},
                                     {kThree.kind, std::bind_front(sampleFile, kThree)},
                                     {kFour.kind, std::bind_front(sampleFile, kFour)}};

}  // namespace
}  // namespace ridu2
