// The Q6JM reader (source kind 32): the program's log table, a header of fixed
// size, then 255-byte text records from byte 126 of block 2 (byte 254 of the
// file) on, closed by an end-of-file character; read as a block stream.
#include <string>

#include "readers/block_records.h"
#include "readers/date_forms.h"
#include "readers/fields.h"
#include "readers/import_context.h"
#include "record/transfer_record.h"
#include "suite/numbers.h"
#include "suite/text.h"

namespace ridu2 {

namespace {

// Contact record, text fields, positions from 1.
enum class F {
  qslSent, qslReceived, date, reportSent, reportReceived, mode, power, time, call, frequency, comment, award, name,
  qth, state, count
};
constexpr FieldLayout<F> kRecord{{
    {F::qslSent, 1, 1, kQslSent},
    {F::qslReceived, 2, 1, kQslReceived},
    {F::date, 3, 8},  // MM?DD?YY
    {F::reportSent, 11, 3, Take::trimmed, kReportSent},
    {F::reportReceived, 14, 3, Take::trimmed, kReportReceived},
    {F::mode, 17, 3, Take::trimmed, kMode},
    {F::power, 20, 4, Take::trimmed, kPower},
    {F::time, 24, 4, Take::trimmed},  // HHMM
    {F::call, 29, 14, Take::cleaned, kCall},
    {F::frequency, 47, 9, Take::trimmed, kFrequency},  // MHz
    {F::comment, 56, 45, Take::trimmed, kFlags},
    {F::award, 114, 6, Take::trimmed},  // the number of the /t item
    {F::name, 134, 30, Take::trimmed},
    {F::qth, 164, 30, Take::trimmed},
    {F::state, 194, 2, Take::trimmed},
}};
constexpr size_t kLength = 255;
static_assert(kRecord.length() <= kLength);
constexpr uint64_t kDataStart = 128 + 125;  // byte 126 of block 2
constexpr size_t kNameWidth = 12, kQthWidth = 20;

void parse(const ByteRecord& r, TransferRecord& record) {
  kRecord.copyInto(r, record);
  const std::string date = kRecord.text(r, F::date);
  record.date() = mid(date, 1, 2) + "/" + mid(date, 4, 2) + "/" + mid(date, 7, 2);
  record.time() = timeFromUnpaddedHhmm(kRecord.text(r, F::time));

  // The first name only.
  const std::string name = kRecord.text(r, F::name);
  record.name() = trimRight(cut(name.substr(0, name.find(' ')), kNameWidth));
  std::string qth = kRecord.text(r, F::qth);
  if (!qth.empty()) qth += " ";
  record.qth() = fitWidth(qth + kRecord.text(r, F::state), kQthWidth);

  const std::string award = kRecord.text(r, F::award);
  if (leadingNumber(award) > 0) record.flags() = "/t" + award + " " + record.flags();
}

}  // namespace

void readQ6jm(ImportContext& context) {
  StreamLayout layout;
  layout.start = DataStart::atByte(kDataStart);
  layout.recordLength = kLength;
  importBlockRecords(context, layout, parse);
}

}  // namespace ridu2
