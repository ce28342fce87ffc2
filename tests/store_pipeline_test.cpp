// The store pipeline end to end: the confirmation, the record form and code
// description, the checkpoint every 100 contacts, bad input, a full disk; and
// the same with the store stage, the storing on a thread of its own.
#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

#include <random>

#include "record/store_pipeline.h"
#include "suite/errors.h"
#include "suite/files.h"
#include "suite/numbers.h"
#include "tests/record_fixture.h"

namespace ridu2 {
namespace {

// Answers the confirmation and notes what the record form showed at that moment.
class WatchingControl : public test::FakeControl {
 public:
  explicit WatchingControl(const Screen& screen) : screen_(screen) {}
  bool confirmTransfer() override {
    callRowAtConfirmation = screen_.rowText(7).substr(34, 12);
    return FakeControl::confirmTransfer();
  }
  std::string callRowAtConfirmation;

 private:
  const Screen& screen_;
};

class StorePipelineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    suite.text(32) = " 10";
    suite.text(33) = " 20";
    suite.display(1) = 7, suite.display(2) = 0;  // normal colours
    suite.display(5) = 15, suite.display(6) = 1;  // box colours
    test::setFormWidths(suite);
    data.write(suite);
    ASSERT_TRUE(database.open());
  }
  void TearDown() override { failWriteAfter(0); }

  std::string formValue(int slot, size_t width) { return suite.screen.rowText(6 + slot).substr(34, width); }
  std::string codeDescription() { return suite.screen.rowText(19).substr(38, 40); }
  size_t indexRowCount() { return test::indexRows(data.path("LOGINDEX.INX")).size(); }
  void writeCodes(int count) {
    std::string file = fitWidth(std::to_string(count), 40);
    for (int k = 1; k <= 9; ++k) file += fitWidth("Description of code " + std::to_string(k), 40);
    test::writeFile(data.path("LOGCODES.DAT"), file);
  }

  Suite suite;
  test::DataDirectory data;
  LogDatabase database{suite};
  WatchingControl control{suite.screen};
  RunState run;
  StorePipeline pipeline{suite, database, control, run};
};

TEST_F(StorePipelineTest, DecliningStoresNothing) {
  control.answerYes = false;
  TransferRecord record = test::sampleContact("DL1ABC");
  pipeline.store(record);
  EXPECT_EQ(control.callRowAtConfirmation, "DL1ABC      ");  // shown before the question
  EXPECT_EQ(record.call(), "zzzzz");
  EXPECT_TRUE(record.aborted());
  EXPECT_EQ(run.recordsImported, 0);
  EXPECT_EQ(run.cancelFlag, 1);
  EXPECT_EQ(test::readFile(data.path("LOG001.DAT")).size(), 128u);
  EXPECT_EQ(test::lastContactOf(data.path("LOG001.DAT")), 0);
  EXPECT_TRUE(control.counts.empty());
  database.close();
  EXPECT_EQ(indexRowCount(), 0u);
  EXPECT_EQ(test::readFile(data.path("DXCC.INX")), "");
}

TEST_F(StorePipelineTest, ConfirmedOnceThenEveryContactIsStored) {
  const char* calls[] = {"DL1ABC", "W1AW", "G4XYZ"};
  for (const char* call : calls) {
    TransferRecord record = test::sampleContact(call);
    record[kSpare] = "spare";
    record[kStoredNumber] = singleBytes(2.5f);
    record.flags() = "/D291";
    pipeline.store(record);
    for (int slot = 1; slot <= 14; ++slot) EXPECT_EQ(record[slot], "") << call << " slot " << slot;
    EXPECT_EQ(record[kSpare], "spare");
    EXPECT_EQ(record[kStoredNumber], singleBytes(2.5f));
  }
  EXPECT_EQ(control.confirmations, 1);
  EXPECT_EQ(run.recordsImported, 3);
  // Drawn for the first contact, then at most every 30 ms and at the end, with
  // the count a checkpoint has stored.
  EXPECT_EQ(control.counts.front(), 0);
  pipeline.drawPending();
  EXPECT_EQ(control.counts.back(), 0);
  EXPECT_EQ(formValue(kCall, 6), "G4XYZ ");
  database.checkpoint();  // the records and headers are written from the checkpoint on
  EXPECT_EQ(test::lastContactOf(data.path("LOG001.DAT")), 2);  // DL1ABC, G4XYZ
  EXPECT_EQ(test::lastContactOf(data.path("LOG002.DAT")), 1);  // W1AW
  EXPECT_EQ(test::logRecord(data.path("LOG001.DAT"), 2).substr(0, 12), "G4XYZ       ");
  EXPECT_EQ(ByteRecord(test::logRecord(data.path("LOG001.DAT"), 2)).single(125), 2.0f);
  EXPECT_EQ(suite.text(32), " 12");
  EXPECT_EQ(suite.text(33), " 21");
  // The last contact of country 291 on 20 m CW holds the slot (same day, unconfirmed).
  std::string awards = test::readFile(data.path("DXCC.INX"));
  ASSERT_EQ(awards.size(), 291u * 440);
  EXPECT_EQ(awards.substr(290 * 440 + 8 * 20, 18), std::string("\x01\x02\0\0\0", 5) + "G4XYZ       N");
  database.close();
  auto rows = test::indexRows(data.path("LOGINDEX.INX"));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].alpha, "W1AW        ");
  EXPECT_EQ(rows[1].file, 2);
  EXPECT_EQ(rows[2].record, 2);
}

TEST_F(StorePipelineTest, WhatIsShownIsWhatIsStored) {
  TransferRecord record = test::sampleContact();
  record.name() = "Hans Peter  Mueller";  // cut to 12: "Hans Peter  ", then trailing blanks go
  record.frequency() = "14.02500";
  record.qth() = "  Berlin";
  pipeline.showContact(record);
  EXPECT_EQ(record.name(), "Hans Peter");
  EXPECT_EQ(formValue(kName, 13), "Hans Peter   ");
  EXPECT_EQ(formValue(kFrequency, 8), "14.02500");  // all 8 characters on the form
  EXPECT_EQ(formValue(kQslSent, 3), "Yes");
  EXPECT_EQ(formValue(kQth, 8), "  Berlin");
  EXPECT_EQ(suite.text(162), "07/04/95");  // the date goes through the printed-date form
  EXPECT_EQ(formValue(kDate, 8), "07/04/95");
  EXPECT_EQ(suite.screen.cell(13, 35).foreground, 7);

  pipeline.store(record);
  database.checkpoint();
  std::string stored = test::logRecord(data.path("LOG001.DAT"), 1);
  EXPECT_EQ(stored.substr(53, 12), "Hans Peter  ");
  EXPECT_EQ(stored.substr(25, 4), "14.0");
  EXPECT_EQ(stored.substr(120, 4), "2500");
}

TEST_F(StorePipelineTest, FormWidthsOfFrequencyAndQslAreFixed) {
  suite.fieldWidths.fill(40);
  TransferRecord record = test::sampleContact();
  record.frequency() = "14.0250001";
  record.qslSent() = "Yes please";
  record.qslReceived() = "No";
  pipeline.showContact(record);
  EXPECT_EQ(record.frequency(), "14.02500");
  EXPECT_EQ(record.qslSent(), "Yes");
  EXPECT_EQ(formValue(kQslReceived, 4), "No  ");
}

TEST_F(StorePipelineTest, CodeDescription) {
  TransferRecord record = test::sampleContact();
  record.code() = "007";

  suite.screen.printAt(19, 39, "marker");
  pipeline.showContact(record);  // no LOGCODES.DAT: nothing printed
  EXPECT_EQ(codeDescription().substr(0, 6), "marker");

  // The file is looked up once a run and then kept open.
  StorePipeline nextRun{suite, database, control, run};
  writeCodes(5);
  nextRun.showContact(record);
  EXPECT_EQ(codeDescription(), std::string(40, ' '));
  EXPECT_EQ(suite.screen.cell(19, 39).background, 0);

  writeCodes(9);
  nextRun.showContact(record);
  EXPECT_EQ(codeDescription(), fitWidth("Description of code 7", 40));
  EXPECT_EQ(suite.screen.cell(19, 39).foreground, 15);
  EXPECT_EQ(suite.screen.cell(19, 39).background, 1);

  record.code() = "";
  nextRun.showContact(record);
  EXPECT_EQ(codeDescription(), std::string(40, ' '));

  record.code() = "99999999999999999999";
  test::writeFile(data.path("LOGCODES.DAT"), fitWidth("9e300", 40));  // more codes than records
  nextRun.showContact(record);
  EXPECT_EQ(codeDescription(), std::string(40, '\0'));
}

TEST_F(StorePipelineTest, CheckpointAfterEveryHundredthContact) {
  for (int i = 1; i <= 99; ++i) {
    TransferRecord record = test::sampleContact();
    pipeline.store(record);
  }
  EXPECT_EQ(indexRowCount(), 0u);
  TransferRecord record = test::sampleContact();
  pipeline.store(record);
  EXPECT_EQ(indexRowCount(), 100u);
  for (int i = 101; i <= 150; ++i) {
    record = test::sampleContact();
    pipeline.store(record);
  }
  EXPECT_EQ(indexRowCount(), 100u);
  database.close();
  EXPECT_EQ(indexRowCount(), 150u);
}

TEST_F(StorePipelineTest, AnyTextInAnySlotIsStored) {
  std::mt19937 random(7);
  const int kContacts = 300;
  for (int i = 0; i < kContacts; ++i) {
    TransferRecord record;
    for (int slot = 1; slot <= 16; ++slot) {
      size_t length = random() % 4 == 0 ? 0 : random() % 300;
      for (size_t k = 0; k < length; ++k) record[slot].push_back(static_cast<char>(random() % 256));
    }
    pipeline.store(record);
  }
  EXPECT_EQ(run.recordsImported, kContacts);
  int32_t stored = test::lastContactOf(data.path("LOG001.DAT")) + test::lastContactOf(data.path("LOG002.DAT"));
  EXPECT_EQ(stored, kContacts);
  EXPECT_EQ(leadingNumber(suite.text(32)) + leadingNumber(suite.text(33)), 30 + kContacts);
  EXPECT_EQ(test::readFile(data.path("LOG001.DAT")).size() % 128, 0u);
  database.close();
  EXPECT_EQ(indexRowCount(), static_cast<size_t>(kContacts));
}

// The count shown never passes what a checkpoint stored: a full disk at the
// second checkpoint keeps the first one's contacts, and only them.
TEST_F(StorePipelineTest, AFullDiskKeepsEveryContactACheckpointStored) {
  for (int i = 1; i <= 199; ++i) {
    TransferRecord record = test::sampleContact("G4XYZ");
    pipeline.store(record);
  }
  auto largestCountShown = [&] { return *std::max_element(control.counts.begin(), control.counts.end()); };
  pipeline.drawPending();
  EXPECT_EQ(control.counts.back(), 100);
  failWriteAfter(1);  // the records of the second checkpoint
  TransferRecord record = test::sampleContact("G4XYZ");
  try {
    pipeline.store(record);
    FAIL() << "no error";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), kDiskFull);
  }
  failWriteAfter(0);
  EXPECT_EQ(largestCountShown(), 100);
  EXPECT_EQ(indexRowCount(), 100u);
  database.close();  // the error trap closes every file, committing nothing more
  auto rows = test::indexRows(data.path("LOGINDEX.INX"));
  ASSERT_EQ(rows.size(), 100u);
  EXPECT_EQ(rows.back().record, 100);
  EXPECT_EQ(test::lastContactOf(data.path("LOG001.DAT")), 100);
  for (int32_t n = 1; n <= 100; ++n)
    ASSERT_EQ(test::logRecord(data.path("LOG001.DAT"), n).substr(0, 5), "G4XYZ") << n;
  std::string totals = test::readFile(data.path("LOGM.DAT"));
  EXPECT_EQ(totals.substr(43 * 128, 20), fitWidth(" 110", 20));
}

TEST_F(StorePipelineTest, AnUnwritableLogFileIsARunTimeError) {
  TransferRecord record = test::sampleContact("G4XYZ");
  pipeline.store(record);
  database.close();
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes any file";
  std::filesystem::permissions(data.path("LOG001.DAT"), std::filesystem::perms::owner_read);
  LogDatabase reopened(suite);
  ASSERT_TRUE(reopened.open());
  StorePipeline again(suite, reopened, control, run);
  record = test::sampleContact("G4XYZ");
  EXPECT_THROW(again.store(record), RunTimeError);
  reopened.close();
  EXPECT_EQ(test::lastContactOf(data.path("LOG001.DAT")), 1);
  EXPECT_EQ(test::indexRows(data.path("LOGINDEX.INX")).size(), 1u);
}

// What one run of `contacts` varied contacts leaves, stored with or without
// the store stage (and the storage thread, as the program runs).
struct StoredRun {
  std::string log1, log2, totals, awards, totalOther, totalU;
  std::vector<std::string> rows;
  std::string formAtTheEnd;  // the values of the record form once the last contact is drawn
  int32_t imported = 0, largestCountShown = 0, countAtTheEnd = 0;
  bool stageStarted = false;
};

StoredRun storeVariedContacts(bool withStage, int contacts) {
  Suite suite;
  suite.text(32) = " 10";
  suite.text(33) = " 20";
  test::setFormWidths(suite);
  test::DataDirectory data;
  data.write(suite);
  LogDatabase database(suite);
  EXPECT_TRUE(database.open());
  database.startStorageThread();
  test::FakeControl control;
  RunState run;
  StoredRun stored;
  {
    StorePipeline pipeline(suite, database, control, run);
    if (withStage) pipeline.useStoreStage();
    static const char* const kCalls[] = {"W1AW", "DL1ABC", "G4XYZ", "K2ABC/P", "JA1XYZ"};
    static const char* const kFrequencies[] = {"14.025", "7.012", "21.3", "3.55", "28.49", "144.3"};
    for (int i = 0; i < contacts; ++i) {
      TransferRecord record = test::sampleContact(kCalls[i % 5]);
      record.frequency() = kFrequencies[i % 6];
      record.date() = "07/" + std::string(1, static_cast<char>('0' + i % 3)) + std::to_string(1 + i % 9) + "/95";
      record.qslReceived() = i % 4 == 0 ? "Y" : "N";
      if (i % 7 != 0) record.flags() = "/D" + std::to_string(200 + i % 11);
      record.name() = std::string(static_cast<size_t>(i % 13), 'n');
      pipeline.store(record);
      EXPECT_EQ(record.call(), "") << "the record is emptied";
    }
    pipeline.drawPending();
    for (int row = 7; row <= 20; ++row) stored.formAtTheEnd += suite.screen.rowText(row).substr(34) + "\n";
    stored.largestCountShown = *std::max_element(control.counts.begin(), control.counts.end());
    pipeline.checkpoint();
    stored.countAtTheEnd = control.counts.back();
    stored.stageStarted = pipeline.storeStageStarted();
    pipeline.finish();
  }
  stored.imported = run.recordsImported;
  stored.totalOther = suite.text(32);
  stored.totalU = suite.text(33);
  database.close();
  stored.log1 = test::readFile(data.path("LOG001.DAT"));
  stored.log2 = test::readFile(data.path("LOG002.DAT"));
  stored.totals = test::readFile(data.path("LOGM.DAT"));
  stored.awards = test::readFile(data.path("DXCC.INX"));
  for (const test::StoredRow& row : test::indexRows(data.path("LOGINDEX.INX")))
    stored.rows.push_back(row.callbook + "|" + row.alpha + "|" + std::to_string(row.chron) + "|" +
                          std::to_string(row.file) + "|" + std::to_string(row.record));
  return stored;
}

TEST(StorePipelineStage, StoresWhatTheReadingThreadWouldHaveStored) {
  const int kContacts = 1234;
  const StoredRun here = storeVariedContacts(false, kContacts);
  const StoredRun staged = storeVariedContacts(true, kContacts);
  EXPECT_FALSE(here.stageStarted);
  EXPECT_TRUE(staged.stageStarted);
  EXPECT_EQ(staged.imported, kContacts);
  EXPECT_EQ(staged.countAtTheEnd, kContacts);
  EXPECT_LE(staged.largestCountShown, kContacts);
  EXPECT_EQ(staged.formAtTheEnd, here.formAtTheEnd);
  EXPECT_NE(staged.formAtTheEnd.find("K2ABC"), std::string::npos) << staged.formAtTheEnd;  // contact 1234
  EXPECT_EQ(staged.log1, here.log1);
  EXPECT_EQ(staged.log2, here.log2);
  EXPECT_EQ(staged.totals, here.totals);
  EXPECT_EQ(staged.awards, here.awards);
  EXPECT_EQ(staged.totalOther, here.totalOther);
  EXPECT_EQ(staged.totalU, here.totalU);
  ASSERT_EQ(staged.rows.size(), static_cast<size_t>(kContacts));
  EXPECT_EQ(staged.rows, here.rows);
}

// A run that stores nothing starts no thread: a declined confirmation, or
// contacts only shown.
TEST_F(StorePipelineTest, TheStoreStageStartsAtTheFirstAcceptedContactOnly) {
  pipeline.useStoreStage();
  TransferRecord record = test::sampleContact();
  pipeline.showContact(record);
  control.answerYes = false;
  pipeline.store(record);
  EXPECT_TRUE(record.aborted());
  EXPECT_FALSE(pipeline.storeStageStarted());
  pipeline.drawPending();
  pipeline.checkpoint();
  EXPECT_EQ(run.recordsImported, 0);
  EXPECT_EQ(pipeline.storedThisRun(), 0);

  control.answerYes = true;
  record = test::sampleContact();
  pipeline.store(record);
  EXPECT_TRUE(pipeline.storeStageStarted());
  pipeline.checkpoint();
  EXPECT_EQ(test::lastContactOf(data.path("LOG001.DAT")), 1);
  EXPECT_EQ(pipeline.storedThisRun(), 1);
}

// A write failing on the store stage, with contacts waiting behind it in the
// ring: the reading thread throws it at a later hand-over or at the drain;
// the run counts what the stage took, the screen never more than a
// checkpoint stored, and the files keep the first checkpoint's contacts.
TEST_F(StorePipelineTest, AFailedWriteOnTheStoreStageReachesTheReadingThreadWithWhatWasTaken) {
  pipeline.useStoreStage();
  for (int i = 1; i <= 199; ++i) {
    TransferRecord record = test::sampleContact("G4XYZ");
    pipeline.store(record);
  }
  pipeline.drawPending();  // the first checkpoint is stored
  failWriteAfter(1);       // the records of the second checkpoint, on the stage
  int handedOver = 199;
  bool thrown = false;
  try {
    for (; handedOver < 400; ++handedOver) {
      TransferRecord record = test::sampleContact("G4XYZ");
      pipeline.store(record);
    }
    pipeline.drawPending();
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.number(), kDiskFull);
    thrown = true;
  }
  failWriteAfter(0);
  ASSERT_TRUE(thrown);
  EXPECT_GT(handedOver, 200) << "the reading thread went on while the stage stored";
  EXPECT_EQ(run.recordsImported, 200) << "the contacts after the failing one are not counted";
  EXPECT_THROW(pipeline.drawPending(), RunTimeError);
  EXPECT_LE(*std::max_element(control.counts.begin(), control.counts.end()), 100);
  EXPECT_THROW(pipeline.finish(), RunTimeError);
  database.close();
  EXPECT_EQ(pipeline.storedThisRun(), 100);
  EXPECT_EQ(indexRowCount(), 100u);
  EXPECT_EQ(test::lastContactOf(data.path("LOG001.DAT")), 100);
}

}  // namespace
}  // namespace ridu2
