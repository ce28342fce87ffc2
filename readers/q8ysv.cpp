// The Q8YSV log reader (source kinds 18 and 19): a text header, then contact
// records of 263 bytes (reader variant "1") or 278 bytes (any other variant)
// in one layout, read in 128-byte blocks from block 2 on; the data begin three
// bytes after the header's first CR.
#include <string>

#include "readers/block_records.h"
#include "readers/date_forms.h"
#include "readers/fields.h"
#include "readers/import_context.h"
#include "record/transfer_record.h"
#include "suite/text.h"

namespace ridu2 {

namespace {

constexpr size_t kLengthVersion1 = 263, kLengthVersion2 = 278;
constexpr size_t kQthWidth = 20;

// +--------+----+------+---+-------+----+------+------+-----+---+---+---+---+-------+-+-+
// |YYYYMMDD|HHMM| call |   | freq  |mode| name | city |state|   |snt|rcv|   |comment|S|R|
// +--------+----+------+---+-------+----+------+------+-----+---+---+---+---+-------+-+-+
//  1        9    13         28      35   39     51     65        93  96      102     261
enum class F {
  date, time, call, frequency, mode, name, city, state, reportSent, reportReceived, comment, qslSent, qslReceived,
  count
};
constexpr FieldLayout<F> kLayout{{
    {F::date, 1, 8},
    {F::time, 9, 4},
    {F::call, 13, 12, Take::cleaned, kCall},
    {F::frequency, 28, 7, Take::trimmed, kFrequency},
    {F::mode, 35, 4, Take::trimmed, kMode},
    {F::name, 39, 12, Take::trimmed, kName},
    {F::city, 51, 14, Take::trimmed},
    {F::state, 65, 8, Take::trimmed},
    {F::reportSent, 93, 3, Take::trimmed, kReportSent},
    {F::reportReceived, 96, 3, Take::trimmed, kReportReceived},
    {F::comment, 102, 159, Take::trimmed, kFlags},
    {F::qslSent, 261, 1, Take::trimRight, kQslSent},
    {F::qslReceived, 262, 1, Take::trimRight, kQslReceived},
}};
static_assert(kLayout.length() <= kLengthVersion1);

void parse(const ByteRecord& r, TransferRecord& record) {
  auto text = [&](F name) { return kLayout.text(r, name); };
  kLayout.copyInto(r, record);
  record.date() = dateFromDigitsYyyymmdd(text(F::date));
  record.time() = timeFromHhmm(text(F::time));
  // A state without a city is dropped.
  std::string qth = text(F::city);
  const std::string state = text(F::state);
  if (!qth.empty() && !state.empty()) qth += ", " + state;
  record.qth() = fitWidth(qth, kQthWidth);
}

}  // namespace

void readQ8ysv(ImportContext& context) {
  StreamLayout layout;
  layout.start = DataStart::afterCarriageReturn(3);
  layout.recordLength = context.arguments.variant == 1 ? kLengthVersion1 : kLengthVersion2;
  importBlockRecords(context, layout, parse);
}

}  // namespace ridu2
