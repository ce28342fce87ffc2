// The record loop through the real store pipeline: a stored contact, a rejected
// one, the declined confirmation, the Escape check per contact, per record and
// per block.
#include "readers/record_loop.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/reader_test_support.h"

namespace ridu2 {
namespace {

void fill(TransferRecord& record, const std::string& call) {
  record = test::sampleContact(call);
}

TEST(RecordLoop, AcceptedContactIsStoredAndCounted) {
  test::ReaderHarness h;
  ImportContext c = h.context(h.source());
  RecordLoop loop(c);
  loop.start();
  EXPECT_EQ(h.control.progressStarts, 1);
  fill(h.record, "dl1abc");
  EXPECT_TRUE(loop.handle());
  EXPECT_EQ(h.run.recordsRead, 1);
  EXPECT_EQ(h.run.recordsImported, 1);
  EXPECT_EQ(h.run.recordsRejected, 0);
  EXPECT_EQ(h.control.confirmations, 1);
  EXPECT_EQ(h.control.escapeChecks, 1);
  EXPECT_TRUE(h.record.call().empty());  // the pipeline empties the record
  h.database->checkpoint();
  auto stored = h.stored();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].call, "DL1ABC");
}

TEST(RecordLoop, RejectedContactGoesToTheReportAndReadingGoesOn) {
  test::ReaderHarness h;
  ImportContext c = h.context(h.source());
  RecordLoop loop(c);
  loop.start();
  fill(h.record, " q12 ");
  EXPECT_TRUE(loop.handle());
  ASSERT_EQ(h.control.rejected.size(), 1u);
  EXPECT_EQ(h.control.rejected[0].call(), "Q12");  // as the base callsign left it
  EXPECT_EQ(h.control.rejected[0].name(), "Hans");
  EXPECT_EQ(h.run.recordsRejected, 1);
  EXPECT_EQ(h.run.cancelFlag, 0);
  EXPECT_EQ(h.control.confirmations, 0);  // no confirmation for a rejected contact

  fill(h.record, "Q1ABC");
  EXPECT_TRUE(loop.handle());
  EXPECT_EQ(h.run.recordsRead, 2);
  EXPECT_EQ(h.run.recordsImported, 1);
}

TEST(RecordLoop, DeclinedConfirmationStopsTheLoop) {
  test::ReaderHarness h;
  h.control.answerYes = false;
  ImportContext c = h.context(h.source());
  RecordLoop loop(c);
  fill(h.record, "Q1ABC");
  EXPECT_FALSE(loop.handle());
  EXPECT_TRUE(loop.stopped());
  EXPECT_EQ(h.record.call(), "zzzzz");
  EXPECT_EQ(h.run.recordsImported, 0);
  EXPECT_EQ(h.control.escapeChecks, 0);
  fill(h.record, "Q2ABC");
  EXPECT_FALSE(loop.handle());
  EXPECT_FALSE(loop.blockCheck());
  EXPECT_EQ(h.run.recordsRead, 1);
}

TEST(RecordLoop, EscapeCheckPerContactCanStop) {
  test::ReaderHarness h;
  h.control.stopAtEscapeCheck = 2;
  ImportContext c = h.context(h.source());
  RecordLoop loop(c);
  fill(h.record, "Q1ABC");
  EXPECT_TRUE(loop.handle());
  fill(h.record, "q44");  // rejected contacts are followed by the check too
  EXPECT_FALSE(loop.handle());
  EXPECT_EQ(h.run.abortFlag, 1);
  EXPECT_EQ(h.run.recordsImported, 1);
  EXPECT_EQ(h.run.recordsRejected, 1);
}

TEST(RecordLoop, EscapeCheckPerBlockIsMadeByTheBlockCheckOnly) {
  test::ReaderHarness h;
  h.control.stopAtEscapeCheck = 2;
  ImportContext c = h.context(h.source());
  RecordLoop loop(c, RecordLoop::Escape::perBlock);
  for (const char* call : {"Q1ABC", "Q2ABC", "Q3ABC"}) {
    fill(h.record, call);
    EXPECT_TRUE(loop.handle());
  }
  EXPECT_EQ(h.control.escapeChecks, 0);
  EXPECT_TRUE(loop.blockCheck());
  EXPECT_FALSE(loop.blockCheck());
  EXPECT_EQ(h.run.abortFlag, 1);
  EXPECT_EQ(h.run.recordsImported, 3);

  RecordLoop perContact(c);
  EXPECT_TRUE(perContact.blockCheck());  // no check between blocks of a per-contact loop
}

TEST(RecordLoop, EscapeCheckPerRecordIsMadeForSkippedRecordsToo) {
  test::ReaderHarness h;
  h.control.stopAtEscapeCheck = 3;
  ImportContext c = h.context(h.source());
  RecordLoop loop(c, RecordLoop::Escape::perRecord);
  fill(h.record, "Q1ABC");
  EXPECT_TRUE(loop.handle());
  EXPECT_TRUE(loop.skipped());
  EXPECT_EQ(h.control.escapeChecks, 2);
  EXPECT_EQ(h.run.recordsRead, 1);  // a skipped record is not counted as read
  EXPECT_FALSE(loop.skipped());
  EXPECT_EQ(h.run.abortFlag, 1);
  EXPECT_FALSE(loop.skipped());  // stopped: no further check
  EXPECT_EQ(h.control.escapeChecks, 3);

  test::ReaderHarness other;
  ImportContext oc = other.context(other.source());
  RecordLoop perContact(oc), perBlock(oc, RecordLoop::Escape::perBlock);
  EXPECT_TRUE(perContact.skipped());
  EXPECT_TRUE(perBlock.skipped());
  EXPECT_EQ(other.control.escapeChecks, 0);  // only a per-record loop checks a skipped record
}

TEST(RecordLoop, FinishBlanksTheReadersInformationRows) {
  test::ReaderHarness h;
  ImportContext c = h.context(h.source());
  for (int row : {4, 5}) h.suite.screen.printAt(row, 1, std::string(80, '#'));
  RecordLoop loop(c);
  loop.finish({5});
  EXPECT_EQ(h.suite.screen.rowText(4), std::string(80, '#'));
  EXPECT_EQ(h.suite.screen.rowText(5), std::string(28, '#') + std::string(32, ' ') + std::string(20, '#'));
}

}  // namespace
}  // namespace ridu2
