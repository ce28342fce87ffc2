// The ADIF reader (source kind 1) through the real record pipeline: contacts
// are read back from the log files they were stored in.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "readers/date_forms.h"
#include "suite/bands.h"
#include "suite/code_page.h"
#include "suite/errors.h"
#include "suite/numbers.h"
#include "suite/text.h"
#include "tests/kind_samples.h"
#include "tests/reader_test_support.h"
#include "tests/subprocess.h"
#include "tools/setup.h"

namespace ridu2 {
namespace {

// The large-input test passes the same number as the text "1" after --kind, so a change here has
// to be made there too.
constexpr int kAdif = 1;

using test::ReaderHarness;
using test::StoredContact;

// An ADIF field: <NAME:length>value.
std::string tag(const std::string& name, const std::string& value) {
  // The length counts bytes, not letters: "J\xC3\xBCrgen" is six letters but gives <NAME:7>. A
  // name or value may hold a zero byte, as both are std::string.
  return "<" + name + ":" + std::to_string(value.size()) + ">" + value;
}

// The date turns from yyyymmdd to mm/dd/yy, the time loses its seconds, the name keeps its first
// word and CAT_NUM 7 is padded to "007". COMMENT has no place in the expected contact, and the
// text and fields before <EOH> add no contact of their own.
TEST(AdifReader, FieldsGoToTheirSlotsWithTheirConversions) {
  ReaderHarness h;
  auto stored = h.importedContacts(
      kAdif, "Log of Q1HOME\r\n" + tag("ADIF_VER", "3.1.0") + tag("PROGRAMID", "LOGGER") + "<EOH>\r\n" +
                 tag("CALL", "DL1ABC") + tag("QSO_DATE", "19950704") + tag("TIME_ON", "230512") +
                 tag("FREQ", "14.025") + tag("RST_SENT", "599") + tag("RST_RCVD", "579") + tag("NAME", "Hans Meier") +
                 tag("QTH", "Berlin") + tag("QSL_SENT", "Y") + tag("QSL_RCVD", "N") + tag("MODE", "CW") +
                 tag("TX_PWR", "100") + tag("CAT_NUM", "7") + tag("FLAGS", "/q14") + tag("COMMENT", "ignored") +
                 "<EOR>\r\n");
  ASSERT_EQ(stored.size(), 1u);
  expectContact(stored[0], {.call = "DL1ABC",
                            .date = "07/04/95",
                            .time = "23:05",
                            .frequency = "14.025",
                            .reportSent = "599",
                            .reportReceived = "579",
                            .name = "Hans",
                            .qth = "Berlin",
                            .qslSent = "Y",
                            .qslReceived = "N",
                            .mode = "CW",
                            .power = "100",
                            .code = "007",
                            .flags = "/q14"});
  EXPECT_EQ(h.run.recordsRead, 1);
  EXPECT_EQ(h.run.recordsImported, 1);
  EXPECT_EQ(h.control.progressStarts, 1);
}

TEST(AdifReader, TagsAndValuesAsTheyAreWritten) {
  // An empty member means that the field must be stored empty, since the loop compares all four
  // members in each case.
  struct Case {
    const char* what;
    std::string text;
    std::string call, date, time, name;
  };
  // The short date shows that the digits are taken by position: "19950" has the year 1995, "0"
  // where the month stands and nothing for the day, which gives "0//95". The length 5.4 takes five
  // bytes, so the "X" after them is text between fields. The length 20 of the NAME stops at the
  // line end; otherwise it would swallow the CALL on the next line.
  const Case cases[] = {
      {"small letters", "<call:5>Q1ABC<qso_date:8>19950704<eor>", "Q1ABC", "07/04/95", "", ""},
      {"mixed case", "<Call:5>Q1ABC<Time_On:4>0930<Eor>", "Q1ABC", "", "09:30", ""},
      {"a blank between tag and value", "<CALL:4> Q1AB<EOR>", "Q1AB", "", "", ""},
      {"blanks after the end tag", "<CALL:5>Q1ABC<NAME:3>Bob<EOR>   \r\n", "Q1ABC", "", "", "Bob"},
      {"a type letter after a second colon", "<CALL:5>Q1ABC<QSO_DATE:8:D>19950704<EOR>", "Q1ABC", "07/04/95", "", ""},
      {"a blank before the length", "<CALL: 5>Q1ABC<EOR>", "Q1ABC", "", "", ""},
      {"a date shorter than eight characters", "<CALL:5>Q1ABC<QSO_DATE:5>19950<EOR>", "Q1ABC", "0//95", "", ""},
      {"a four-digit time", "<CALL:5>Q1ABC<TIME_ON:4>2305<EOR>", "Q1ABC", "", "23:05", ""},
      {"a name without a blank", "<CALL:5>Q1ABC<NAME:6>Jean-P<EOR>", "Q1ABC", "", "", "Jean-P"},
      {"a later field of the same name wins", "<CALL:5>Q1ABC<NAME:3>Bob<NAME:3>Tom<EOR>", "Q1ABC", "", "", "Tom"},
      {"a value with trailing blanks", "<CALL:8>Q1ABC   <NAME:5>Al   <EOR>", "Q1ABC", "", "", "Al"},
      {"text between fields is skipped", "junk <CALL:5>Q1ABC more junk > <NAME:3>Bob junk<EOR>", "Q1ABC", "", "",
       "Bob"},
      {"a value running past its line", "<NAME:20>Bob\r\n<CALL:5>Q1ABC<EOR>", "Q1ABC", "", "", "Bob"},
      {"a contact over several lines", "<CALL:5>Q1ABC\n<NAME:3>Bob\n\n<EOR>\n", "Q1ABC", "", "", "Bob"},
      {"a length that is not a whole number", "<CALL:5.4>Q1ABCX<EOR>", "Q1ABC", "", "", ""},
  };
  for (const Case& c : cases) {
    // A harness for each case keeps the log of one case out of the next, so a count of one contact
    // stays right.
    ReaderHarness h;
    auto stored = h.importedContacts(kAdif, c.text);
    // The ASSERT guards the index below it: with nothing stored, stored[0] would read past the end
    // of the vector.
    ASSERT_EQ(stored.size(), 1u) << c.what;
    EXPECT_EQ(stored[0].call, c.call) << c.what;
    EXPECT_EQ(stored[0].date, c.date) << c.what;
    EXPECT_EQ(stored[0].time, c.time) << c.what;
    EXPECT_EQ(stored[0].name, c.name) << c.what;
  }
}

// Contacts of one file whose fields change their order and case from one to
// the next, with names of the same length and first words as the name that
// followed the same field in the contact before (one with a zero byte, one
// differing in its second word, one in its third): every name stands for its
// own field.
TEST(AdifReader, NamesInAnyOrderAndCaseFromContactToContact) {
  struct Case {
    std::string fields;
    test::ExpectedContact expected;
  };
  // The count 5 is needed: built from the literal alone, the string would end before its zero byte
  // and be a plain "NAME".
  const std::string nameAndZero("NAME\0", 5);
  // APP_RIDU2_FREQ and APP_RIDU2_MODE share their first ten characters, APP_RIDU2_QSO_DATE and
  // APP_RIDU2_QSO_DATX their first 17. A comparison that stops early would put the second
  // contact's date, or the third one's mode, into the wrong field. The empty strings expected here
  // check that a name which only resembles a known one stores nothing.
  const Case cases[] = {
      {tag("CALL", "Q1AAA") + tag("NAME", "Ann") + tag("QTH", "Here") + tag("APP_RIDU2_FREQ", "14.025") +
           tag("APP_RIDU2_QSO_DATE", "07/04/95") + "<EOR>",
       {.call = "Q1AAA", .date = "07/04/95", .frequency = "14.025", .name = "Ann", .qth = "Here", .mode = ""}},
      {tag("call", "Q1BBB") + tag(nameAndZero, "Nul") + tag("Qth", "There") + tag("APP_RIDU2_FREQ", "7.0") +
           tag("APP_RIDU2_QSO_DATX", "07/04/95") + tag("APP_RIDU2_MODE", "CW") + "<eor>",
       {.call = "Q1BBB", .date = "", .frequency = "7.0", .name = "", .qth = "There", .mode = "CW"}},
      {tag("CALL", "Q1CCC") + tag("NAME", "Cy") + tag("QTH", "Far") + tag("APP_RIDU2_MODE", "SSB") + "<EOR>",
       {.call = "Q1CCC", .date = "", .frequency = "", .name = "Cy", .qth = "Far", .mode = "SSB"}},
      {tag("Call", "Q1DDD") + tag("NAMES", "Zed") + tag("QTH", "Near") + tag("APP_RIDU2_TIME_ON", "23:45") + "<Eor>",
       {.call = "Q1DDD", .time = "23:45", .frequency = "", .name = "", .qth = "Near", .mode = ""}},
  };
  std::string text = "<EOH>\r\n";
  for (int round = 0; round < 2; ++round)  // the second round after the first's last contact
    for (const Case& c : cases) text += c.fields + "\r\n";
  ReaderHarness h;
  auto stored = h.importedContacts(kAdif, text);
  ASSERT_EQ(stored.size(), 2 * std::size(cases));
  // The remainder maps both rounds to the same expectations: stored[5] is the second contact of
  // the second round and is checked against cases[1]. The index is passed along so that a failure
  // names the contact.
  for (size_t i = 0; i < stored.size(); ++i) expectContact(stored[i], cases[i % std::size(cases)].expected, i);
}

// Fields of today's logging programs that the log has a place for.
TEST(AdifReader, FieldsOfTodaysProgramsReachTheirSlots) {
  struct Case {
    const char* what;
    std::string fields;
    test::ExpectedContact expected;
  };
  // Some cases work as pairs. FT4 replaces its mode MFSK, but PSK31 has five characters for a
  // field of four, so PSK stays; USB would fit, yet SSB is kept. 1e-400 underflows to 0 as a
  // double and so counts like "0.000". Zone 41 lies past the 40 CQ zones, and ZZ is outside the
  // locator letters A to R. With JO62QM12 the flags would take 23 characters; cut to six
  // characters the locator makes it 21.
  const Case cases[] = {
      {"a band without a frequency: its lower edge", tag("BAND", "20m"), {.frequency = "14"}},
      {"a band in capitals", tag("BAND", "160M"), {.frequency = "1.8"}},
      {"a VHF band", tag("BAND", "2m"), {.frequency = "144"}},
      {"the 5 m band, above the top of 6 m", tag("BAND", "5m"), {.frequency = "54.00001"}},
      {"a microwave band", tag("BAND", "3cm"), {.frequency = "10000"}},
      {"a frequency wins over the band", tag("BAND", "20m") + tag("FREQ", "14.074"), {.frequency = "14.074"}},
      {"a frequency that is no number gives way", tag("FREQ", "abc") + tag("BAND", "40m"), {.frequency = "7"}},
      {"a frequency of 0 gives way", tag("FREQ", "0.000") + tag("BAND", "40m"), {.frequency = "7"}},
      {"a frequency too small for a double gives way", tag("FREQ", "1e-400") + tag("BAND", "40m"), {.frequency = "7"}},
      {"a frequency below 1 stays", tag("FREQ", "0.5") + tag("BAND", "40m"), {.frequency = "0.5"}},
      {"a frequency of two points stays", tag("FREQ", "1.2.3") + tag("BAND", "40m"), {.frequency = "1.2.3"}},
      {"a long frequency keeps its first eight characters", tag("FREQ", "1000000000000000") + tag("BAND", "40m"),
       {.frequency = "10000000"}},
      {"a band ADIF does not name", tag("BAND", "11m"), {.frequency = ""}},
      {"the export's own frequency stays", tag("APP_RIDU2_FREQ", "QRG") + tag("BAND", "40m"), {.frequency = "QRG"}},
      {"FT4 under MFSK", tag("MODE", "MFSK") + tag("SUBMODE", "FT4"), {.mode = "FT4"}},
      {"C4FM under DIGITALVOICE", tag("SUBMODE", "C4FM") + tag("MODE", "DIGITALVOICE"), {.mode = "C4FM"}},
      {"a submode wider than the field", tag("MODE", "PSK") + tag("SUBMODE", "PSK31"), {.mode = "PSK"}},
      {"USB stays SSB", tag("MODE", "SSB") + tag("SUBMODE", "USB"), {.mode = "SSB"}},
      {"a submode alone", tag("SUBMODE", "JS8"), {.mode = "JS8"}},
      {"the export's own mode stays",
       tag("MODE", "MFSK") + tag("SUBMODE", "FT4") + tag("APP_RIDU2_MODE", "Q65"), {.mode = "Q65"}},
      {"LoTW's confirmation", tag("QSL_RCVD", "N") + tag("LOTW_QSL_RCVD", "Y"), {.qslReceived = "Y"}},
      {"no LoTW confirmation", tag("QSL_RCVD", "N") + tag("LOTW_QSL_RCVD", "N"), {.qslReceived = "N"}},
      {"entity, zones and locator as award items, the entity first",
       tag("GRIDSQUARE", "JO62qm") + tag("ITUZ", "28") + tag("CQZ", "14") + tag("DXCC", "230"),
       {.flags = "/D230/q14/i28/gJO62qm"}},
      {"a locator too long for the field is shortened",
       tag("DXCC", "230") + tag("CQZ", "14") + tag("ITUZ", "28") + tag("GRIDSQUARE", "JO62QM12"),
       {.flags = "/D230/q14/i28/gJO62QM"}},
      {"values not of their field's form are left out",
       tag("DXCC", "0") + tag("CQZ", "41") + tag("ITUZ", "x") + tag("GRIDSQUARE", "ZZ99"), {.flags = ""}},
      {"leading zeros", tag("DXCC", "005") + tag("CQZ", "05"), {.flags = "/D5/q5"}},
      {"the contact's own flags win", tag("DXCC", "230") + tag("FLAGS", "/q14 hi"), {.flags = "/q14 hi"}},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    // The <EOH> and the CALL are the same for each case, so the case lists only the fields it is
    // about and its expectation need not name the call.
    auto stored = h.importedContacts(kAdif, "<EOH>" + tag("CALL", "Q1ABC") + c.fields + "<EOR>\r\n");
    ASSERT_EQ(stored.size(), 1u) << c.what;
    expectContact(stored[0], c.expected, c.what);
  }
}

// The first contact is UTF-8: the two bytes C3 BC become the single byte 81. The second is
// Latin-1: E9 before the closing "<" is no valid UTF-8 sequence, so it is taken as one character
// and becomes 82. In the third, a letter that code page 437 lacks falls back to a plain L, and
// three Cyrillic letters, six bytes, become three question marks.
TEST(AdifReader, TextsInUtf8OrLatin1AreStoredAsCodePage437) {
  ReaderHarness h;
  // A hex escape in a literal runs on over all hex digits that follow it. The letters after these
  // escapes are none of 0-9 and a-f; a text where one is has to be split into two literals.
  auto stored = h.importedContacts(
      kAdif, tag("CALL", "Q1ABC") + tag("NAME", "J\xC3\xBCrgen") + tag("QTH", "Pet\xC3\xA4j\xC3\xA4vesi") + "<EOR>" +
                 tag("CALL", "Q2ABC") + tag("NAME", "Jos\xE9") + tag("QTH", "D\xF6renberg") + "<EOR>" +
                 tag("CALL", "Q3ABC") + tag("NAME", "\xC5\x81ukasz") + tag("QTH", "\xD0\x9C\xD0\xB8\xD1\x80") + "<EOR>");
  ASSERT_EQ(stored.size(), 3u);
  expectContact(stored[0], {.name = "J\x81rgen", .qth = "Pet\x84j\x84vesi"});
  expectContact(stored[1], {.name = "Jos\x82", .qth = "D\x94renberg"});
  expectContact(stored[2], {.name = "Lukasz", .qth = "???"});
}

// A value of blanks was read as the next blanks and the "<" of the next tag.
TEST(AdifReader, BlanksAfterATagAreSkippedOnlyUpToTheNextTag) {
  struct Case {
    const char* what;
    std::string text;
    std::string name, mode;
  };
  // In the second case six bytes counted from the first blank would take "<MO" off the next tag,
  // so the blanks end at the "<". In the third the three bytes are counted from the "B", after the
  // blanks. In the last the "<" stands right behind the tag with no blank before it, so it belongs
  // to the value.
  const Case cases[] = {
      {"a value that is one blank", "<GRIDSQUARE:1> <MODE:3>FT8", "", "FT8"},
      {"a value of blanks shorter than its length", "<NAME:6>   <MODE:2>CW", "", "CW"},
      {"blanks before the value are still skipped", "<NAME:3>  Bob<MODE:2>CW", "Bob", "CW"},
      {"a value that begins with < right after its tag", "<NAME:3><b><MODE:2>CW", "<b>", "CW"},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    auto stored = h.importedContacts(kAdif, tag("CALL", "Q1ABC") + c.text + "<EOR>");
    ASSERT_EQ(stored.size(), 1u) << c.what;
    EXPECT_EQ(stored[0].name, c.name) << c.what;
    EXPECT_EQ(stored[0].mode, c.mode) << c.what;
  }
}

// The buffer's edges fall anywhere: inside a tag, a length, a value.
TEST(AdifReader, TagsAndValuesAcrossTheReadBuffer) {
  // With the blanks in front, the byte at 65536 lies 3, 9, 14, 16 or 17 bytes into the contact:
  // after "<CA", after the "Q" of the call, after the "<" of NAME, after "<NA" and after "<NAM".
  for (size_t pad : {65536u - 3u, 65536u - 9u, 65536u - 14u, 65536u - 16u, 65536u - 17u}) {
    ReaderHarness h;
    auto stored = h.importedContacts(kAdif, std::string(pad, ' ') + "<CALL:5>Q1ABC<NAME:5>Alice<eor>");
    ASSERT_EQ(stored.size(), 1u) << pad;
    EXPECT_EQ(stored[0].call, "Q1ABC") << pad;
    EXPECT_EQ(stored[0].name, "Alice") << pad;
  }
}

// One contact written again and again, each time so that the read buffer's
// edge falls one byte further into it: before a tag, inside a long name split
// across words, inside a length and its type, in the blanks before a value,
// inside a value (ASCII, UTF-8, one that a line end cuts short, a skipped
// one holding "<"): every copy reads as the first, which no edge splits.
TEST(AdifReader, AContactReadsTheSameWhereverTheBufferEnds) {
  // COMMENT claims nine bytes but only eight follow before the next tag, so its ninth would be the
  // "<" of DXCC. The value has to end at its line end for /D230 to reach the flags. The tag <c>
  // that is then left over has no length and adds nothing.
  const std::string contact = tag("call", "Q1ABC") + tag("app_ridu2_Qso_Date", "07/04/95") + tag("TIME_ON", "1234") +
                              "<FREQ:6:N>  14.025" + tag("NAME", "J\xC3\xBCrgen Paul") + tag("Qth", "Somewhere far") +
                              tag("An_Ignored_Field_Name_That_Is_Long", "x") + "<COMMENT:9>a<b\r\n<c>" +
                              tag("DXCC", "230") + tag("CQZ", "14") + tag("GridSquare", "JO62QM") +
                              tag("lotw_qsl_rcvd", "Y") + "<Eor>\r\n";
  // Has to equal the size of the reader's buffer; with another value the edges would no longer
  // move through the contact byte by byte.
  constexpr size_t kBuffer = 65536;
  std::string text;
  for (size_t edgeAt = 0; edgeAt <= contact.size(); ++edgeAt) {
    // Copy number edgeAt starts edgeAt bytes before a multiple of the buffer size: copy 0 at
    // 65536, copy 5 at 6 * 65536 - 5. The resize only ever adds blanks as long as the contact is
    // shorter than the buffer; a longer one would be cut off here.
    text.resize((edgeAt + 1) * kBuffer - edgeAt, ' ');
    text += contact;
  }
  ReaderHarness h;
  auto stored = h.importedContacts(kAdif, text);
  // One more than the contact has bytes, because the edge is also placed before its first byte and
  // behind its last.
  ASSERT_EQ(stored.size(), contact.size() + 1);
  expectContact(stored[0], {.call = "Q1ABC", .date = "07/04/95", .time = "12:34", .frequency = "14.025",
                            .name = "J\x81rgen", .qth = "Somewhere far", .qslReceived = "Y",
                            .flags = "/D230/q14/gJO62QM"});
  // Joins the compared fields into one text, so that a copy is checked by one comparison and a
  // failure prints the whole contact. The bar keeps a value that slipped into the neighbouring
  // field from looking the same.
  const auto fields = [](const StoredContact& c) {
    return c.call + "|" + c.date + "|" + c.time + "|" + c.frequency + "|" + c.name + "|" + c.qth + "|" + c.qslReceived +
           "|" + c.flags;
  };
  // Starts at 1, since copy 0 is the yardstick and was itself checked against written-out values
  // above.
  for (size_t edgeAt = 1; edgeAt < stored.size(); ++edgeAt)
    EXPECT_EQ(fields(stored[edgeAt]), fields(stored[0])) << "the edge " << edgeAt << " bytes into the contact";
}

TEST(AdifReader, TagsThatAddNoField) {
  struct Case {
    const char* what;
    std::string text;  // each followed by a contact whose NAME shows what reached it
    std::string name;
  };
  // The contact that follows must be stored in each case, so a broken tag may not take the CALL
  // with it, not even the one that lacks its ">". The length of twenty nines is above what 64 bits
  // hold (about 1.8e19); it counts as a very long value, which the line end cuts to "Bob".
  const Case cases[] = {
      {"a tag without a length", "<NAME>Bob", ""},
      {"a length of 0", "<NAME:0>Bob", ""},
      {"a negative length", "<NAME:-3>Bob", ""},
      {"a length that is not a number", "<NAME:x>Bob", ""},
      {"an empty name", "<:3>Bob", ""},
      {"a value of blanks", "<NAME:3>   ", ""},
      {"a tag without an end", "<NAME:3 Bob", ""},
      {"a huge length", "<NAME:99999999999999999999>Bob", "Bob"},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    auto stored = h.importedContacts(kAdif, c.text + "\r\n<CALL:5>Q1ABC<EOR>\r\n");
    ASSERT_EQ(stored.size(), 1u) << c.what;
    EXPECT_EQ(stored[0].name, c.name) << c.what;
  }
}

TEST(AdifReader, ACommentHoldingAnOpeningBracketDoesNotHideTheNextTag) {
  ReaderHarness h;
  // The comment's 19 bytes hold a complete CALL field of their own; the call stored is the one
  // that stands behind them.
  auto stored = h.importedContacts(kAdif, tag("COMMENT", "a <b> <CALL:5>Q9XYZ") + tag("CALL", "Q1ABC") + "<EOR>");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].call, "Q1ABC");
}

TEST(AdifReader, ThreeContactsOnOneLineAreThreeContacts) {
  ReaderHarness h;
  auto stored = h.importedContacts(kAdif, "<CALL:5>Q1ABC<EOR><CALL:5>Q2ABC<EOR> <call:5>Q3ABC<eor>\r\n");
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0].call, "Q1ABC");
  EXPECT_EQ(stored[1].call, "Q2ABC");
  EXPECT_EQ(stored[2].call, "Q3ABC");
}

TEST(AdifReader, EveryFieldOfAContactIsReadHoweverManyItHas) {
  ReaderHarness h;
  std::string text = tag("CALL", "Q1ABC") + tag("NAME", "Bob");
  // The numbers in the names are the positions of the fields: CALL and NAME are 1 and 2, the QTHs
  // 61 to 65, so MODE and QSO_DATE are fields 66 and 67.
  for (int i = 3; i <= 60; ++i) text += tag("APP_X" + std::to_string(i), "v");
  for (int i = 61; i <= 65; ++i) text += tag("QTH", "Town" + std::to_string(i));
  text += tag("MODE", "SSB") + tag("QSO_DATE", "19950704") + "<EOR>";
  auto stored = h.importedContacts(kAdif, text);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].name, "Bob");
  EXPECT_EQ(stored[0].qth, "Town65");  // the last of its name wins
  EXPECT_EQ(stored[0].mode, "SSB");
  EXPECT_EQ(stored[0].date, "07/04/95");
}

// The header has 30 fields and the contact 25. If the header's were counted along, QTH would be
// the 55th field instead of the 25th, and the empty name shows that NAME from the header is gone.
TEST(AdifReader, HeaderFieldsNeverReachAContactNorCountTowardsIt) {
  ReaderHarness h;
  std::string header = tag("CALL", "Q9HDR") + tag("NAME", "Header");
  for (int i = 3; i <= 30; ++i) header += tag("APP_H" + std::to_string(i), "h");
  std::string contact = tag("CALL", "Q1ABC");
  for (int i = 2; i <= 24; ++i) contact += tag("APP_C" + std::to_string(i), "c");
  contact += tag("QTH", "Paris");  // the 25th field of the contact
  auto stored = h.importedContacts(kAdif, header + "<EOH>\r\n" + contact + "<EOR>\r\n");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].call, "Q1ABC");
  EXPECT_EQ(stored[0].name, "");
  EXPECT_EQ(stored[0].qth, "Paris");
}

// <EOH> and <EOR> do their work without a line end behind them: the header's CALL makes no
// contact, and two contacts come from the same line.
TEST(AdifReader, ContactsOnTheLineOfTheHeaderEndAreRead) {
  ReaderHarness h;
  auto stored =
      h.importedContacts(kAdif, tag("PROGRAMID", "X") + tag("CALL", "Q9HDR") + "<EOH>" + tag("CALL", "Q1ABC") +
                                    tag("NAME", "Bob") + "<EOR>" + tag("CALL", "Q2ABC") + "<EOR>");
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].call, "Q1ABC");
  EXPECT_EQ(stored[0].name, "Bob");
  EXPECT_EQ(stored[1].call, "Q2ABC");
}

// The rejected contact keeps its fields for the rejected list, but the second contact, which has
// neither NAME nor QTH, must find both empty. Both contacts count as read.
TEST(AdifReader, RejectedContactLeavesNothingForTheNext) {
  ReaderHarness h;
  auto stored = h.importedContacts(kAdif, "<CALL:3>Q12<NAME:3>Bob<QTH:5>Paris<EOR>\r\n<CALL:5>Q1ABC<EOR>\r\n");
  ASSERT_EQ(h.control.rejected.size(), 1u);
  EXPECT_EQ(h.control.rejected[0].call(), "Q12");
  EXPECT_EQ(h.control.rejected[0].name(), "Bob");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].call, "Q1ABC");
  EXPECT_EQ(stored[0].name, "");
  EXPECT_EQ(stored[0].qth, "");
  EXPECT_EQ(h.run.recordsRead, 2);
  EXPECT_EQ(h.run.recordsRejected, 1);
}

// The check of the call also meets an empty call, so the contact is kept among the rejected ones
// with its name instead of vanishing.
TEST(AdifReader, AContactWithoutACallIsRejected) {
  ReaderHarness h;
  auto stored = h.importedContacts(kAdif, "<NAME:3>Bob<EOR>");
  EXPECT_TRUE(stored.empty());
  ASSERT_EQ(h.control.rejected.size(), 1u);
  EXPECT_EQ(h.control.rejected[0].call(), "");
  EXPECT_EQ(h.control.rejected[0].name(), "Bob");
}

// A contact counts only once its <EOR> is met: the second is neither read nor rejected, although
// its call would do.
TEST(AdifReader, FieldsAfterTheLastEndOfRecordAreDropped) {
  ReaderHarness h;
  auto stored = h.importedContacts(kAdif, "<CALL:5>Q1ABC<EOR>\r\n<CALL:5>Q2ABC<NAME:3>Bob\r\n");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(h.run.recordsRead, 1);
  EXPECT_TRUE(h.control.rejected.empty());
}

// Two contacts are read before the refusal takes effect: Q12, which fails the callsign check, and
// Q1ABC. The "no" leaves Q1ABC out of the log, and Q2ABC is not read any more.
TEST(AdifReader, DeclinedConfirmationStopsReading) {
  ReaderHarness h;
  h.control.answerYes = false;
  auto stored = h.importedContacts(kAdif, "<CALL:3>Q12<EOR><CALL:5>Q1ABC<EOR><CALL:5>Q2ABC<EOR>");
  EXPECT_TRUE(stored.empty());
  EXPECT_EQ(h.control.confirmations, 1);
  EXPECT_EQ(h.run.recordsRead, 2);
  // After the refusal the record no longer holds the declined contact's call.
  EXPECT_EQ(h.record.call(), "zzzzz");
}

TEST(AdifReader, EscapeStopsAfterTheContactInHand) {
  ReaderHarness h;
  // The second check reports the key. The second contact is in the log all the same, so the stop
  // takes effect after storing, and the third is left unread.
  h.control.stopAtEscapeCheck = 2;
  auto stored = h.importedContacts(kAdif, "<CALL:5>Q1ABC<EOR><CALL:5>Q2ABC<EOR>\r\n<CALL:5>Q3ABC<EOR>");
  EXPECT_EQ(stored.size(), 2u);
  EXPECT_EQ(h.run.abortFlag, 1);
}

TEST(AdifReader, RowFiveIsBlankedAtTheEnd) {
  ReaderHarness h;
  // The row is filled first so that the blanked part can be told from the rest: columns 29 to 60
  // are cleared, 28 characters before and 20 after them stay.
  h.suite.screen.printAt(5, 1, std::string(80, '#'));
  h.import(kAdif, "<CALL:5>Q1ABC<EOR>");
  EXPECT_EQ(h.suite.screen.rowText(5), std::string(28, '#') + std::string(32, ' ') + std::string(20, '#'));
}

TEST(AdifReader, AWholeFileOnOneLine) {
  ReaderHarness h;
  std::string text = "<EOH>";
  // Only ten different calls occur, Q0ABC to Q9ABC, so the count of 2000 below also shows that
  // repeated contacts are imported again.
  for (int i = 0; i < 2000; ++i) text += tag("CALL", "Q" + std::to_string(i % 10) + "ABC") + tag("NAME", "N") + "<EOR>";
  // Thousands of tag starts without an end are skipped in one pass.
  text += std::string(200000, '<');
  h.import(kAdif, text);
  EXPECT_EQ(h.run.recordsImported, 2000);
}

TEST(AdifReader, BadInputEndsWithoutACrash) {
  std::string everyByte;
  for (int i = 0; i < 4; ++i)
    for (int c = 0; c < 256; ++c) everyByte.push_back(static_cast<char>(c));
  // The mixed bytes hold a "<", a ">", line ends and zero bytes. The last case has ends of records
  // without any field before them.
  const std::string cases[] = {
      "",
      everyByte,
      "<CALL:5>Q1ABC<EOR>" + everyByte + "<CALL:5>Q2ABC<EOR>",
      std::string(100000, '>'),
      "<CALL:5>Q1ABC<EOR><CALL:5>Q2",
      "<EOR><EOR><EOH><EOR>",
  };
  for (const std::string& text : cases) {
    ReaderHarness h;
    h.import(kAdif, text);
    // Holds for any input: a contact that was read is either imported or rejected, so none is lost
    // or counted twice.
    EXPECT_EQ(h.run.recordsRead, h.run.recordsImported + h.run.recordsRejected);
  }
}

TEST(AdifReader, MissingFileIsARunTimeError) {
  ReaderHarness h;
  // The path is handed over as it is, without a file being written first; the failure has to leave
  // the import as an exception and not look like an empty log.
  EXPECT_THROW(h.importFile(kAdif, h.dir / "NONE.ADI"), RunTimeError);
}

std::filesystem::path fixture(const std::string& name) { return test::sourceDir() / "tests/fixtures/adif" / name; }

TEST(AdifReader, FilesAsLoggingProgramsWriteThem) {
  struct Case {
    const char* file;
    size_t stored, rejected;
  };
  const Case cases[] = {
      {"contest_export.adi", 4, 1},
      {"general_log.adi", 3, 0},
      {"one_line_no_header.adi", 3, 0},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    // The files are read where they lie in the source tree, so an expected count changes only
    // together with its fixture.
    h.importFile(kAdif, fixture(c.file));
    EXPECT_EQ(h.stored().size(), c.stored) << c.file;
    EXPECT_EQ(h.control.rejected.size(), c.rejected) << c.file;
  }

  ReaderHarness h;
  h.importFile(kAdif, fixture("general_log.adi"));
  auto stored = h.stored();
  ASSERT_EQ(stored.size(), 3u);
  expectContact(stored[0], {.call = "G4XYZ",
                            .date = "03/14/24",
                            .time = "18:42",
                            .frequency = "7.0255",
                            .name = "Peter",
                            .qth = "Norwich",
                            .qslSent = "Y",
                            .qslReceived = "N",
                            .power = "100"});
  EXPECT_EQ(stored[2].call, "VK2ABC/P");
  EXPECT_EQ(stored[2].mode, "SSB");
}

// An ADIF file read strictly by its lengths, as any other program reads it:
// the fields of each contact, names in capitals, values cut at their line's
// end (what a line-based log can hold) and without blanks at either end.
std::vector<std::map<std::string, std::string>> strictlyParsed(const std::string& text) {
  std::vector<std::map<std::string, std::string>> contacts;
  std::map<std::string, std::string> fields;
  for (size_t pos = 0;;) {
    // When no "<" is left, open is npos; the search for ">" from there finds nothing either, and
    // the loop ends.
    const size_t open = text.find('<', pos), close = text.find('>', open);
    if (open == std::string::npos || close == std::string::npos) break;
    const std::string tagText = toUpper(text.substr(open + 1, close - open - 1));
    pos = close + 1;
    if (tagText == "EOR" || tagText == "EOH") {
      // Both end tags clear the fields, but only <EOR> keeps them first. That is how the header's
      // fields drop out.
      if (tagText == "EOR") contacts.push_back(fields);
      fields.clear();
      continue;
    }
    const size_t colon = tagText.find(':');
    if (colon == std::string::npos) continue;
    // Takes what stands between the first colon and the second, so "QSO_DATE:8:D" gives "8".
    // Without a second colon the count becomes huge and substr stops at the end of the tag.
    const std::string digits = tagText.substr(colon + 1, tagText.find(':', colon + 1) - colon - 1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    // substr ends at the end of the text when the length asks for more, so pos, moved on by the
    // size really taken, cannot pass the end.
    std::string value = text.substr(pos, std::stoul(digits));
    // Moves past the full value before it is cut at the line end, so a "<" inside a value is not
    // taken for a tag.
    pos += value.size();
    value = trim(value.substr(0, value.find_first_of("\r\n")));
    // A later field of the same name replaces an earlier one, but a blank one does not wipe it.
    // Each value kept has at least one character, which expectedOf relies on.
    if (!value.empty()) fields[tagText.substr(0, colon)] = value;
  }
  return contacts;
}

// What the log must hold of a contact so read: every field it has a width for.
test::ExpectedContact expectedOf(const std::map<std::string, std::string>& f) {
  auto has = [&](const char* name) { return f.count(name) > 0; };
  // Converts before cutting, because the width counts stored characters: "J\xC3\xBCrgen" is seven
  // bytes here but six in the log. The cut may leave a blank at the end, which is trimmed last.
  // Call it only after has(), as at() throws on a missing name.
  auto text = [&](const char* name, size_t width) { return trimRight(cut(toCp437(f.at(name)), width)); };
  test::ExpectedContact e;
  if (has("QSO_DATE")) e.date = dateFromDigitsYyyymmdd(f.at("QSO_DATE"));
  if (has("TIME_ON")) e.time = timeFromHhmm(f.at("TIME_ON"));
  // A FREQ that begins with no number above 0 gives way to BAND, whose lower edge is then
  // expected: "0.000" with 40m gives "7". If neither is usable the expectation stays unset.
  if (has("FREQ") && leadingNumber(f.at("FREQ")) > 0) e.frequency = text("FREQ", 8);
  else if (has("BAND") && bandNamed(f.at("BAND"))) e.frequency = doubleText(bandNamed(f.at("BAND"))->low);
  if (has("RST_SENT")) e.reportSent = text("RST_SENT", 12);
  if (has("RST_RCVD")) e.reportReceived = text("RST_RCVD", 12);
  if (has("NAME")) {
    const std::string name = toCp437(f.at("NAME"));
    // Keeps the first word. Without a blank find() gives npos, and substr returns the whole name.
    e.name = cut(name.substr(0, name.find(' ')), 12);
  }
  if (has("QTH")) e.qth = text("QTH", 20);
  // Only the first letter decides, in either case. Reading it needs no check for an empty value,
  // since strictlyParsed keeps none.
  auto yes = [&](const char* name) { return has(name) && (f.at(name)[0] == 'Y' || f.at(name)[0] == 'y'); };
  if (has("QSL_SENT")) e.qslSent = yes("QSL_SENT") ? "Y" : "N";
  // The conditional binds looser than the "or", so a yes from either field gives "Y", and "N" is
  // expected only when at least one of them is present and neither says yes.
  if (has("QSL_RCVD") || has("LOTW_QSL_RCVD")) e.qslReceived = yes("QSL_RCVD") || yes("LOTW_QSL_RCVD") ? "Y" : "N";
  std::string mode = has("MODE") ? f.at("MODE") : "";
  // A SUBMODE replaces the mode if it fits into four characters and the mode is not SSB. With no
  // MODE it is taken at any width and cut below: MFSK with FT4 gives FT4, PSK with PSK31 stays
  // PSK.
  if (has("SUBMODE") && (mode.empty() || (f.at("SUBMODE").size() <= 4 && toUpper(mode) != "SSB"))) mode = f.at("SUBMODE");
  if (!mode.empty()) e.mode = trimRight(cut(mode, 4));
  if (has("TX_PWR")) e.power = text("TX_PWR", 4);
  return e;
}

// Every corpus file: each contact the callsign check accepts is stored with
// every value its file holds and the log has a width for, in code page 437.
TEST(AdifReader, CorpusFilesLoseNoValueTheLogHasRoomFor) {
  std::filesystem::path folder = test::corpusDir() / "adif";
  // Without the corpus the test is skipped, not passed, so the report shows that nothing was
  // compared.
  if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "no corpus at " << folder << ": nothing to compare";
  size_t files = 0, utf8Values = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++files;
    ReaderHarness h;
    ASSERT_NO_THROW(h.importFile(kAdif, entry.path()));
    EXPECT_EQ(h.run.recordsRead, h.run.recordsImported + h.run.recordsRejected);
    EXPECT_EQ(h.run.recordsRejected, static_cast<int32_t>(h.control.rejected.size()));
    const std::vector<StoredContact> stored = h.stored();
    EXPECT_EQ(stored.size(), static_cast<size_t>(h.run.recordsImported));

    std::string text = test::readFile(entry.path());
    // The byte 1A is the old DOS mark for the end of a text file; the comparison ignores what
    // follows it. Without one, find() gives npos and the whole text stays.
    text = text.substr(0, text.find('\x1A'));
    size_t next = 0, rejected = 0;
    for (const auto& fields : strictlyParsed(text)) {
      const std::string call = fields.count("CALL") ? fields.at("CALL") : "";
      // Both lists are in file order, so one pass pairs them. A contact whose call is not that of
      // the next stored one counts as rejected, and next stays where it is. The call is cut to 12
      // characters, the width of the log, before it is compared.
      if (next == stored.size() || !equalsNoCase(stored[next].call, cut(call, 12))) {
        ++rejected;  // the callsign check's
        continue;
      }
      expectContact(stored[next], expectedOf(fields), call);
      for (const char* name : {"NAME", "QTH"})
        if (fields.count(name) && std::any_of(fields.at(name).begin(), fields.at(name).end(),
                                              [](char c) { return static_cast<unsigned char>(c) > 127; }))
          ++utf8Values;
      ++next;
    }
    // Closes the pairing: a stored contact that matched nothing in the file would hold next back,
    // and a contact lost by the reader would make rejected larger than the reader's own list.
    EXPECT_EQ(next, stored.size());
    EXPECT_EQ(rejected, h.control.rejected.size());
    if (entry.path().filename() == "qrzlogbook_m0nom_4567.adi") {
      std::vector<std::string> qths;
      for (const StoredContact& c : stored) qths.push_back(c.qth);
      EXPECT_NE(std::find(qths.begin(), qths.end(), "41900 Pet\x84j\x84vesi"), qths.end());
    }
  }
  // Keeps the test from passing on a corpus that has shrunk, or that has hardly any names and
  // places beyond ASCII to convert.
  EXPECT_GE(files, 17u);
  EXPECT_GT(utf8Values, 100u);
}

// A file of one 400 MB line (sparse: its values are zero bytes): a NAME of
// 200 MB, which the reader maps, and a COMMENT of 200 MB, which it skips,
// then more contacts. The import runs under an address-space limit far below
// one copy of either value, and its peak resident memory is checked too.
TEST(AdifLargeInput, ValuesOfHundredsOfMegabytesWithoutALineEndTakeNoMemory) {
  if (test::runsTheSanitizedBuild()) GTEST_SKIP() << "large inputs run against the optimised build (RIDU2_BINARY)";
  constexpr off_t kValue = 200'000'000;
  // This is 268,435,456 bytes: one value of 200,000,000 fits into it once, but not a second copy
  // of it, nor both values at the same time.
  constexpr long kLimitBytes = 256L << 20;
  test::TempDir dir;
  createDataDirectory(dir / "data");
  const std::filesystem::path source = dir / "HUGE.ADI";
  {
    std::ofstream out(source, std::ios::binary);
    out << "<EOH><CALL:5>Q1ABC<NAME:" << kValue << ">Alice";
    // "Alice" is already five bytes of the value. Seeking past the end and writing there leaves a
    // hole that reads as zero bytes and takes no disk space where the file system supports it.
    out.seekp(kValue - 5, std::ios::cur);
    out << "<COMMENT:" << kValue << ">";
    out.seekp(kValue, std::ios::cur);
    out << "<QTH:5>Paris<EOR><CALL:5>Q2ABC<EOR>\r\n";
  }
  ASSERT_GT(std::filesystem::file_size(source), 2u * static_cast<uintmax_t>(kValue));

  // These strings are made before the fork, so the child has only to pass their pointers on.
  const std::string binary = test::ridu2Binary(), data = (dir / "data").string(), file = source.string();
  const std::string out = (dir / "out").string();
  pid_t child = ::fork();
  if (child == 0) {
    // The soft and the hard limit are the same, and limits survive the exec, so the program runs
    // under this one from its first instruction.
    rlimit limit{static_cast<rlim_t>(kLimitBytes), static_cast<rlim_t>(kLimitBytes)};
    ::setrlimit(RLIMIT_AS, &limit);
    // Done in the child before the exec, which inherits the redirected output; the test's own
    // output is not touched.
    std::freopen(out.c_str(), "w", stdout);
    ::execl(binary.c_str(), "ridu2", "import", "--data", data.c_str(), "--kind", "1", "--yes", file.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // The child's own peak: VmHWM once it runs ridu2 (before the exec it is the
  // copy of this process, whose peak the child's rusage would report).
  long peakKb = 0;
  int status = 0;
  // Returns 0 as long as the child runs. Its entry under /proc, which exists on Linux, can thus be
  // read on each round until the child is collected.
  while (::waitpid(child, &status, WNOHANG) == 0) {
    const std::string proc = "/proc/" + std::to_string(child) + "/";
    std::ifstream comm(proc + "comm"), state(proc + "status");
    std::string name, line;
    if (std::getline(comm, name) && name == "ridu2")
      while (std::getline(state, line))
        if (line.starts_with("VmHWM:")) peakKb = std::max(peakKb, std::stol(line.substr(6)));
    ::usleep(2000);
  }
  // A child ended by a signal, such as one sent for a failed memory access, has no exit code, so
  // this is checked before the code is looked at.
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The first line is 19 characters long with its line end; what the program prints after it is
  // not compared.
  EXPECT_EQ(test::readFile(out).substr(0, 19), "2 Records Imported\n");
  // Shows that at least one sample was taken. Without it a child that was never observed would
  // leave 0 and pass the limit below.
  EXPECT_GT(peakKb, 0);
  EXPECT_LT(peakKb * 1024L, kLimitBytes);
  const auto stored = test::storedContacts(dir / "data");
  ASSERT_EQ(stored.size(), 2u);
  // Only the start is compared, because zero bytes from the hole follow the five letters in the
  // value.
  EXPECT_EQ(stored[0].name.substr(0, 5), "Alice");
  // QTH stands right behind the 200,000,000 skipped bytes, so it is found only if the skip ends
  // exactly where the value does.
  EXPECT_EQ(stored[0].qth, "Paris");
  EXPECT_EQ(stored[1].call, "Q2ABC");
}

// A log as a logging program exports it, for the identify test.
const test::KindSample kSample{kAdif, [](const test::SampleContacts& contacts) {
  // The free text and the fields before <EOH> make it look like a real export. The values go
  // through tag(), which keeps each length in step with whatever the sample contacts hold.
  std::string text = "Log of Q1HOME\r\n" + tag("ADIF_VER", "3.1.0") + tag("PROGRAMID", "LOGGER") + "<EOH>\r\n";
  for (const test::SampleContact& c : contacts)
    text += tag("CALL", c.call) + tag("QSO_DATE", c.yyyymmdd()) + tag("TIME_ON", c.hhmm()) + tag("FREQ", c.mhzText()) +
            tag("MODE", c.mode) + tag("RST_SENT", c.sent) + tag("RST_RCVD", c.received) + tag("NAME", c.name) +
            "<EOR>\r\n";
  return text;
}};

}  // namespace
}  // namespace ridu2
