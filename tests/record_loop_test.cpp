// The record loop through the real store pipeline: a stored contact, a rejected
// one, the declined confirmation, the Escape check per contact, per record and
// per block; the per-contact step (emptied, filled, normalised once, handed
// on), what a fill may answer, and a contact read again before it is stored.
#include "readers/record_loop.h"

#include <gtest/gtest.h>

#include <string>

#include "suite/text_settings.h"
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

TEST(RecordLoopContact, EmptiesTheRecordThenNormalisesWhatTheFillPutsInOnce) {
  test::ReaderHarness h;
  // An override put before its slot shows a second normalisation at once.
  h.suite.text(setting::kFirstOverride + kQth) = "Near";
  h.suite.text(setting::kOverrideManner) = "2";
  ImportContext c = h.context(h.source());
  RecordLoop loop(c);
  loop.start();
  h.record = test::sampleContact("Q1ABC");
  h.record[kSpare] = "kept";
  EXPECT_TRUE(loop.contact([](TransferRecord& r) {
    EXPECT_TRUE(r.call().empty());  // the last record's contact is gone
    EXPECT_TRUE(r.name().empty());
    EXPECT_EQ(r[kSpare], "kept");   // slots 15 and 16 are no part of a contact
    r.call() = "dl 1abc";
    r.qth() = "Berlin";
    r.qslSent() = "y";
    r.code() = "7";
  }));
  EXPECT_EQ(h.run.recordsRead, 1);
  h.database->checkpoint();
  auto stored = h.stored();
  ASSERT_EQ(stored.size(), 1u);
  test::expectContact(stored[0], {.call = "DL1ABC", .name = "", .qth = "Near Berlin", .qslSent = "Y",
                                  .qslReceived = "N", .code = "007"});  // one byte each in the log
}

TEST(RecordLoopContact, WhatTheFillAnswers) {
  struct Case {
    const char* what;
    RecordHolds holds;
    bool goesOn;
    int32_t read;
    int escapeChecks;  // of a per-record loop
  };
  const Case cases[] = {
      {"a contact", RecordHolds::contact, true, 1, 1},
      {"nothing: skipped, not read", RecordHolds::nothing, true, 0, 1},
      {"the end of the data", RecordHolds::end, false, 0, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    test::ReaderHarness h;
    ImportContext c = h.context(h.source());
    RecordLoop loop(c, RecordLoop::Escape::perRecord);
    EXPECT_EQ(loop.contact([&](TransferRecord& r) {
      r.call() = "Q1ABC";
      return k.holds;
    }), k.goesOn);
    EXPECT_EQ(h.run.recordsRead, k.read);
    EXPECT_EQ(h.control.escapeChecks, k.escapeChecks);
    EXPECT_TRUE(h.control.rejected.empty());
  }
  // A fill that answers with a bool: false holds nothing, true a contact; one
  // that answers nothing always fills a contact.
  test::ReaderHarness h;
  ImportContext c = h.context(h.source());
  RecordLoop loop(c);
  EXPECT_TRUE(loop.contact([](TransferRecord&) { return false; }));
  EXPECT_EQ(h.run.recordsRead, 0);
  EXPECT_TRUE(loop.contact([](TransferRecord& r) {
    r.call() = "Q1ABC";
    return true;
  }));
  EXPECT_TRUE(loop.contact([](TransferRecord& r) { r.call() = "Q2ABC"; }));
  EXPECT_EQ(h.run.recordsRead, 2);
  EXPECT_EQ(h.run.recordsImported, 2);
}

TEST(RecordLoopContact, AStoppedLoopFillsNothingMore) {
  test::ReaderHarness h;
  h.control.answerYes = false;
  ImportContext c = h.context(h.source());
  RecordLoop loop(c);
  int fills = 0;
  const auto fill = [&](TransferRecord& r) {
    ++fills;
    r.call() = "Q1ABC";
  };
  EXPECT_FALSE(loop.contact(fill));
  EXPECT_FALSE(loop.contact(fill));
  EXPECT_EQ(fills, 1);
  EXPECT_EQ(h.run.recordsRead, 1);
  EXPECT_EQ(h.record.call(), "zzzzz");
}

TEST(RecordLoopContact, AContactReadAgainIsFilledAndNormalisedAgainThenStored) {
  test::ReaderHarness h;
  h.suite.text(setting::kFirstOverride + kQth) = "Near";
  h.suite.text(setting::kOverrideManner) = "2";
  ImportContext c = h.context(h.source());
  RecordLoop loop(c);
  std::string time = "10:00";
  int asked = 0;
  const auto fill = [&](TransferRecord& r, const char* call) {
    r.call() = call;
    r.time() = time;
    r.qth() = "Berlin";
  };
  const auto ask = [&] {
    ++asked;
    time = "12:00";  // the answer changes how the record reads
    return asked == 1;
  };
  // A rejected contact is not asked about.
  EXPECT_TRUE(loop.contact([&](TransferRecord& r) { fill(r, "q12"); }, ask));
  EXPECT_EQ(asked, 0);
  EXPECT_TRUE(loop.contact([&](TransferRecord& r) { fill(r, "dl1 abc"); }, ask));
  EXPECT_TRUE(loop.contact([&](TransferRecord& r) { fill(r, "w1aw"); }, ask));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(h.run.recordsRead, 3);
  h.database->checkpoint();
  auto stored = h.stored();
  ASSERT_EQ(stored.size(), 2u);
  test::expectContact(stored[0], {.call = "DL1ABC", .time = "12:00", .qth = "Near Berlin"});
  test::expectContact(stored[1], {.call = "W1AW", .time = "12:00", .qth = "Near Berlin"});
}

}  // namespace
}  // namespace ridu2
