// The HYPER reader (source kinds 44 and 45): records of 211 bytes (version 1)
// or 256 bytes (version 2); record 1 holds the number of contacts, records 2
// to n + 1 one contact each in fixed-width text fields.
#include <string>

#include "readers/date_forms.h"
#include "readers/fields.h"
#include "readers/import_context.h"
#include "readers/random_records.h"
#include "record/transfer_record.h"
#include "suite/bytes.h"
#include "suite/text.h"

namespace ridu2 {

namespace {

// Header, record 1: bytes 1-2 the number of contacts (16 bits).
// Contact record (one-byte fields between those shown are not used):
// +-----+------+-+----+-+-----------+-+---+-+---+-+---+-+------+-+---+-+----+-+------+-+-----+-+-------+ ... +-+-+-+
// |     |YYMMDD| |HHMM| |call       | |snt| |rcv| |   | |freq  | |mod| |powr| |name  | |QTH  | |comment|     |S| |R|
// +-----+------+-+----+-+-----------+-+---+-+---+-+---+-+------+-+---+-+----+-+------+-+-----+-+-------+ ... +-+-+-+
//  1     6        13     18          30    34    38    42       49    53     58       79      110             203 205
enum class F {
  date, time, call, reportSent, reportReceived, frequency, mode, power, name, qth, comment, qslSent, qslReceived, count
};
constexpr FieldLayout<F> kContact{{
    {F::date, 6, 6, Take::cleaned},
    {F::time, 13, 4, Take::cleaned},
    {F::call, 18, 11, Take::cleaned, kCall},
    {F::reportSent, 30, 3, Take::cleaned, kReportSent},
    {F::reportReceived, 34, 3, Take::cleaned, kReportReceived},
    {F::frequency, 42, 6, Take::cleaned, kFrequency},
    {F::mode, 49, 3, Take::cleaned, kMode},
    {F::power, 53, 4, Take::cleaned, kPower},
    {F::name, 58, 20, Take::cleaned, kName},
    {F::qth, 79, 30, Take::cleaned, kQth},
    {F::comment, 110, 30, Take::cleaned, kFlags},
    {F::qslSent, 203, 1, Take::cleaned},
    {F::qslReceived, 205, 1, Take::cleaned},
}};

constexpr int kVersion1 = 1;
constexpr size_t kLength1 = 211, kLength2 = 256;
static_assert(kContact.length() <= kLength1);
constexpr size_t kCountPosition = 1;
constexpr int32_t kCountWhenNone = 32000;  // a count below 1
constexpr int64_t kFirstContactRecord = 2;

RecordHolds parseContact(const ByteRecord& r, TransferRecord& record) {
  kContact.copyInto(r, record);
  record.date() = dateFromDigitsYymmdd(kContact.text(r, F::date));
  record.time() = timeFromHhmm(kContact.text(r, F::time));
  record.qslSent() = toUpper(kContact.text(r, F::qslSent));
  record.qslReceived() = toUpper(kContact.text(r, F::qslReceived));
  return RecordHolds::contact;
}

}  // namespace

void readHyper(ImportContext& context) {
  RandomRecords records(context.sourceFile, context.arguments.layout == kVersion1 ? kLength1 : kLength2);
  std::string header;
  records.readPresent(1, header);
  int32_t count = ByteRecord(header).le16(kCountPosition);
  if (count < 1) count = kCountWhenNone;
  importRandomRecords(context, records, parseContact, kFirstContactRecord, int64_t{count} + 1);
}

}  // namespace ridu2
