// The Q2HM log-file reader (source kind 13) through the real record pipeline:
// files in the suite's own log record layout, built from the log-record
// widths, and a log file written by this program read back again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/normaliser.h"
#include "suite/bytes.h"
#include "tests/kind_samples.h"
#include "tests/random_fixture.h"
#include "tests/reader_test_support.h"

namespace ridu2 {
namespace {

using test::ReaderHarness;
using test::StoredContact;
using test::callsOf;

constexpr int kQ2hm = 13;
// The header is laid out at this length as well as the contacts, so contact n of a file begins 128
// * n bytes in.
constexpr size_t kRecordLength = 128;

// The tables and the fields are built on the first call and then kept, so the returned reference
// stays good for the whole run. The tables come first because the fields are laid out from their
// widths.
const LaidFields& logFields() {
  static const StartupTables tables = makeStartupTables();
  static const LaidFields fields(tables.logRecordWidths);
  return fields;
}

// The header is a log record whose first field says "DX". The number of the last contact then goes
// over it as four little-endian bytes at 13, so the record keeps its length.
std::string header(int32_t lastContact) {
  std::string h = test::laidRecord(logFields(), kRecordLength, {{1, "DX"}});
  putBytes(h, 13, le32Bytes(lastContact));
  return h;
}

// Values are given by field number, and the fields a test does not name hold no text of their own.
std::string contact(std::initializer_list<std::pair<size_t, std::string_view>> values) {
  return test::laidRecord(logFields(), kRecordLength, values);
}

TEST(Q2hmReader, FieldsComeBackAsTheyWereStored) {
  ReaderHarness h;
  // The fraction is there on purpose: 1234.4 goes in and 1234 comes out of the log record, so the
  // test can tell keeping the whole value from copying the bytes through.
  std::string number = singleBytes(1234.4f);
  auto stored = h.importedContacts(kQ2hm, header(1) + contact({{1, "dl1abc"},
                                                               {2, "07/04/95"},
                                                               {3, "23:05"},
                                                               {4, "14.0"},
                                                               {5, "599"},
                                                               {6, "579"},
                                                               {7, "Hans"},
                                                               {8, "Berlin"},
                                                               {9, "y"},
                                                               {10, "n"},
                                                               {11, "CW"},
                                                               {12, "100"},
                                                               {13, "7"},
                                                               {14, "/q14 first"},
                                                               {15, "25"},
                                                               {16, number}}));
  ASSERT_EQ(stored.size(), 1u);
  // Several values change on the way. Field 4, "14.0", and field 15, "25", join into the frequency
  // "14.025", the code "7" is filled to "007", and the call and the QSL letters come back in upper
  // case.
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
                            .flags = "/q14 first"});
  // The four bytes of the stored number reach the store pipeline unchanged,
  // which keeps its whole value.
  EXPECT_EQ(test::logRecord(h.dataDir() / "LOG001.DAT", 1).substr(124), singleBytes(1234));
}

// A part behind a bar moves to the front with a slash, so "k1qqx|w1" gives "W1/K1QQX", while a bar
// with nothing behind it just goes. A backslash turns into a slash, and blanks, hyphens and dots
// drop out.
TEST(Q2hmReader, CallsignsAreRebuilt) {
  struct Case {
    std::string stored, call;
  };
  const Case cases[] = {
      {"k1qqx|w1", "W1/K1QQX"}, {"K1QQX|", "K1QQX"},  {"K1QQX\\P", "K1QQX/P"},
      {"K1 QQX", "K1QQX"},      {"K1-QQ.X", "K1QQX"}, {"DL/K1QQX", "DL/K1QQX"},
  };
  for (const Case& c : cases) {
    // A new harness for each case keeps earlier contacts out of the list compared below, which
    // must hold exactly one call.
    ReaderHarness h;
    h.import(kQ2hm, header(1) + contact({{1, c.stored}}));
    EXPECT_EQ(callsOf(h.stored()), std::vector<std::string>{c.call}) << c.stored;
  }
}

// Reading stops at whichever comes first, the header's number or the end of the data. With three
// contacts in the file, 2 gives two, 40000 gives three, and 0 or -5 gives none.
TEST(Q2hmReader, TheHeaderNumberAndTheEndOfTheFileLimitTheContacts) {
  const std::string three = contact({{1, "K1AA"}}) + contact({{1, "K2AA"}}) + contact({{1, "K3AA"}});
  // The short header is cut at 14 bytes, inside the number that starts at 13, and yields nothing.
  // A short last record is still a contact: the four bytes "K2AA" are enough for a call.
  const std::vector<test::CallsCase> cases = {
      {"last contact 2 of 3", header(2) + three, {"K1AA", "K2AA"}},
      {"last contact 3 of 3", header(3) + three, {"K1AA", "K2AA", "K3AA"}},
      {"a number larger than the file", header(40000) + three, {"K1AA", "K2AA", "K3AA"}},
      {"last contact 0", header(0) + three, {}},
      {"a negative number", header(-5) + three, {}},
      {"only a header", header(5), {}},
      {"an empty file", "", {}},
      {"a header cut short", header(5).substr(0, 14), {}},
      {"a last record cut short", header(5) + contact({{1, "K1AA"}}) + "K2AA", {"K1AA", "K2AA"}},
  };
  test::expectStoredCalls(kQ2hm, cases);
}

TEST(Q2hmReader, EmptyFieldsStayEmptyAndARejectedContactIsFollowedByTheNext) {
  ReaderHarness h;
  // Twelve control characters stand in the name of the second contact, which must come back as an
  // empty name.
  std::string controls(12, '\x01');
  auto stored =
      h.importedContacts(kQ2hm, header(3) + contact({{1, "Q12"}, {7, "Bob"}, {8, "Paris"}}) +
                                    contact({{1, "K1AA"}, {7, controls}}) + contact({{1, "K2AA"}, {4, "7.0"}}));
  // The checks below index both contacts, so the test stops here if the count is wrong.
  ASSERT_EQ(callsOf(stored), (std::vector<std::string>{"K1AA", "K2AA"}));
  ASSERT_EQ(h.control.rejected.size(), 1u);
  EXPECT_EQ(h.control.rejected[0].name(), "Bob");
  // The rejected contact before this one carried "Bob" and "Paris". Empty texts here show that
  // nothing of it is left in the record when the next contact is read.
  EXPECT_EQ(stored[0].name, "");
  EXPECT_EQ(stored[0].qth, "");
  EXPECT_EQ(stored[1].frequency, "7.0");
}

// Contacts stored by this program into one data directory, and its LOG001.DAT
// imported into a second: the log records and index rows come out the same.
TEST(Q2hmReader, ALogFileOfThisProgramReadsBackToTheSameContacts) {
  ReaderHarness first;
  std::vector<TransferRecord> contacts = {test::sampleContact("DL1ABC"), test::sampleContact("DL/K1QQX"),
                                          test::sampleContact("G3XYZ/P"), test::sampleContact("JA1AA")};
  // The changes spread the awkward values over the contacts: short and long frequencies, several
  // flags at once, a QSL word longer than one letter, an empty name, and a stored number that is
  // either a real single or four blanks.
  contacts[1].frequency() = "7.0";
  contacts[1].code() = "42";
  contacts[1].flags() = "/q14 /i28 /gJO62";
  contacts[1].qslSent() = "No";
  contacts[2].frequency() = "21.02512";
  contacts[2].storedNumber() = singleBytes(321);
  contacts[3].name() = "";
  contacts[3].mode() = "SSB";
  contacts[3].storedNumber() = "    ";
  for (TransferRecord& c : contacts) {
    // The pipeline is handed the harness's own record, so each contact is copied there and
    // normalised before it is stored.
    first.record = c;
    normaliseRecord(first.suite.settings, first.record);  // as every reader does
    first.pipeline->store(first.record);
  }
  // The test opens the log file itself from here on, so what the database still holds has to be
  // written out first.
  first.database->checkpoint();
  const std::filesystem::path log = first.dataDir() / "LOG001.DAT";
  ASSERT_EQ(test::lastContactOf(log), 4);

  // The second harness has its own data directory, so its LOG001.DAT can only hold what the import
  // put there.
  ReaderHarness second;
  second.importFile(kQ2hm, log);
  const std::filesystem::path again = second.dataDir() / "LOG001.DAT";
  ASSERT_EQ(test::lastContactOf(again), 4);
  for (int32_t n = 1; n <= 4; ++n)
    EXPECT_EQ(test::logRecord(again, n), test::logRecord(log, n)) << "contact " << n;
  auto rows = test::indexRows(first.dataDir() / "LOGINDEX.INX");
  auto rowsAgain = test::indexRows(second.dataDir() / "LOGINDEX.INX");
  // The loop walks both lists by one index, so their lengths must agree first.
  ASSERT_EQ(rowsAgain.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rowsAgain[i].callbook, rows[i].callbook);
    EXPECT_EQ(rowsAgain[i].alpha, rows[i].alpha);
    EXPECT_EQ(rowsAgain[i].chron, rows[i].chron);
    EXPECT_EQ(rowsAgain[i].record, rows[i].record);
  }
}

// A log in the suite's own layout, its header counting the contacts, for the identify test.
const test::KindSample kSample{kQ2hm, [](const test::SampleContacts& contacts) {
  // The reader takes no more contacts than the header names, so the count has to match the records
  // appended below.
  std::string file = header(static_cast<int32_t>(contacts.size()));
  for (const test::SampleContact& c : contacts)
    file += contact({{1, c.call}, {2, c.mmddyy()}, {3, c.hh_mm()}, {4, c.mhzText(1)}, {5, c.sent},
                     {6, c.received}, {7, c.name}, {8, c.qth}, {11, c.mode}});
  return file;
}};

}  // namespace
}  // namespace ridu2
