// The DXLOG reader (source kinds 36 and 37): a text header, then contact
// records of 119 or 117 bytes written back to back, read in 128-byte blocks
// from block 2 on; the data begin three bytes after the header's first CR.
#include <string>

#include "readers/block_records.h"
#include "readers/field_conversions.h"
#include "readers/fields.h"
#include "readers/import_context.h"
#include "record/transfer_record.h"
#include "suite/numbers.h"

namespace ridu2 {

namespace {

// 117-byte record (kind 37):
// +------+-----+----+--+------+------+----+----+---+---+-+-+-+---+---------+--+
// | call |     |zone|  |YYMMDD| HHMM |band|mode|rcv|snt|R| |S|   | comment |  |
// +------+-----+----+--+------+------+----+----+---+---+-+-+-+---+---------+--+
//  1      12    22   24 26     32     36   42   46  49  52  54   91        116
// The layouts share their field names; a field of width 0 is not in the layout.
enum class F {
  call, zone, year, month, day, hour, minute, band, frequency, mode, reportReceived, reportSent, qslReceived,
  qslSent, comment, count
};
constexpr FieldLayout<F> k117{{
    {F::call, 1, 11, Take::trimmed, kCall},
    {F::zone, 22, 2, Take::trimRight},
    {F::year, 26, 2},
    {F::month, 28, 2},
    {F::day, 30, 2},
    {F::hour, 32, 2},
    {F::minute, 34, 2},
    {F::band, 36, 6},
    {F::frequency, 1, 0},
    {F::mode, 42, 4, Take::trimRight, kMode},
    {F::reportReceived, 46, 3, Take::trimRight, kReportReceived},
    {F::reportSent, 49, 3, Take::trimRight, kReportSent},
    {F::qslReceived, 52, 1},
    {F::qslSent, 54, 1},
    {F::comment, 91, 25, Take::trimRight},
}};

// 119-byte record (kind 36): as the 117-byte one one byte further on, but a
// frequency text in place of the band and a comment of 13 bytes at 56.
constexpr FieldLayout<F> k119{{
    {F::call, 1, 12, Take::trimmed},
    {F::zone, 23, 2, Take::trimRight},
    {F::year, 27, 2},
    {F::month, 29, 2},
    {F::day, 31, 2},
    {F::hour, 33, 2},
    {F::minute, 35, 2},
    {F::band, 1, 0},
    {F::frequency, 37, 4, Take::trimmed, kFrequency},
    {F::mode, 43, 4, Take::trimRight, kMode},
    {F::reportReceived, 47, 3, Take::trimRight, kReportReceived},
    {F::reportSent, 50, 3, Take::trimRight, kReportSent},
    {F::qslReceived, 53, 1},
    {F::qslSent, 55, 1},
    {F::comment, 56, 13},
}};

constexpr size_t kLength117 = 117, kLength119 = 119;
static_assert(k117.length() <= kLength117 && k119.length() <= kLength119);

// Fields both layouts read the same way.
void parseCommon(const FieldLayout<F>& layout, const ByteRecord& r, TransferRecord& record) {
  auto text = [&](F name) { return layout.text(r, name); };
  layout.copyInto(r, record);
  record.date() = text(F::month) + "/" + text(F::day) + "/" + text(F::year);
  record.time() = text(F::hour) + ":" + text(F::minute);
  record.qslSent() = qslFromLetter(text(F::qslSent));
  record.qslReceived() = qslFromLetter(text(F::qslReceived));
  record.flags() = cqZoneItem(text(F::zone));
}

void parse117(const ByteRecord& r, TransferRecord& record) {
  parseCommon(k117, r, record);
  record.frequency() = bandFrequencyText(leadingNumber(k117.text(r, F::band)), record.mode());
  record.flags() += k117.text(r, F::comment);
}

void parse119(const ByteRecord& r, TransferRecord& record) {
  parseCommon(k119, r, record);
  record.call() = cutAtSecondSlash(k119.text(r, F::call));
  record.flags() += " " + k119.text(r, F::comment);
}

StreamLayout dxlogLayout(size_t recordLength) {
  StreamLayout layout;
  layout.start = DataStart::afterCarriageReturn(3);
  layout.recordLength = recordLength;
  return layout;
}

}  // namespace

void readDxlog119(ImportContext& context) { importBlockRecords(context, dxlogLayout(kLength119), parse119); }

void readDxlog117(ImportContext& context) { importBlockRecords(context, dxlogLayout(kLength117), parse117); }

}  // namespace ridu2
