// The dispatch table: one row per source kind, variants and extra arguments,
// and running a row.
#include "readers/dispatch.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <utility>

#include "record/state_tables.h"
#include "suite/errors.h"
#include "tests/reader_test_support.h"

namespace ridu2 {
namespace {

// Rows `from`..`to` run the same reader with the same variant and table.
void expectSameReader(int from, int to) {
  // The row pointer is dereferenced without a null check, so both ends must be kinds that the
  // table holds. Layout and record length are left out of the comparison, since these are what
  // such rows may differ in.
  const DispatchRow& first = *dispatchRow(from);
  for (int kind = from + 1; kind <= to; ++kind) {
    const DispatchRow& row = *dispatchRow(kind);
    EXPECT_EQ(row.entry, first.entry) << kind;
    // Compares the characters; EXPECT_EQ on two const char pointers would compare addresses.
    EXPECT_STREQ(row.variant, first.variant) << kind;
    EXPECT_EQ(row.table, first.table) << kind;
    EXPECT_EQ(row.countyTable, first.countyTable) << kind;
  }
}

TEST(DispatchTable, OneRowForEachKindOneToFiftyThree) {
  std::set<int> kinds;
  for (const DispatchRow& row : dispatchTable()) kinds.insert(row.kind);
  // Equal sizes mean that no kind occurs twice. With 53 distinct integers, a smallest of 1 and a
  // largest of 53, there can be no gap between them.
  EXPECT_EQ(kinds.size(), dispatchTable().size());
  EXPECT_EQ(kinds.size(), 53u);
  EXPECT_EQ(*kinds.begin(), 1);
  EXPECT_EQ(*kinds.rbegin(), 53);
  EXPECT_EQ(dispatchRow(0), nullptr);
  EXPECT_EQ(dispatchRow(54), nullptr);
  EXPECT_NE(dispatchRow(1)->entry, nullptr);
}

TEST(DispatchTable, RowsOfOneReaderDifferOnlyInTheirArguments) {
  // Kinds 5 and 6: the variant alone.
  const DispatchRow &five = *dispatchRow(5), &six = *dispatchRow(6);
  EXPECT_EQ(five.entry, six.entry);
  EXPECT_EQ(five.table, ExtraTable::bandTables);
  EXPECT_EQ(six.table, ExtraTable::bandTables);
  EXPECT_STREQ(five.variant, "8");
  EXPECT_STREQ(six.variant, "9");

  // Kinds 8 to 10 and 20 to 23: the integer arguments alone.
  expectSameReader(8, 10);
  expectSameReader(20, 23);
  struct Integers {
    int kind, layout, recordLength;
  };
  // Each entry is kind, layout, record length: kind 9 must carry layout 2 and length 93. Kinds 44
  // and 45 differ in layout and have length 0.
  const Integers integers[] = {{8, 1, 78},   {9, 2, 93},   {10, 3, 126}, {20, 1, 91},
                               {21, 2, 126}, {22, 3, 180}, {23, 4, 196}, {44, 1, 0}, {45, 2, 0}};
  for (const Integers& i : integers) {
    EXPECT_EQ(dispatchRow(i.kind)->layout, i.layout) << i.kind;
    EXPECT_EQ(dispatchRow(i.kind)->recordLength, i.recordLength) << i.kind;
  }
}

TEST(DispatchTable, VariantsAndTablesOfTheRows) {
  struct Expected {
    int kind;
    const char* variant;
    ExtraTable table;
  };
  const Expected rows[] = {
      {4, "", ExtraTable::bandTables},        {13, "", ExtraTable::logRecordWidths},
      {18, "1", ExtraTable::none},            {19, "2", ExtraTable::none},
      {25, "1", ExtraTable::none},            {28, "4", ExtraTable::none},
      {34, "1", ExtraTable::columnListB},     {35, "2", ExtraTable::columnListB},
      {39, "", ExtraTable::bandTables},       {42, "1", ExtraTable::bandTables},
      {43, "2", ExtraTable::bandTables},      {46, "", ExtraTable::columnListC},
      {47, "3", ExtraTable::none},            {48, "4", ExtraTable::none},
  };
  for (const Expected& e : rows) {
    EXPECT_STREQ(dispatchRow(e.kind)->variant, e.variant) << e.kind;
    EXPECT_EQ(dispatchRow(e.kind)->table, e.table) << e.kind;
  }
  EXPECT_TRUE(dispatchRow(16)->countyTable);
}

// What a reader saw when it ran.
struct Seen {
  std::string variant;
  // The table inside points at storage of the harness that ran the reader, so it may only be read
  // while that harness lives.
  ReaderArguments arguments;
  bool countyOpen = false;
  int calls = 0;
};
// A reader returns nothing and gets only the context, so what it saw comes back through this
// global. Each run overwrites the variant, arguments and county flag; the call count adds up until
// a test resets it.
Seen seen;

void seeingReader(ImportContext& context) {
  // Read inside the reader, so the value shows what the setting held by the time the reader
  // started.
  seen.variant = context.suite.text(173);
  seen.arguments = context.arguments;
  seen.countyOpen = context.counties.isOpen();
  ++seen.calls;
}

void failingReader(ImportContext& context) {
  // Records before throwing, so the test can still check the state in which the reader ran.
  seeingReader(context);
  throw RunTimeError(kInputPastEnd, "input past end");
}

TEST(DispatchTable, RunningARowSetsTheVariantAndLendsTheArguments) {
  test::ReaderHarness h;
  ImportContext context = h.context(h.source());
  // A starting value unlike any variant used below, so that the "8" seen later can only come from
  // the row.
  h.suite.text(173) = "x";

  seen = {};
  runReader({5, "", seeingReader, "8", ExtraTable::bandTables}, context);
  EXPECT_EQ(seen.variant, "8");
  // Comparing addresses proves that the table is lent, not copied.
  EXPECT_EQ(seen.arguments.table.data(), h.tables.bands.data());
  EXPECT_EQ(seen.arguments.table.size(), 71u);
  EXPECT_FALSE(seen.countyOpen);

  seen = {};
  runReader({9, "", seeingReader, "", ExtraTable::none, 2, 93}, context);
  EXPECT_EQ(seen.variant, "8");  // a row without a variant leaves the setting alone
  EXPECT_EQ(seen.arguments.layout, 2);
  EXPECT_EQ(seen.arguments.recordLength, 93);
  EXPECT_TRUE(seen.arguments.table.empty());

  // No reset is needed here, because the arguments are replaced as a whole. The layout of 0 below
  // shows that the 2 of the previous row does not carry over.
  runReader({46, "", seeingReader, "", ExtraTable::columnListC}, context);
  EXPECT_EQ(seen.arguments.table.data(), h.tables.columnListC.data());
  EXPECT_EQ(seen.arguments.layout, 0);
  runReader({34, "", seeingReader, "1", ExtraTable::columnListB}, context);
  EXPECT_EQ(seen.arguments.table.size(), 25u);
  runReader({13, "", seeingReader, "", ExtraTable::logRecordWidths}, context);
  EXPECT_EQ(seen.arguments.table[14], 22);
}

TEST(DispatchTable, TheVariantReachesTheReaderAsANumber) {
  test::ReaderHarness h;
  ImportContext context = h.context(h.source());
  // Only a code made up entirely of digits counts: "2.5", "1 " and "-1" give 0, not 2, 1 or -1.
  // The empty code follows "12" on purpose of order: the setting still holds "12" then, yet the
  // number is 0, so it comes from the row's own code.
  const std::pair<const char*, int> cases[] = {{"8", 8}, {"4", 4}, {"12", 12}, {"", 0},
                                               {"X", 0}, {"2.5", 0}, {"1 ", 0}, {"-1", 0}};
  for (const auto& [code, number] : cases) {
    runReader({5, "", seeingReader, code, ExtraTable::none}, context);
    EXPECT_EQ(seen.arguments.variant, number) << code;
  }
}

TEST(DispatchTable, EveryRowNamesItsReaderAndItsMenuEntry) {
  for (const DispatchRow& row : dispatchTable()) {
    // Adds the kind to every failure message of this pass.
    SCOPED_TRACE(row.kind);
    EXPECT_NE(row.entry, nullptr);
    EXPECT_STRNE(row.reader, "");
    EXPECT_STRNE(row.menu.label, "");
    EXPECT_STRNE(row.menu.sourceName, "");
    EXPECT_STRNE(row.menu.description, "");
    EXPECT_STRNE(row.menu.defaultFile, "");
  }
}

TEST(DispatchTable, CountyTableIsOpenWhileTheReaderRuns) {
  test::ReaderHarness h;
  ImportContext context = h.context(h.source());
  seen = {};
  // Layout and record length are written out as zeros only to reach the last member, the county
  // flag.
  runReader({16, "", seeingReader, "", ExtraTable::none, 0, 0, true}, context);
  EXPECT_TRUE(seen.countyOpen);
  EXPECT_FALSE(h.counties.isOpen());

  // The error must reach the caller, and the county table must be closed again on that path too,
  // not just after a normal return.
  EXPECT_THROW(runReader({16, "", failingReader, "", ExtraTable::none, 0, 0, true}, context), RunTimeError);
  EXPECT_TRUE(seen.countyOpen);
  EXPECT_FALSE(h.counties.isOpen());
}

TEST(DispatchTable, KindsWithoutAReaderImportNothing) {
  test::ReaderHarness h;
  ImportContext context = h.context(h.source());
  h.suite.text(173) = "x";
  EXPECT_FALSE(runKind(0, context));
  EXPECT_FALSE(runKind(54, context));
  for (const DispatchRow& row : dispatchTable()) {
    if (!row.entry) {
      EXPECT_FALSE(runKind(row.kind, context)) << row.kind;
    }
  }
  // The "x" is still there, so a kind that is turned down returns before the variant setting is
  // touched.
  EXPECT_EQ(h.suite.text(173), "x");
  EXPECT_EQ(h.run.recordsRead, 0);
}

}  // namespace
}  // namespace ridu2
