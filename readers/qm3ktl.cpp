// The QM3KTL log reader (source kinds 8 to 10): a text header, then contact
// records of 78, 93 or 126 bytes (layouts 1 to 3) written back to back, read
// in 128-byte blocks from block 2 on; the first record begins at the first
// blank at or after the header's first CR, as in the table files.
#include <algorithm>
#include <string>

#include "readers/block_records.h"
#include "readers/date_forms.h"
#include "readers/field_conversions.h"
#include "readers/fields.h"
#include "readers/import_context.h"
#include "readers/table_file.h"
#include "record/transfer_record.h"
#include "suite/numbers.h"

namespace ridu2 {

namespace {

// Layout 1 (78 bytes):
// +-+------+--------+-----+----+------+------+----+--------------+-+-+
// | | call |YYYYMMDD|time |band| rcvd | sent |mode| name and QTH |S|R|
// +-+------+--------+-----+----+------+------+----+--------------+-+-+
//  1 2      12       20    25   30     37     44   47             77 78
// Layouts 2 and 3 widen the call and the mode by one byte, layout 3 the name
// and QTH to 55 bytes; both add an award number and a CQ zone after the QSL
// letters.
// A field of width 0 is not in the layout.
enum class F {
  call, date, time, band, reportReceived, reportSent, mode, nameAndQth, qslSent, qslReceived, award, zone, count
};
constexpr FieldLayout<F> kLayout1{{
    {F::call, 2, 10, Take::trimmed, kCall},
    {F::date, 12, 8},
    {F::time, 20, 5, kTime},
    {F::band, 25, 5},
    {F::reportReceived, 30, 7, kReportReceived},
    {F::reportSent, 37, 7, kReportSent},
    {F::mode, 44, 3, Take::trimmed, kMode},
    {F::nameAndQth, 47, 30},
    {F::qslSent, 77, 1},
    {F::qslReceived, 78, 1},
    {F::award, 1, 0},
    {F::zone, 1, 0},
}};

constexpr FieldLayout<F> kLayout2{{
    {F::call, 2, 11, Take::trimmed, kCall},
    {F::date, 13, 8},
    {F::time, 21, 5, kTime},
    {F::band, 26, 5},
    {F::reportReceived, 31, 7, kReportReceived},
    {F::reportSent, 38, 7, kReportSent},
    {F::mode, 45, 4, Take::trimmed, kMode},
    {F::nameAndQth, 49, 30},
    {F::qslSent, 79, 1},
    {F::qslReceived, 80, 1},
    {F::award, 81, 6},  // kept with its blanks
    {F::zone, 91, 2},
}};

constexpr FieldLayout<F> kLayout3{{
    {F::call, 2, 11, Take::trimmed, kCall},
    {F::date, 13, 8},
    {F::time, 21, 5, kTime},
    {F::band, 26, 5},
    {F::reportReceived, 31, 7, kReportReceived},
    {F::reportSent, 38, 7, kReportSent},
    {F::mode, 45, 4, Take::trimmed, kMode},
    {F::nameAndQth, 49, 55},
    {F::qslSent, 104, 1},
    {F::qslReceived, 105, 1},
    {F::award, 106, 6, Take::trimmed},
    {F::zone, 116, 2},
}};

constexpr const FieldLayout<F>* kLayouts[] = {&kLayout1, &kLayout2, &kLayout3};

void parse(const FieldLayout<F>& layout, bool awardItems, const ByteRecord& r, TransferRecord& record) {
  auto text = [&](F name) { return layout.text(r, name); };
  layout.copyInto(r, record);
  record.date() = dateFromDigitsYyyymmdd(text(F::date));
  record.frequency() = bandFrequencyText(leadingNumber(text(F::band)), record.mode());
  NameAndQth split = splitNameAndQth(text(F::nameAndQth));
  record.name() = split.name;
  record.qth() = split.qth;
  record.qslSent() = qslFromLetter(text(F::qslSent));
  record.qslReceived() = qslFromLetter(text(F::qslReceived));
  if (!awardItems) return;
  record.flags() = cqZoneItem(text(F::zone));
  const std::string award = text(F::award);
  if (leadingNumber(award) > 0) record.flags() += "/t" + award;
}

}  // namespace

// Layout 1, 2 or any other number for 3, with the record length handed in.
void readQm3ktl(ImportContext& context) {
  const int number = context.arguments.layout;
  const FieldLayout<F>& layout = *kLayouts[number == 1 ? 0 : number == 2 ? 1 : 2];
  const size_t recordLength = static_cast<size_t>(std::max(context.arguments.recordLength, 0));
  importBlockRecords(context, tableFileLayout(recordLength),
                     [&](const ByteRecord& r, TransferRecord& record) { parse(layout, number != 1, r, record); });
}

}  // namespace ridu2
