// The sample logs of demo/ import as their notes say, through the real
// readers and record pipeline on a fresh data directory.
#include <gtest/gtest.h>

#include "readers/dispatch.h"
#include "tests/reader_test_support.h"

namespace ridu2 {
namespace {

using test::ReaderHarness;

std::filesystem::path demoFile(const std::string& name) { return test::sourceDir() / "demo" / name; }

// ADIF: 21 contacts, one of them with the invalid callsign NOCALL.
TEST(DemoSamples, AdifSampleStoresTwentyContactsAndRejectsOne) {
  ReaderHarness harness;
  harness.importFile(1, demoFile("sample.adi"));
  auto stored = harness.stored();
  ASSERT_EQ(stored.size(), 20u);
  ASSERT_EQ(harness.control.rejected.size(), 1u);
  EXPECT_EQ(harness.control.rejected[0].call(), "NOCALL");
  EXPECT_EQ(stored[0].call, "W1AW");
  EXPECT_EQ(stored[0].date, "01/02/23");
  EXPECT_EQ(stored[0].time, "14:05");
  EXPECT_EQ(stored[0].frequency, "14.02500");
  EXPECT_EQ(stored.back().call, "VE7XYZ/P");
  EXPECT_EQ(stored.back().name, "Dave");  // the first name only
}

// The 12-column text sample: the first twelve contacts of the ADIF sample,
// NOCALL among them.
TEST(DemoSamples, TextSampleStoresElevenContactsAndRejectsOne) {
  const DispatchRow* row = dispatchRow(2);
  if (!row || !row->entry) GTEST_SKIP() << "the fixed-column text reader is not built yet";
  ReaderHarness harness;
  harness.importFile(2, demoFile("sample.txt"));
  auto stored = harness.stored();
  ASSERT_EQ(harness.control.rejected.size(), 1u);
  EXPECT_EQ(harness.control.rejected[0].call(), "NOCALL");
  ASSERT_EQ(stored.size(), 11u);
  EXPECT_EQ(stored[0].call, "W1AW");
  EXPECT_EQ(stored[0].time, "14:05");
}

}  // namespace
}  // namespace ridu2
