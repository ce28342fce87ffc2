// The Q2RWT reader (source kind 40): the program's log table, shaped as the
// LOGIC table (a header ending in a carriage return, fixed-length text records
// each beginning with a flag, an end-of-file character), with 52-byte records
// that give the band in metres instead of a frequency.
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

// Contact record, text fields, positions from 1.
enum class F {
  flag, date, time, band, call, reportReceived, reportSent, mode, power, qslSent, qslReceived, name, count
};
constexpr FieldLayout<F> kRecord{{
    {F::flag, 1, 1},
    {F::date, 2, 8},  // YY?MM?DD
    {F::time, 10, 4},  // HHMM
    {F::band, 14, 3, Take::trimmed},  // metres
    {F::call, 17, 10, Take::trimmed, kCall},
    {F::reportReceived, 27, 3, Take::trimmed, kReportReceived},
    {F::reportSent, 30, 3, Take::trimmed, kReportSent},
    {F::mode, 33, 4, Take::trimmed, kMode},
    {F::power, 37, 4, Take::trimmed, kPower},
    {F::qslSent, 41, 1, Take::trimmed},      // "-" not sent
    {F::qslReceived, 42, 1, Take::trimmed},  // "-" not received
    {F::name, 43, 10, Take::trimmed, kName},
}};
constexpr size_t kLength = 52;
static_assert(kRecord.length() <= kLength);

// "-" gives N, anything else (a blank too) Y.
std::string qslCode(const std::string& text) { return !text.empty() && text[0] == '-' ? "N" : "Y"; }

void parse(const ByteRecord& r, TransferRecord& record) {
  kRecord.copyInto(r, record);
  record.date() = dateFromSeparatedYyMmDd(kRecord.text(r, F::date));
  record.time() = timeFromHhmm(kRecord.text(r, F::time));
  const std::string band = kRecord.text(r, F::band);
  if (!band.empty())
    record.frequency() = bandFrequencyText(leadingNumber(band), bandConversionMode(record.mode()));
  record.qslSent() = qslCode(kRecord.text(r, F::qslSent));
  record.qslReceived() = qslCode(kRecord.text(r, F::qslReceived));
}

}  // namespace

void readQ2rwt(ImportContext& context) { importBlockRecords(context, tableFileLayout(kLength), parse); }

}  // namespace ridu2
