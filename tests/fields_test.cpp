// Field tables over fixed-position records, and fields laid back to back by a
// list of widths.
#include "readers/fields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "readers/startup_tables.h"
#include "record/transfer_record.h"
#include "suite/errors.h"
#include "suite/text.h"
#include "tests/field_table.h"

namespace ridu2 {
namespace {

// The positions leave gaps between the fields, which build() leaves as filler. The comment field
// ends last, at 60 + 10 - 1 = 69, and that is the length a record gets when none is given.
constexpr Field kLayout[] = {
    {"call", 1, 11, Take::trimmed},
    {"zone", 22, 2, Take::asIs},
    {"mode", 42, 4, Take::trimRight},
    {"name", 50, 8, Take::trimLeft},
    {"comment", 60, 10, Take::cleaned},
};
// The table keeps only a span over kLayout, so the array has to live at least as long as the
// table.
constexpr FieldTable kFields{kLayout};

TEST(FieldTable, FieldsAreTakenAsTheTableSays) {
  std::string record = kFields.build({{"call", " Q1ABC"}, {"zone", "5"}, {"mode", "CW"}, {"name", "  Bob"}});
  // These six raw bytes go straight to position 60, where the comment field starts; its other four
  // bytes remain blank filler. Taken as cleaned, the tab turns into a blank and the \x01 and the
  // end blanks disappear.
  putBytes(record, 60, std::string("A\tB\x01  ", 6));
  EXPECT_EQ(record.size(), 69u);
  EXPECT_EQ(kFields.text(record, "call"), "Q1ABC");
  EXPECT_EQ(kFields.text(record, "zone"), "5 ");
  EXPECT_EQ(kFields.text(record, "mode"), "CW");
  // The value was padded to "  Bob   " to fill eight bytes. Dropping the two blanks on the left
  // leaves the three on the right.
  EXPECT_EQ(kFields.text(record, "name"), "Bob   ");
  EXPECT_EQ(kFields.text(record, "comment"), "A B");
}

// The blanks supplied for the missing bytes go through the field's own way of taking: the zone,
// taken as is, shows both of them, while the name, trimmed on the left, ends up empty.
TEST(FieldTable, PositionsPastTheEndReadAsBlanks) {
  EXPECT_EQ(kFields.text(std::string("Q1ABC"), "call"), "Q1ABC");
  EXPECT_EQ(kFields.text(std::string("Q1ABC"), "zone"), "  ");
  EXPECT_EQ(kFields.text(std::string(), "name"), "");
}

// A field whose record holds only part of it reads blanks for the rest, and
// each way of taking it keeps or drops those blanks like its own.
TEST(FieldTable, TakingAFieldKeepsOrDropsBlanksPastTheHeldBytes) {
  // `held` is what the record really has of the field and `width` is what the layout asks for. For
  // trimLeft "  ab " of width 7, five bytes are held and two are supplied, so one blank of its own
  // and two supplied ones follow ab.
  struct Case {
    Take take;
    std::string_view held;
    size_t width;
    std::string_view expected;
  };
  const Case cases[] = {
      {Take::asIs, " ab", 5, " ab  "},
      {Take::asIs, "", 3, "   "},
      {Take::trimmed, "  ab c ", 9, "ab c"},
      {Take::trimmed, "   ", 5, ""},
      {Take::trimRight, " ab ", 6, " ab"},
      {Take::trimLeft, "  ab ", 7, "ab   "},
      {Take::trimLeft, "   ", 5, ""},
      {Take::trimLeft, "", 4, ""},
      {Take::cleaned, std::string_view("a\tb\x01 \x7f", 6), 8, "a b"},
      {Take::cleaned, std::string_view("\x01\x02", 2), 4, ""},
  };
  for (const Case& c : cases) {
    // Starting from a filled string shows that takeInto replaces what was there instead of adding
    // to it.
    std::string out = "previous text";
    takeInto(c.take, out, c.held, c.width);
    EXPECT_EQ(out, c.expected) << static_cast<int>(c.take) << " of '" << c.held << "'";
    // Taking a short field must give the same as padding it to full width first and then calling
    // taken(), so both ways are held to one expected text. The max keeps the resize from cutting
    // the held bytes.
    std::string padded(c.held);
    padded.resize(std::max(c.width, c.held.size()), ' ');
    EXPECT_EQ(taken(c.take, padded), c.expected) << static_cast<int>(c.take) << " of '" << c.held << "'";
  }
}

TEST(FieldTable, BuildFillsAndCutsValues) {
  // The explicit length of 30 replaces the table's own 69. "123" is cut to the zone's two bytes at
  // positions 22 and 23, and the dots on both sides show that nothing spilled over.
  std::string record = kFields.build({{"zone", "123"}}, 30, '.');
  EXPECT_EQ(record.size(), 30u);
  EXPECT_EQ(record.substr(20, 4), ".12.");
}

TEST(FieldTable, UnknownFieldNameIsAnError) {
  EXPECT_THROW(kFields["band"], RunTimeError);
}

enum class L { call, serial, band, stamp, power, frequency, mode, comment, missing, count };
// Number rows give no width, since it follows from their kind: the serial takes bytes 9 and 10,
// the band 11, the stamp 12 to 15, the power 16 to 19 and the frequency 20 to 27. The row of width
// 0 stands for a field the layout lacks, yet it still names the slot kQth.
constexpr FieldLayout<L> kRows{{
    {L::call, 1, 8, Take::trimmed, kCall},
    {L::serial, 9, Kind::le16},
    {L::band, 11, Kind::byte},
    {L::stamp, 12, Kind::le32},
    {L::power, 16, Kind::single},
    {L::frequency, 20, Kind::dbl},
    {L::mode, 28, 4, kMode},
    {L::comment, 32, 6, Take::cleaned},
    {L::missing, 1, 0, kQth},
}};
// The comment ends last, at 32 + 6 - 1 = 37; the row of width 0 adds nothing.
static_assert(kRows.length() == 37);
static_assert(kRows.width(L::stamp) == 4 && kRows.position(L::comment) == 32);

// The bytes are joined by hand in row order with no gaps, 8 + 2 + 1 + 4 + 4 + 8 + 4 + 6 = 37, so a
// changed position or kind in kRows has to be followed here.
std::string rowsRecord() {
  return fitWidth(" Q1AB", 8) + le16Bytes(-3) + "\x0c" + le32Bytes(70000) + singleBytes(2.5f) + doubleBytes(14.025) +
         "SSB " + std::string("A\tB   ", 6);
}

TEST(FieldLayout, NumbersAreReadByTheirKind) {
  const std::string bytes = rowsRecord();
  const ByteRecord r = ByteRecord::over(bytes);
  struct Case {
    L field;
    int64_t integer;
    double number;
  };
  // The values test the reading itself: -3 needs its sign kept, 70000 does not fit in 16 bits, and
  // 2.5 and 14.025 lose their fraction when asked for as integers.
  const Case cases[] = {{L::serial, -3, -3}, {L::band, 12, 12}, {L::stamp, 70000, 70000},
                        {L::power, 2, 2.5},  {L::frequency, 14, 14.025}};
  for (const Case& c : cases) {
    EXPECT_EQ(kRows.integer(r, c.field), c.integer) << static_cast<int>(c.field);
    EXPECT_EQ(kRows.number(r, c.field), c.number) << static_cast<int>(c.field);
  }
  // Past the end of the record numbers are zero, texts blanks.
  const ByteRecord shortRecord = ByteRecord::over(std::string_view(bytes).substr(0, 11));
  // Eleven bytes end with the band, so the stamp at position 12 lies wholly past the end.
  EXPECT_EQ(kRows.integer(shortRecord, L::stamp), 0);
  EXPECT_EQ(kRows.number(shortRecord, L::frequency), 0);
  EXPECT_EQ(kRows.text(shortRecord, L::mode), "    ");
  EXPECT_EQ(kRows.integer(r, L::call), 0);  // a text field is no number
}

TEST(FieldLayout, RowsWithASlotAreCopiedIntoItAsTakenAndTheOthersAreLeftAlone) {
  const std::string bytes = rowsRecord();
  TransferRecord record;
  record.name() = "kept";
  record.mode() = std::string(40, 'x');  // a long slot keeps its buffer
  // The address is noted before the copy. Forty characters are more than common std::string
  // implementations hold inside the object, so an equal address afterwards means the four new
  // characters went into the same buffer.
  const char* modeBuffer = record.mode().data();
  kRows.copyInto(ByteRecord::over(bytes), record);
  EXPECT_EQ(record.call(), "Q1AB");
  EXPECT_EQ(record.mode(), "SSB ");
  EXPECT_EQ(record.mode().data(), modeBuffer);
  EXPECT_EQ(record.qth(), "");  // a field the layout does not have
  // No row names the slot of the name, so copyInto does not touch it; the QTH above has a row, if
  // an empty one, and is set to empty text.
  EXPECT_EQ(record.name(), "kept");
  EXPECT_EQ(kRows.text(ByteRecord::over(bytes), L::comment), "A B");
}

TEST(LaidFields, ColumnListsLayFieldsBackToBack) {
  StartupTables tables = makeStartupTables();
  LaidFields b(tables.columnListB);
  EXPECT_EQ(b.count(), 24u);
  EXPECT_EQ(b.position(1), 1u);
  EXPECT_EQ(b.width(1), 11u);
  EXPECT_EQ(b.position(2), 12u);
  // A position is 1 plus the widths of the fields before it. The eleven widths written out here
  // add up to 38, which puts field 12 at 39.
  EXPECT_EQ(b.position(12), 1u + 11 + 4 + 2 + 2 + 1 + 1 + 6 + 4 + 3 + 3 + 1);
  EXPECT_EQ(b.width(12), 30u);
  EXPECT_EQ(b.position(25), 93u);  // one after the last field: 92 bytes in all
  EXPECT_EQ(b.width(25), 0u);

  LaidFields c(tables.columnListC);
  EXPECT_EQ(c.position(16) + c.width(16) - 1, 166u);
  // The 22 bytes hold exactly the first two fields, 12 and 10 wide. The third starts at byte 23,
  // past the end, and reads as its full 15 blanks.
  std::string record = std::string(12, 'c') + "2024010100";
  EXPECT_EQ(c.text(ByteRecord(record), 2), "2024010100");
  EXPECT_EQ(c.text(ByteRecord(record), 3), std::string(15, ' '));

  LaidFields log(tables.logRecordWidths);
  EXPECT_EQ(log.position(16) + log.width(16) - 1, 128u);
}

}  // namespace
}  // namespace ridu2
