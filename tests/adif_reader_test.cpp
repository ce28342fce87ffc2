// The ADIF reader (source kind 1) through the real record pipeline: contacts
// are read back from the log files they were stored in.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "suite/errors.h"
#include "tests/reader_test_support.h"

namespace ridu2 {
namespace {

constexpr int kAdif = 1;

using test::ReaderHarness;
using test::StoredContact;

// An ADIF field: <NAME:length>value.
std::string tag(const std::string& name, const std::string& value) {
  return "<" + name + ":" + std::to_string(value.size()) + ">" + value;
}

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
  struct Case {
    const char* what;
    std::string text;
    std::string call, date, time, name;
  };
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
    ReaderHarness h;
    auto stored = h.importedContacts(kAdif, c.text);
    ASSERT_EQ(stored.size(), 1u) << c.what;
    EXPECT_EQ(stored[0].call, c.call) << c.what;
    EXPECT_EQ(stored[0].date, c.date) << c.what;
    EXPECT_EQ(stored[0].time, c.time) << c.what;
    EXPECT_EQ(stored[0].name, c.name) << c.what;
  }
}

TEST(AdifReader, TagsThatAddNoField) {
  struct Case {
    const char* what;
    std::string text;  // each followed by a contact whose NAME shows what reached it
    std::string name;
  };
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

TEST(AdifReader, AContactWithoutACallIsRejected) {
  ReaderHarness h;
  auto stored = h.importedContacts(kAdif, "<NAME:3>Bob<EOR>");
  EXPECT_TRUE(stored.empty());
  ASSERT_EQ(h.control.rejected.size(), 1u);
  EXPECT_EQ(h.control.rejected[0].call(), "");
  EXPECT_EQ(h.control.rejected[0].name(), "Bob");
}

TEST(AdifReader, FieldsAfterTheLastEndOfRecordAreDropped) {
  ReaderHarness h;
  auto stored = h.importedContacts(kAdif, "<CALL:5>Q1ABC<EOR>\r\n<CALL:5>Q2ABC<NAME:3>Bob\r\n");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(h.run.recordsRead, 1);
  EXPECT_TRUE(h.control.rejected.empty());
}

TEST(AdifReader, DeclinedConfirmationStopsReading) {
  ReaderHarness h;
  h.control.answerYes = false;
  auto stored = h.importedContacts(kAdif, "<CALL:3>Q12<EOR><CALL:5>Q1ABC<EOR><CALL:5>Q2ABC<EOR>");
  EXPECT_TRUE(stored.empty());
  EXPECT_EQ(h.control.confirmations, 1);
  EXPECT_EQ(h.run.recordsRead, 2);
  EXPECT_EQ(h.record.call(), "zzzzz");
}

TEST(AdifReader, EscapeStopsAfterTheContactInHand) {
  ReaderHarness h;
  h.control.stopAtEscapeCheck = 2;
  auto stored = h.importedContacts(kAdif, "<CALL:5>Q1ABC<EOR><CALL:5>Q2ABC<EOR>\r\n<CALL:5>Q3ABC<EOR>");
  EXPECT_EQ(stored.size(), 2u);
  EXPECT_EQ(h.run.abortFlag, 1);
}

TEST(AdifReader, RowFiveIsBlankedAtTheEnd) {
  ReaderHarness h;
  h.suite.screen.printAt(5, 1, std::string(80, '#'));
  h.import(kAdif, "<CALL:5>Q1ABC<EOR>");
  EXPECT_EQ(h.suite.screen.rowText(5), std::string(28, '#') + std::string(32, ' ') + std::string(20, '#'));
}

TEST(AdifReader, AWholeFileOnOneLine) {
  ReaderHarness h;
  std::string text = "<EOH>";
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
    EXPECT_EQ(h.run.recordsRead, h.run.recordsImported + h.run.recordsRejected);
  }
}

TEST(AdifReader, MissingFileIsARunTimeError) {
  ReaderHarness h;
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

TEST(AdifReader, CorpusFilesAreReadWithoutLoss) {
  std::filesystem::path folder = test::corpusDir() / "adif";
  if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "no corpus at " << folder;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    ReaderHarness h;
    ASSERT_NO_THROW(h.importFile(kAdif, entry.path())) << entry.path();
    EXPECT_EQ(h.run.recordsRead, h.run.recordsImported + h.run.recordsRejected) << entry.path();
    EXPECT_EQ(h.run.recordsRejected, static_cast<int32_t>(h.control.rejected.size())) << entry.path();
    EXPECT_EQ(test::indexRows(h.dataDir() / "LOGINDEX.INX").size(), static_cast<size_t>(h.run.recordsImported))
        << entry.path();
  }
}

}  // namespace
}  // namespace ridu2
