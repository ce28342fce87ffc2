// The TOPLOG reader (source kind 49): the program's log table, a header, then
// 139-byte text records each beginning with a one-character flag, closed by an
// end-of-file character. The records begin at the blank of the first carriage
// return, zero byte, blank from block 2 on (also one split over two blocks).
#include <string>

#include "readers/block_records.h"
#include "readers/date_forms.h"
#include "readers/fields.h"
#include "readers/import_context.h"
#include "record/transfer_record.h"
#include "suite/text.h"

namespace ridu2 {

namespace {

// Contact record, text fields, positions from 1.
enum class F {
  flag, date, time, frequency, mode, call, reportSent, reportReceived, qslSent, qslReceived, name, qth,
  cqZone, ituZone, lItem, count
};
constexpr size_t kLength = 139;
constexpr FieldLayout<F> kRecord{{
    {F::flag, 1, 1},
    {F::date, 2, 8},  // YY?MM?DD
    {F::time, 10, 4},  // HHMM
    {F::frequency, 14, 3, Take::trimmed, kFrequency},  // band or frequency
    {F::mode, 17, 3, Take::trimmed, kMode},
    {F::call, 20, 13, Take::trimmed, kCall},
    {F::reportSent, 33, 3, Take::trimmed, kReportSent},
    {F::reportReceived, 36, 3, Take::trimmed, kReportReceived},
    {F::qslSent, 39, 1, Take::trimmed},
    {F::qslReceived, 40, 1, Take::trimmed},
    {F::name, 41, 12, Take::trimmed, kName},
    {F::qth, 60, 19, Take::trimmed, kQth},
    {F::cqZone, 110, 2, Take::trimmed},   // the /q item
    {F::ituZone, 112, 2, Take::trimmed},  // the /i item
    {F::lItem, 120, 2, Take::trimmed},    // the /l item
}};
static_assert(kRecord.length() <= kLength);

// The award items in `flags`, in this order, each from its field.
struct Item {
  const char* letter;
  F field;
};
constexpr Item kItems[] = {{"/q", F::cqZone}, {"/i", F::ituZone}, {"/l", F::lItem}};

// The blank of the mark is the first record's flag.
const std::string kStartMark("\r\0 ", 3);
constexpr size_t kBlankOfMark = 2;

void parse(const ByteRecord& r, TransferRecord& record) {
  kRecord.copyInto(r, record);
  record.date() = dateFromSeparatedYyMmDd(kRecord.text(r, F::date));
  record.time() = timeFromHhmm(kRecord.text(r, F::time));
  record.qslSent() = toUpper(kRecord.text(r, F::qslSent));
  record.qslReceived() = toUpper(kRecord.text(r, F::qslReceived));
  for (const Item& item : kItems) {
    const std::string value = kRecord.text(r, item.field);
    if (!value.empty()) record.flags() += item.letter + value;
  }
}

}  // namespace

void readToplog(ImportContext& context) {
  StreamLayout layout;
  layout.start = DataStart::afterSpanningMark(kStartMark, kBlankOfMark);
  layout.recordLength = kLength;
  importBlockRecords(context, layout, parse);
}

}  // namespace ridu2
