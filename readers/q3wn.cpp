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
enum class F {
  year, month, day, hours, minutes, call, band, mode, reportSent, reportReceived, name, comment, qth, qslCode, power,
  count
};
constexpr FieldLayout<F> kVersion1{{
    {F::year, 1, 2},
    {F::month, 4, 2},
    {F::day, 7, 2},
    {F::hours, 9, 2},
    {F::minutes, 12, 2},
    {F::call, 19, 12, Take::trimmed, kCall},
    {F::band, 31, 3, Take::trimmed},
    {F::mode, 34, 3, Take::trimRight, kMode},
    {F::reportSent, 37, 3, Take::trimmed, kReportSent},
    {F::reportReceived, 40, 3, Take::trimmed, kReportReceived},
    {F::name, 43, 8, Take::trimRight, kName},
    {F::comment, 51, 15, Take::trimRight, kFlags},
    {F::qth, 1, 0, kQth},
    {F::qslCode, 66, 1, Take::trimRight},
    {F::power, 1, 0, kPower},
}};
constexpr FieldLayout<F> kVersion2{{
    {F::year, 3, 2},
    {F::month, 5, 2},
    {F::day, 7, 2},
    {F::hours, 9, 2},
    {F::minutes, 12, 2},
    {F::call, 24, 12, Take::trimmed, kCall},
    {F::band, 36, 4, Take::trimmed},
    {F::mode, 40, 3, Take::trimRight, kMode},
    {F::reportSent, 43, 3, Take::trimmed, kReportSent},
    {F::reportReceived, 46, 3, Take::trimmed, kReportReceived},
    {F::name, 49, 8, Take::trimRight, kName},
    {F::comment, 57, 20, Take::trimRight, kFlags},
    {F::qth, 79, 2, Take::trimRight, kQth},
    {F::qslCode, 90, 1, Take::trimRight},
    {F::power, 1, 0, kPower},
}};
constexpr FieldLayout<F> kVersion3{{
    {F::year, 3, 2},
    {F::month, 5, 2},
    {F::day, 7, 2},
    {F::hours, 9, 2},
    {F::minutes, 12, 2},
    {F::call, 24, 12, Take::trimmed, kCall},
    {F::band, 36, 4, Take::trimmed},
    {F::mode, 42, 3, Take::trimRight, kMode},
    {F::reportSent, 45, 3, Take::trimmed, kReportSent},
    {F::reportReceived, 48, 3, Take::trimmed, kReportReceived},
    {F::name, 51, 8, Take::trimRight, kName},
    {F::comment, 59, 18, Take::trimRight, kFlags},
    {F::qth, 79, 2, Take::trimRight, kQth},
    {F::qslCode, 90, 1, Take::trimRight},
    {F::power, 1, 0, kPower},
}};
constexpr FieldLayout<F> kVersion4{{
    {F::year, 3, 2},
    {F::month, 5, 2},
    {F::day, 7, 2},
    {F::hours, 9, 2},
    {F::minutes, 12, 2},
    {F::call, 24, 11, Take::trimmed, kCall},
    {F::band, 36, 4, Take::trimmed},
    {F::mode, 42, 3, Take::trimRight, kMode},
    {F::reportSent, 45, 3, Take::trimmed, kReportSent},
    {F::reportReceived, 48, 3, Take::trimmed, kReportReceived},
    {F::name, 51, 9, Take::trimRight, kName},
    {F::comment, 60, 18, Take::trimRight, kFlags},
    {F::qth, 79, 16, Take::trimRight, kQth},
    {F::qslCode, 114, 1, Take::trimRight},
    {F::power, 110, 4, Take::trimRight, kPower},
}};

struct Version {
  size_t recordLength;
  const FieldLayout<F>& fields;
};
constexpr Version kVersions[] = {{75, kVersion1}, {99, kVersion2}, {109, kVersion3}, {137, kVersion4}};
static_assert(kVersion1.length() <= 75 && kVersion2.length() <= 99 && kVersion3.length() <= 109 &&
              kVersion4.length() <= 137);

void parse(const FieldLayout<F>& layout, const ByteRecord& r, TransferRecord& record) {
  auto text = [&](F name) { return layout.text(r, name); };
  layout.copyInto(r, record);
  record.date() = text(F::month) + "/" + text(F::day) + "/" + text(F::year);
  record.time() = text(F::hours) + ":" + text(F::minutes);
  record.frequency() = bandFrequencyText(std::trunc(leadingNumber(text(F::band))), record.mode());
  // X: QSL sent and received; S, B or D: sent only.
  const std::string code = toUpper(text(F::qslCode));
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
