// The QJ5SUZ log reader (kinds 14 and 15) through the real record pipeline:
// records of zero-ended fields behind a marker item or a two-byte length,
// built in the test from the fields' numbers; header items, the negative
// length form, the frequency double, contacts without a callsign, and files
// that end inside a record or hold no record at all.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "suite/bytes.h"
#include "tests/block_fixture.h"
#include "tests/kind_samples.h"
#include "tests/reader_test_support.h"

namespace ridu2 {
namespace {

using test::FieldValues;
using test::ReaderHarness;
using test::StoredContact;

// Writes QJ5SUZ log files byte by byte and checks what the import makes of them. Both record
// builders take values by field name, let numberOf turn the name into the number for their kind,
// fill an array at that number and join the items with zero bytes. Kind 14 puts a marker item in
// front, kind 15 a two-byte length, with the frequency as a double in an extra last field. The
// tests then look at stored contacts, at rejected transfer records where the reader's own result
// matters, and at the run's counters.
constexpr int kMarkers = 14, kLengths = 15;

// Field numbers as the format numbers them (0: not in that version).
struct Numbered {
  std::string_view name;
  // The field's number in kind 14 and in kind 15. From mode to qsl received the second is two less
  // than the first.
  int marker, prefix;
};
// Kind 15 has frequency 0 here because its frequency lies in field 47, which lengthBody adds by
// itself. The comment exists in kind 14 alone, the grid in kind 15 alone.
constexpr Numbered kFields[] = {
    {"month", 1, 1},    {"day", 2, 2},     {"year", 3, 3},          {"hour", 4, 4},
    {"minute", 5, 5},   {"call", 8, 8},    {"state", 10, 10},       {"frequency", 17, 0},
    {"mode", 19, 17},   {"power", 20, 18}, {"report sent", 21, 19}, {"report received", 22, 20},
    {"name", 23, 21},   {"qth", 25, 23},   {"qsl sent", 29, 27},    {"qsl received", 32, 30},
    {"comment", 34, 0}, {"grid", 0, 36},   {"field 39", 39, 0},     {"field 46", 0, 46},
};

// A field that the version lacks gives 0. The builders put such a value in slot 0, which they do
// not write out, so the same list of values can be given to both kinds.
int numberOf(std::string_view name, bool marker) {
  for (const Numbered& f : kFields)
    if (f.name == name) return marker ? f.marker : f.prefix;
  // A misspelt name fails the test but does not stop it; its value goes to the unwritten slot 0.
  ADD_FAILURE() << "no field " << name;
  return 0;
}

// Kind 14: the marker item, then items 1 to 39.
std::string markerRecord(FieldValues values, std::string marker = "\x80") {
  // 40 slots so that items 1 to 39 can be indexed by their own number.
  std::array<std::string, 40> items;
  for (const auto& [name, value] : values) items[static_cast<size_t>(numberOf(name, true))] = value;
  // The zero is added as a character. The string literal "\0" would count as empty and add
  // nothing.
  std::string out = marker + '\0';
  // Items without a value are written too, as a lone zero byte, since an item is known by its
  // place in the sequence.
  for (size_t k = 1; k <= 39; ++k) out += items[k] + '\0';
  return out;
}

// A 16-bit length, in its positive or negative form.
std::string lengthBytes(size_t length, bool negative = true) {
  // The negative form is 65536 less the length, low byte first: 246 gives 65290, hex FF0A, written
  // as 0A FF. The positive form of 246 is F6 00.
  uint16_t v = static_cast<uint16_t>(negative ? 65536 - length : length);
  return {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
}

// Kind 15: fields 1 to 46 ended by zero bytes, then field 47 holding the
// frequency as a double at its bytes 25-32 (or `rest` as given).
std::string lengthBody(FieldValues values, std::optional<double> mhz = 14.025, std::string rest = {}) {
  std::array<std::string, 47> items;
  for (const auto& [name, value] : values) items[static_cast<size_t>(numberOf(name, false))] = value;
  // A given frequency replaces `rest`; pass nullopt to write `rest` itself. The 24 filler bytes
  // bring the double to byte 25.
  if (mhz) {
    rest = std::string(24, 'r') + doubleBytes(*mhz) + std::string(8, '\0');
  }
  std::string body;
  // Field 47 gets no zero byte at its end; it runs to the end of the record, so the record length
  // decides how long it is.
  for (size_t k = 1; k <= 46; ++k) body += items[k] + '\0';
  return body + rest;
}
std::string lengthRecord(FieldValues values, std::optional<double> mhz = 14.025) {
  std::string body = lengthBody(values, mhz);
  return lengthBytes(body.size()) + body;
}

// A header item of block 1: written length n, then n + 2 bytes.
std::string headerItem(const std::string& bytes) { return lengthBytes(bytes.size() - 2, false) + bytes; }
// The first item has 15 bytes, so 13 is written; the second has 4 and 2 is written. Its explicit
// size keeps the zero bytes inside the literal. headerItem needs at least two bytes, or the
// subtraction wraps around.
const std::string kHeaderItems = headerItem("QJ5SUZ LOG FILE") + headerItem(std::string("\x05\0\0\x01", 4));

TEST(Qj5suzReader, MarkerFieldsGoToTheirSlots) {
  ReaderHarness h;
  // The day "4.4" must come out as 04, and 14025 as 14.025. The second record starts with code
  // 255, the highest a marker can have.
  auto stored = h.importedContacts(kMarkers, markerRecord({{"month", "7"},
                                                           {"day", "4.4"},
                                                           {"year", "95"},
                                                           {"hour", "23"},
                                                           {"minute", "5"},
                                                           {"call", "DL1ABC"},
                                                           {"state", "MA "},
                                                           {"frequency", "14025"},
                                                           {"mode", "CW"},
                                                           {"power", "100"},
                                                           {"report sent", "599"},
                                                           {"report received", "579"},
                                                           {"name", "JOHN"},
                                                           {"qth", "BOSTON"},
                                                           {"qsl sent", "y"},
                                                           {"qsl received", "n"},
                                                           {"comment", "NICE QSO"}}) +
                                                 markerRecord({{"call", "K9QQX"}}, "\xff"));
  ASSERT_EQ(stored.size(), 2u);
  expectContact(stored[0], {.call = "DL1ABC",
                            .date = "07/04/95",
                            .time = "23:05",
                            .frequency = "14.025",
                            .reportSent = "599",
                            .reportReceived = "579",
                            .name = "JOHN",
                            .qth = "BOSTON, MA",
                            .qslSent = "Y",
                            .qslReceived = "N",
                            .mode = "CW",
                            .power = "100",
                            .flags = "NICE QSO"});
  EXPECT_EQ(stored[1].call, "K9QQX");
  // A record without date items is still stored, with a date of zeros.
  EXPECT_EQ(stored[1].date, "00/00/00");
}

TEST(Qj5suzReader, MarkerFrequencyIsDividedWhileAboveThirty) {
  // The division is by ten and repeated: 7040, 704, 70.4, 7.04. Exactly 30 is not above the limit
  // and stays as it is.
  const std::pair<const char*, const char*> cases[] = {
      {"285", "28.5"},  {"21", "21"}, {"183", "18.3"}, {"350", "3.5"}, {"30", "30"},
      {"7040", "7.04"}, {"", "0"},    {"1e300", "0"},  // beyond single precision: no frequency, no endless loop
  };
  for (const auto& [written, mhz] : cases) {
    ReaderHarness h;
    auto stored = h.importedContacts(kMarkers, markerRecord({{"call", "DL1ABC"}, {"frequency", written}}));
    ASSERT_EQ(stored.size(), 1u) << written;
    EXPECT_EQ(stored[0].frequency, mhz) << written;
  }
}

TEST(Qj5suzReader, MarkerTextsLongerThanTheirWidthAreCut) {
  ReaderHarness h;
  // Rejected contacts show the transfer record as the reader filled it.
  h.import(kMarkers, markerRecord({{"call", "Q12"},
                                   {"report sent", "599 GOOD    SIGNAL"},
                                   {"report received", " 57 "},
                                   {"name", "BARTHOLOMEW JONES"},
                                   {"qth", "A VERY LONG CITY NAME"},
                                   {"state", "MA"}}) +
                         markerRecord({{"call", "Q12"}, {"qth", ""}, {"state", "MA  "}}));
  ASSERT_EQ(h.control.rejected.size(), 2u);
  TransferRecord r = h.control.rejected[0];
  // Cut to 12 characters this is "599 GOOD" and four blanks, and the blanks then go.
  EXPECT_EQ(r.reportSent(), "599 GOOD");
  EXPECT_EQ(r.reportReceived(), " 57 ");  // not longer than 12: unchanged
  // The twelfth character is the blank before JONES, so 11 letters are left.
  EXPECT_EQ(r.name(), "BARTHOLOMEW");
  // The city alone has 21 characters. With the QTH cut at 20 its last letter goes, and the state
  // with it.
  EXPECT_EQ(r.qth(), "A VERY LONG CITY NAM");
  // Without a city the state stands alone, with no comma before it and no blanks after it.
  EXPECT_EQ(h.control.rejected[1][kQth], "MA");
}

TEST(Qj5suzReader, OnlyAOneCharacterItemOfCode128OrMoreStartsARecord) {
  const std::string record = markerRecord({{"call", "DL1ABC"}});
  const std::string fields = record.substr(2);  // items 1-39 without the marker
  // The junk holds an item of four letters, one of two high characters and an empty one; none may
  // start a record. In the last case item 39 is a lone \x90: it is taken as a field because the
  // reader is still inside the record.
  const std::vector<test::EndingCase> cases = {
      {"junk items before and between records",
       std::string("junk\0\x81\x82\0\0", 9) + record + std::string("more\0", 5) + record, 2},
      {"a marker of two characters", "\x80\x80" + std::string(1, '\0') + fields, 0},
      {"a marker below 128", "\x7f" + std::string(1, '\0') + fields, 0},
      {"a marker-like item among the fields is a field", markerRecord({{"call", "DL1ABC"}, {"field 39", "\x90"}}), 1},
  };
  test::expectCleanEndings(kMarkers, cases);
}

TEST(Qj5suzReader, MarkerFilesThatEndEarlyKeepWhatWasStored) {
  const std::string record = markerRecord({{"call", "DL1ABC"}});
  // The record has 47 bytes. Cut at 30 it already holds the whole call, and cut at 46 it lacks
  // just the last zero byte, yet neither is stored.
  const std::vector<test::EndingCase> cases = {
      {"zero bytes", "", 0},
      {"only byte 26", "\x1a", 0},
      {"no zero byte in a long file", std::string(300000, 'X'), 0},
      {"the file ends inside the second record", record + record.substr(0, 30), 1},
      {"the file ends in the last item", record + record.substr(0, record.size() - 1), 1},
  };
  test::expectCleanEndings(kMarkers, cases);
}

TEST(Qj5suzReader, LengthFieldsGoToTheirSlots) {
  ReaderHarness h;
  // Blanks are trimmed before the name is cut: "JOHN SMITH J" has 12 characters, while cutting
  // first would leave "JOHN SMITH". The mode RY becomes RTTY, and the grid goes into flags behind
  // "/g", in capitals.
  auto stored =
      h.importedContacts(kLengths, kHeaderItems +
                                       lengthRecord({{"month", "7"},
                                                     {"day", "04"},
                                                     {"year", "951"},  // the first two characters
                                                     {"hour", "23"},
                                                     {"minute", "5"},
                                                     {"call", "DL1ABC"},
                                                     {"state", " MA "},
                                                     {"mode", " RY "},
                                                     {"power", " 100 "},
                                                     {"report sent", "599  TX"},
                                                     {"report received", " 579 "},
                                                     {"name", "  JOHN SMITH JUNIOR "},
                                                     {"qth", " BOSTON "},
                                                     {"qsl sent", "{x"},
                                                     {"qsl received", " y "},
                                                     {"grid", " fn42 "}}) +
                                       lengthRecord({{"call", "K9QQX"}, {"state", "MA"}, {"mode", "CW"}}, 7.0));
  ASSERT_EQ(stored.size(), 2u);
  expectContact(stored[0], {.call = "DL1ABC",
                            .date = "07/04/95",
                            .time = "23:05",
                            .frequency = "14.025",
                            .reportSent = "599",
                            .reportReceived = "579",
                            .name = "JOHN SMITH J",
                            .qth = "BOSTON, MA",
                            .qslSent = "Y",
                            .qslReceived = "Y",
                            .mode = "RTTY",
                            .power = "100",
                            .flags = "/gFN42"});
  EXPECT_EQ(stored[1].call, "K9QQX");
  EXPECT_EQ(stored[1].qth, "MA");
  EXPECT_EQ(stored[1].frequency, "7");
  EXPECT_EQ(stored[1].mode, "CW");
}

TEST(Qj5suzReader, LengthQslSent) {
  // A brace counts as yes when it comes first, so "x{" is a no. A leading blank before the Y does
  // not matter, and an empty field is a no.
  const std::pair<const char*, const char*> cases[] = {{"{x", "Y"}, {"yes", "Y"}, {" Y", "Y"},
                                                       {"no", "N"}, {"", "N"},    {"x{", "N"}};
  for (const auto& [written, sent] : cases) {
    ReaderHarness h;
    h.import(kLengths, lengthRecord({{"call", "Q12"}, {"qsl sent", written}}));
    ASSERT_EQ(h.control.rejected.size(), 1u) << written;
    // The transfer record spells out Yes and No where a stored contact has Y and N. The
    // std::string makes this a comparison of text instead of pointers.
    EXPECT_EQ(h.control.rejected[0].qslSent(), sent == std::string("Y") ? "Yes" : "No") << written;
  }
}

TEST(Qj5suzReader, LengthFrequencyNeedsThirtyTwoBytesOfField47) {
  struct Case {
    const char* what;
    std::string rest;
    const char* frequency;
  };
  // 24 + 8 bytes are just enough; one less gives no frequency. Eight \xff bytes form a NaN, and
  // 1e300 is far above the largest float, about 3.4e38.
  const Case cases[] = {
      {"a double at bytes 25-32", std::string(24, '\0') + doubleBytes(21.3), "21.3"},
      {"31 bytes", std::string(24, 'r') + doubleBytes(21.3).substr(0, 7), "0"},
      {"empty", "", "0"},
      {"not a number", std::string(24, 'r') + std::string(8, '\xff'), "0"},
      {"beyond single precision", std::string(24, 'r') + doubleBytes(1e300), "0"},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    std::string body = lengthBody({{"call", "DL1ABC"}}, std::nullopt, c.rest);
    // The length is taken from the finished body, so a short field 47 makes the whole record
    // shorter and the record itself stays well formed.
    auto stored = h.importedContacts(kLengths, lengthBytes(body.size()) + body);
    ASSERT_EQ(stored.size(), 1u) << c.what;
    EXPECT_EQ(stored[0].frequency, c.frequency) << c.what;
  }
}

TEST(Qj5suzReader, LengthRecordsWithoutACallsignAreDroppedSilently) {
  ReaderHarness h;
  auto stored = h.importedContacts(kLengths, lengthRecord({{"call", ""}}) + lengthRecord({{"call", "   "}}) +
                                                 lengthRecord({{"call", "DL1ABC"}}) + lengthRecord({{"call", "Q12"}}));
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].call, "DL1ABC");
  EXPECT_EQ(h.control.rejected.size(), 1u);  // Q12 only
  // The two records with an empty or blank call count neither as read nor as rejected and cause no
  // escape check; DL1ABC and Q12 make up the 2.
  EXPECT_EQ(h.run.recordsRead, 2);
  EXPECT_EQ(h.control.escapeChecks, 2);
}

TEST(Qj5suzReader, HeaderItemsOnlyWhileBlockOneIsTheLastRead) {
  // A 246-byte record written as the bytes 10 and 255.
  std::string body = lengthBody({{"call", "DL1ABC"}, {"name", "JOHN"}});
  // The body has 96 bytes; the padding lengthens field 47 behind the double, so the fields keep
  // their values.
  body.resize(246, 'p');
  const std::string negative = std::string("\x0a\xff", 2) + body;
  ASSERT_EQ(lengthBytes(246), std::string("\x0a\xff", 2));

  // A header item fills block 1 up to its last 8 bytes; a positive length
  // after block 1 is a record.
  const std::string positive = lengthBytes(body.size(), false) + body;
  ReaderHarness h;
  // The header item takes 2 + 118 = 120 bytes. The negative record begins in block 1 and runs on
  // to byte 368, so block 1 is no longer the last one read when the positive length comes.
  auto stored = h.importedContacts(kLengths, headerItem(std::string(118, 'h')) + negative + positive);
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].name, "JOHN");
  EXPECT_EQ(stored[1].name, "JOHN");

  // In block 1 a positive length is a header item, two bytes longer than written.
  std::string item = lengthBody({{"call", "K9QQX"}});
  item.resize(246, 'p');
  ReaderHarness first;
  // 244 is written for 246 bytes. The item holds a complete contact, so K9QQX would show up if the
  // reader took it for a record.
  auto one = first.importedContacts(kLengths, lengthBytes(item.size() - 2, false) + item + negative);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].call, "DL1ABC");
}

TEST(Qj5suzReader, LengthFilesThatEndEarlyKeepWhatWasStored) {
  const std::string record = lengthRecord({{"call", "DL1ABC"}});
  // A length of 0 stops the reading although a whole record follows. The cut at 60 falls in field
  // 47, after the call, and the unfinished record is still dropped.
  const std::vector<test::EndingCase> cases = {
      {"zero bytes", "", 0},
      {"only byte 26", "\x1a", 0},
      {"a length of 0 ends the data", record + std::string(2, '\0') + record, 1},
      {"a length larger than the file", record + lengthBytes(20000) + record, 1},
      {"the file ends inside the second record", record + record.substr(0, 60), 1},
      {"header items only", kHeaderItems, 0},
  };
  test::expectCleanEndings(kLengths, cases);
}

TEST(Qj5suzReader, EscapeIsCheckedPerContact) {
  for (int kind : {kMarkers, kLengths}) {
    std::string file;
    // No header items are needed for kind 15: lengthRecord writes the negative form, which starts
    // a record even in block 1.
    for (const char* call : {"DL1ABC", "DL2ABC", "DL3ABC", "DL4ABC"})
      file += kind == kMarkers ? markerRecord({{"call", call}}) : lengthRecord({{"call", call}});
    test::expectDeclineAndEscapeToStop(kind, file);
  }
}

// A log of each kind, for the identify test.
template <typename Make>
std::string sampleRecords(const test::SampleContacts& contacts, Make make) {
  std::string file;
  for (const test::SampleContact& c : contacts) {
    // Numbers are written without leading zeros, and the year by its last two digits: 1995 gives
    // "95".
    const std::string month = std::to_string(c.month), day = std::to_string(c.day), year = std::to_string(c.year % 100),
                      hour = std::to_string(c.hour), minute = std::to_string(c.minute), khz = c.khzText();
    // The frequency in kHz reaches kind 14 alone; for kind 15 it lands in slot 0. That is why
    // `make` gets the contact as well as the values.
    file += make(c, FieldValues{{"month", month}, {"day", day}, {"year", year}, {"hour", hour}, {"minute", minute},
                                {"call", c.call}, {"state", "MA"}, {"frequency", khz}, {"mode", c.mode},
                                {"power", "100"}, {"report sent", c.sent}, {"report received", c.received},
                                {"name", c.name}, {"qth", c.qth}, {"qsl sent", "y"}, {"qsl received", "n"}});
  }
  return file;
}
const test::KindSample kSampleMarkers{kMarkers, [](const test::SampleContacts& contacts) {
  return sampleRecords(contacts, [](const test::SampleContact&, FieldValues values) { return markerRecord(values); });
}};
const test::KindSample kSampleLengths{kLengths, [](const test::SampleContacts& contacts) {
  return kHeaderItems + sampleRecords(contacts, [](const test::SampleContact& c, FieldValues values) {
           // Field 47 holds MHz: 14025 kHz gives 14.025. Dividing by 1000.0 keeps the fraction.
           return lengthRecord(values, c.khz / 1000.0);
         });
}};

}  // namespace
}  // namespace ridu2
