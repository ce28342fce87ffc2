// The reader of the later Q1XF data file (source kind 30) through the real
// record pipeline: an eight-record header with the contest date, then contact
// records built from the layout below.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "suite/bytes.h"
#include "tests/field_table.h"
#include "tests/kind_samples.h"
#include "tests/reader_test_support.h"

namespace ridu2 {
namespace {

using test::ReaderHarness;
using test::StoredContact;

constexpr int kQ1xfSecond = 30;
constexpr size_t kLength = 34;
// The header takes 8 records of 34 bytes, 272 in all, and the first contact starts right behind
// it.
constexpr int kHeaderRecords = 8;

// The fields lie edge to edge and end at position 34, the record length, so a wrong width would
// move every field after it.
constexpr Field kLayout[] = {
    {"day", 1, 2}, {"band", 3, 1}, {"time", 4, 4}, {"call", 8, 15}, {"exchange", 23, 8}, {"location", 31, 4},
};
constexpr FieldTable kFields{kLayout};

std::string header(const std::string& date) {
  // The header is filled with a letter and not with blanks, so text outside the date would show up
  // if it were read as data.
  std::string h(kLength * kHeaderRecords, 'h');
  putBytes(h, 13, date);
  return h;
}

std::string contact(std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
  return kFields.build(values, kLength);
}

TEST(Q1xfSecondReader, ContactsTakeMonthAndYearFromTheHeader) {
  ReaderHarness h;
  auto stored =
      h.importedContacts(kQ1xfSecond, header("04JUL1995") +
                                          contact({{"day", "5"},
                                                   {"band", "3"},
                                                   {"time", "1432"},
                                                   {"call", "W1AW"},
                                                   {"exchange", "599 05"},
                                                   {"location", "CT"}}) +
                                          contact({{"day", "05"}, {"band", "1"}, {"time", "0932"}, {"call", "K2ABC"}}) +
                                          contact({{"day", "31"}, {"band", "9"}, {"call", "K3ABC"}}));
  ASSERT_EQ(stored.size(), 3u);
  expectContact(stored[0], {.call = "W1AW",
                            .date = "07/05/95",
                            .time = "14:32",
                            .frequency = "14",  // 20 metres, not SSB
                            .reportSent = "",
                            .reportReceived = "599 05",
                            .qth = "CT",
                            .mode = ""});
  EXPECT_EQ(stored[1].date, "07/05/95");
  EXPECT_EQ(stored[1].time, "09:32");
  // Band code 1 is 80 metres and code 3 is 20 metres.
  EXPECT_EQ(stored[1].frequency, "3.5");
  EXPECT_EQ(stored[2].date, "07/31/95");
  EXPECT_EQ(stored[2].frequency, "1.8");  // any other code is 160 metres
}

// A time written as a number lacks its leading zeros: it is padded on the left.
TEST(Q1xfSecondReader, TimesOfFewerThanFourDigits) {
  struct Case {
    std::string time, stored;
  };
  // Padding puts zeros in front, so "32" is 32 minutes past midnight and not 3:20. An empty time
  // is not padded to 00:00 but stored as two blanks and a colon, which keeps it apart from a real
  // midnight.
  const Case cases[] = {
      {"932", "09:32"}, {" 932", "09:32"}, {"32", "00:32"}, {"5", "00:05"}, {"", "  :"}, {"0932", "09:32"},
  };
  std::string file = header("04JUL1995");
  for (const Case& c : cases) file += contact({{"time", c.time}, {"call", "W1AW"}});
  ReaderHarness h;
  auto stored = h.importedContacts(kQ1xfSecond, file);
  ASSERT_EQ(stored.size(), std::size(cases));
  for (size_t i = 0; i < stored.size(); ++i)
    EXPECT_EQ(stored[i].time, cases[i].stored) << "time '" << cases[i].time << "'";
}

TEST(Q1xfSecondReader, TheModeIsTheOverrideForMode) {
  ReaderHarness h;
  // The records hold no mode, so this text supplies it. It also moves the frequency: band code 3
  // gives 14.2 where it gave 14 without a mode, and 160 metres gives 1.9 where it gave 1.8.
  h.suite.text(151) = "SSB";
  auto stored = h.importedContacts(kQ1xfSecond, header("04JUL1995") + contact({{"band", "3"}, {"call", "W1AW"}}) +
                                                    contact({{"band", "0"}, {"call", "K2ABC"}}));
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].mode, "SSB");
  EXPECT_EQ(stored[0].frequency, "14.2");
  EXPECT_EQ(stored[1].frequency, "1.9");
}

TEST(Q1xfSecondReader, HeaderMonths) {
  struct Case {
    std::string date, month;
  };
  // Month names are matched in capitals only. A name that is not found ends up as month 12, so
  // "04jul1995" and a header without a date give the same result as December.
  const Case cases[] = {
      {"01JAN1996", "01"}, {"15NOV1995", "11"}, {"24DEC1995", "12"}, {"04jul1995", "12"}, {"", "12"},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    auto stored = h.importedContacts(kQ1xfSecond, header(c.date) + contact({{"day", "1"}, {"call", "W1AW"}}));
    ASSERT_EQ(stored.size(), 1u) << c.date;
    EXPECT_EQ(stored[0].date.substr(0, 2), c.month) << c.date;
  }
}

TEST(Q1xfSecondReader, FilesWithoutContactsOrCutShort) {
  struct Case {
    const char* what;
    std::string bytes;
    size_t stored;
  };
  const Case cases[] = {
      {"an empty file", "", 0},
      {"a header cut short", header("04JUL1995").substr(0, 20), 0},
      {"only the header", header("04JUL1995"), 0},
      {"a last record cut short", header("04JUL1995") + contact({{"call", "W1AW"}}) + "1 11432K2ABC", 2},
  };
  for (const Case& c : cases) {
    ReaderHarness h;
    h.import(kQ1xfSecond, c.bytes);
    EXPECT_EQ(h.stored().size(), c.stored) << c.what;
  }
}

// A contest data file, for the identify test.
const test::KindSample kSample{kQ1xfSecond, [](const test::SampleContacts& contacts) {
  // Contacts carry only their day, so month and year of each sample come from this header.
  std::string file = header("04JUL1995");
  for (const test::SampleContact& c : contacts)
    file += contact({{"day", std::to_string(c.day)}, {"band", std::to_string(c.bandCode({80, 40, 20, 15, 10}))},
                     {"time", c.hhmm()}, {"call", c.call}, {"exchange", std::string(c.received) + " 05"},
                     {"location", "MA"}});
  return file;
}};

}  // namespace
}  // namespace ridu2
