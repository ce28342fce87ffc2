// The Q3WN log reader (source kinds 25 to 28): a text header, then contact
// records of 75, 99, 109 or 137 bytes (program versions 1 to 4, the version
// from the reader variant) read in 128-byte blocks from block 2 on; the data
// begin three bytes after the header's first CR.
#include <cmath>
#include <string>

#include "readers/block_records.h"
#include "readers/field_conversions.h"
#include "readers/fields.h"
#include "readers/import_context.h"
#include "record/transfer_record.h"
#include "suite/numbers.h"
#include "suite/text.h"

namespace ridu2 {

namespace {


// Version 1 (75 bytes):
// +--------+-----+-----+------+----+----+---+---+------+---------+-+---------+
// |YY?MM?DD|HH?MM|     | call |band|mode|snt|rcv| name | comment |Q|         |
// +--------+-----+-----+------+----+----+---+---+------+---------+-+---------+
//  1        9     14    19     31   34   37  40  43     51        66
// Versions 2 to 4 write the date YYYYMMDD, move the call to 24 and add the
// QTH; version 4 also the power. A field of width 0 is not in the version.
constexpr Field kVersion1[] = {
    {"year", 1, 2},
    {"month", 4, 2},
    {"day", 7, 2},
    {"hours", 9, 2},
    {"minutes", 12, 2},
    {"call", 19, 12, Take::trimmed},
    {"band", 31, 3, Take::trimmed},
    {"mode", 34, 3, Take::trimRight},
    {"report sent", 37, 3, Take::trimmed},
    {"report received", 40, 3, Take::trimmed},
    {"name", 43, 8, Take::trimRight},
    {"comment", 51, 15, Take::trimRight},
    {"qth", 1, 0},
    {"qsl code", 66, 1, Take::trimRight},
    {"power", 1, 0},
};
constexpr Field kVersion2[] = {
    {"year", 3, 2},
    {"month", 5, 2},
    {"day", 7, 2},
    {"hours", 9, 2},
    {"minutes", 12, 2},
    {"call", 24, 12, Take::trimmed},
    {"band", 36, 4, Take::trimmed},
    {"mode", 40, 3, Take::trimRight},
    {"report sent", 43, 3, Take::trimmed},
    {"report received", 46, 3, Take::trimmed},
    {"name", 49, 8, Take::trimRight},
    {"comment", 57, 20, Take::trimRight},
    {"qth", 79, 2, Take::trimRight},
    {"qsl code", 90, 1, Take::trimRight},
    {"power", 1, 0},
};
constexpr Field kVersion3[] = {
    {"year", 3, 2},
    {"month", 5, 2},
    {"day", 7, 2},
    {"hours", 9, 2},
    {"minutes", 12, 2},
    {"call", 24, 12, Take::trimmed},
    {"band", 36, 4, Take::trimmed},
    {"mode", 42, 3, Take::trimRight},
    {"report sent", 45, 3, Take::trimmed},
    {"report received", 48, 3, Take::trimmed},
    {"name", 51, 8, Take::trimRight},
    {"comment", 59, 18, Take::trimRight},
    {"qth", 79, 2, Take::trimRight},
    {"qsl code", 90, 1, Take::trimRight},
    {"power", 1, 0},
};
constexpr Field kVersion4[] = {
    {"year", 3, 2},
    {"month", 5, 2},
    {"day", 7, 2},
    {"hours", 9, 2},
    {"minutes", 12, 2},
    {"call", 24, 11, Take::trimmed},
    {"band", 36, 4, Take::trimmed},
    {"mode", 42, 3, Take::trimRight},
    {"report sent", 45, 3, Take::trimmed},
    {"report received", 48, 3, Take::trimmed},
    {"name", 51, 9, Take::trimRight},
    {"comment", 60, 18, Take::trimRight},
    {"qth", 79, 16, Take::trimRight},
    {"qsl code", 114, 1, Take::trimRight},
    {"power", 110, 4, Take::trimRight},
};

struct Version {
  size_t recordLength;
  FieldTable fields;
};
constexpr Version kVersions[] = {{75, FieldTable{kVersion1}},
                                 {99, FieldTable{kVersion2}},
                                 {109, FieldTable{kVersion3}},
                                 {137, FieldTable{kVersion4}}};

void parse(const FieldTable& layout, const ByteRecord& r, TransferRecord& record) {
  auto text = [&](std::string_view name) { return layout.text(r, name); };
  record.call() = text("call");
  record.date() = text("month") + "/" + text("day") + "/" + text("year");
  record.time() = text("hours") + ":" + text("minutes");
  record.mode() = text("mode");
  record.frequency() = bandFrequencyText(std::trunc(leadingNumber(text("band"))), record.mode());
  record.reportSent() = text("report sent");
  record.reportReceived() = text("report received");
  record.name() = text("name");
  record.flags() = text("comment");
  record.qth() = text("qth");
  record.power() = text("power");
  // X: QSL sent and received; S, B or D: sent only.
  const std::string code = toUpper(text("qsl code"));
  record.qslSent() = code == "X" || code == "S" || code == "B" || code == "D" ? "Y" : "N";
  record.qslReceived() = code == "X" ? "Y" : "N";
}

}  // namespace

// Any version but 1 to 4 reads nothing.
void readQ3wn(ImportContext& context) {
  const int version = context.arguments.variant;
  if (version < 1 || version > 4) return;
  const Version& v = kVersions[static_cast<size_t>(version) - 1];
  StreamLayout layout;
  layout.start = DataStart::afterCarriageReturn(3);
  layout.recordLength = v.recordLength;
  importBlockRecords(context, layout, [&](const ByteRecord& r, TransferRecord& record) { parse(v.fields, r, record); });
}

}  // namespace ridu2
