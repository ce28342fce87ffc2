// Field tables over fixed-position records, and fields laid back to back by a
// list of widths.
#include "readers/fields.h"

#include <gtest/gtest.h>

#include <string>

#include "readers/startup_tables.h"
#include "suite/errors.h"

namespace ridu2 {
namespace {

constexpr Field kLayout[] = {
    {"call", 1, 11, Take::trimmed},
    {"zone", 22, 2, Take::asIs},
    {"mode", 42, 4, Take::trimRight},
    {"name", 50, 8, Take::trimLeft},
    {"comment", 60, 10, Take::cleaned},
};
constexpr FieldTable kFields{kLayout};

TEST(FieldTable, FieldsAreTakenAsTheTableSays) {
  std::string record = kFields.build({{"call", " Q1ABC"}, {"zone", "5"}, {"mode", "CW"}, {"name", "  Bob"}});
  putBytes(record, 60, std::string("A\tB\x01  ", 6));
  EXPECT_EQ(record.size(), 69u);
  EXPECT_EQ(kFields.text(record, "call"), "Q1ABC");
  EXPECT_EQ(kFields.text(record, "zone"), "5 ");
  EXPECT_EQ(kFields.text(record, "mode"), "CW");
  EXPECT_EQ(kFields.text(record, "name"), "Bob   ");
  EXPECT_EQ(kFields.text(record, "comment"), "A B");
}

TEST(FieldTable, PositionsPastTheEndReadAsBlanks) {
  EXPECT_EQ(kFields.text(std::string("Q1ABC"), "call"), "Q1ABC");
  EXPECT_EQ(kFields.text(std::string("Q1ABC"), "zone"), "  ");
  EXPECT_EQ(kFields.text(std::string(), "name"), "");
}

TEST(FieldTable, BuildFillsAndCutsValues) {
  std::string record = kFields.build({{"zone", "123"}}, 30, '.');
  EXPECT_EQ(record.size(), 30u);
  EXPECT_EQ(record.substr(20, 4), ".12.");
}

TEST(FieldTable, UnknownFieldNameIsAnError) {
  EXPECT_THROW(kFields["band"], RunTimeError);
}

TEST(LaidFields, ColumnListsLayFieldsBackToBack) {
  StartupTables tables = makeStartupTables();
  LaidFields b(tables.columnListB);
  EXPECT_EQ(b.count(), 24u);
  EXPECT_EQ(b.position(1), 1u);
  EXPECT_EQ(b.width(1), 11u);
  EXPECT_EQ(b.position(2), 12u);
  EXPECT_EQ(b.position(12), 1u + 11 + 4 + 2 + 2 + 1 + 1 + 6 + 4 + 3 + 3 + 1);
  EXPECT_EQ(b.width(12), 30u);
  EXPECT_EQ(b.position(25), 93u);  // one after the last field: 92 bytes in all
  EXPECT_EQ(b.width(25), 0u);

  LaidFields c(tables.columnListC);
  EXPECT_EQ(c.position(16) + c.width(16) - 1, 166u);
  std::string record = std::string(12, 'c') + "2024010100";
  EXPECT_EQ(c.text(ByteRecord(record), 2), "2024010100");
  EXPECT_EQ(c.text(ByteRecord(record), 3), std::string(15, ' '));

  LaidFields log(tables.logRecordWidths);
  EXPECT_EQ(log.position(16) + log.width(16) - 1, 128u);
}

}  // namespace
}  // namespace ridu2
