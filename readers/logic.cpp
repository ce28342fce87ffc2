// The LOGIC reader (source kinds 47 and 48, reader variants "3" and "4"): the
// program's log table, a header ending in a carriage return, then fixed-length
// text records each beginning with a one-character flag, closed by an
// end-of-file character. Version 3 records are 225 bytes long, version 4
// records 228, with the power elsewhere and the zone cut off the comment.
#include <string>

#include "readers/block_records.h"
#include "readers/date_forms.h"
#include "readers/field_conversions.h"
#include "readers/fields.h"
#include "readers/import_context.h"
#include "readers/table_file.h"
#include "record/transfer_record.h"
#include "suite/numbers.h"
#include "suite/text.h"

namespace ridu2 {

namespace {

// Contact record, text fields, positions from 1.
enum class F {
  flag, call, date, time, reportSent, reportReceived, name, qth, mode, frequency, band, state, qslSent, qslReceived,
  comment, power3, power4, count
};
constexpr FieldLayout<F> kRecord{{
    {F::flag, 1, 1},
    {F::call, 2, 12, Take::trimmed, kCall},
    {F::date, 14, 8},  // YYYYMMDD
    {F::time, 22, 4},  // HHMM
    {F::reportSent, 34, 3, Take::trimmed, kReportSent},
    {F::reportReceived, 37, 3, Take::trimmed, kReportReceived},
    {F::name, 40, 12, Take::trimmed, kName},
    {F::qth, 56, 16, Take::trimmed, kQth},
    {F::mode, 72, 4, Take::trimmed, kMode},
    {F::frequency, 76, 7, Take::trimmed, kFrequency},  // MHz
    {F::band, 83, 5, Take::trimmed},       // metres, used when there is no frequency
    {F::state, 88, 2, Take::trimmed},
    {F::qslSent, 95, 1, Take::trimmed},      // F sent, R requested
    {F::qslReceived, 96, 1, Take::trimmed},  // the same codes
    {F::comment, 97, 80, Take::trimmed, kFlags},
    {F::power3, 202, 4, Take::trimmed},  // version 3
    {F::power4, 205, 4, Take::trimmed},  // version 4
}};
constexpr size_t kLength3 = 225, kLength4 = 228;
static_assert(kRecord.length() <= kLength4);
constexpr size_t kLongestQthWithState = 13;

// F (sent) gives Y, R (requested) gives P, anything else N.
std::string qslCode(const std::string& text) {
  const char c = text.empty() ? ' ' : toUpper(text.substr(0, 1))[0];
  return c == 'F' ? "Y" : c == 'R' ? "P" : "N";
}

void parse(const ByteRecord& r, TransferRecord& record, bool version4) {
  kRecord.copyInto(r, record);
  record.date() = dateFromDigitsYyyymmdd(kRecord.text(r, F::date));
  record.time() = timeFromHhmm(kRecord.text(r, F::time));
  const std::string band = kRecord.text(r, F::band);
  if (record.frequency().empty() && !band.empty())
    record.frequency() = bandFrequencyText(leadingNumber(band), bandConversionMode(record.mode()));

  const std::string state = toUpper(kRecord.text(r, F::state));
  if (record.qth().size() <= kLongestQthWithState && !state.empty())
    record.qth() = record.qth().empty() ? state : record.qth() + ", " + state;

  record.qslSent() = qslCode(kRecord.text(r, F::qslSent));
  record.qslReceived() = qslCode(kRecord.text(r, F::qslReceived));
  if (record.qslReceived() == "P") record.qslReceived() = "N";  // a card requested is not a card received

  const std::string power = kRecord.text(r, version4 ? F::power4 : F::power3);
  record.power() = singleText(toSingle(leadingNumber(power)));

  if (version4) record.flags() = record.flags().substr(0, record.flags().find("CQZ:"));
}

}  // namespace

void readLogic(ImportContext& context) {
  const int version = context.arguments.variant;
  const bool version4 = version == 4;
  importBlockRecords(context, tableFileLayout(version == 3 ? kLength3 : kLength4),
                     [&](const ByteRecord& r, TransferRecord& record) { parse(r, record, version4); });
}

}  // namespace ridu2
