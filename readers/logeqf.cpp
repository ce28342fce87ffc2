// The LOGEQF reader (source kind 46): 166-byte records, one contact each, in
// 16 fields laid back to back with the widths of column list C; date and time
// are one 8-byte real, a date-and-time serial taken apart by the suite.
#include <string>

#include "readers/date_forms.h"
#include "readers/fields.h"
#include "readers/import_context.h"
#include "readers/random_records.h"
#include "record/transfer_record.h"
#include "suite/keys.h"
#include "suite/numbers.h"
#include "suite/text.h"

namespace ridu2 {

namespace {

// +----+----+---+--+--+----+----+------+--+----+----+----+-+-------+--+--+
// |call|name|QTH|st|  |sent|rcvd|serial|  |freq|mode|powr|Q|comment|  |  |
// +----+----+---+--+--+----+----+------+--+----+----+----+-+-------+--+--+
//  (not to scale) fields 1 to 16 at the widths of column list C (12, 10, 15, 3, 20, 10, 10, 8, 8, 9, 4, 4, 1, 36, 12, 4);
//  field 8 is an IEEE double (little-endian), every other field text
enum LogeqfField : size_t {
  kCallField = 1,
  kNameField = 2,
  kQthField = 3,
  kStateField = 4,
  kSentField = 6,
  kReceivedField = 7,
  kSerialField = 8,
  kFrequencyField = 10,
  kModeField = 11,
  kPowerField = 12,
  kQslField = 13,
  kCommentField = 14,
};

constexpr size_t kRecordLength = 166;

// `n` as two digits, the last two of its decimal text (1995 is 95).
std::string two(int32_t n) { return rightAlignedDigits(std::to_string(n), 2); }

RecordHolds parseContact(const LaidFields& fields, const ByteRecord& r, TransferRecord& record) {
  auto text = [&](size_t k) { return trim(fields.text(r, k)); };
  record.call() = text(kCallField);
  // A serial that is no date (not a finite number, or outside the calendar)
  // leaves date and time empty rather than storing 00/00/00 00:00.
  double serial = r.dbl(fields.position(kSerialField));
  if (SerialMonth(serial) != 0) {
    record.date() = two(SerialMonth(serial)) + "/" + two(SerialDay(serial)) + "/" + two(SerialYear(serial));
    record.time() = two(SerialHour(serial)) + ":" + two(SerialMinute(serial));
  }
  record.frequency() = text(kFrequencyField);
  record.reportSent() = text(kSentField);
  record.reportReceived() = text(kReceivedField);
  record.name() = text(kNameField);
  std::string qth = text(kQthField), state = text(kStateField);
  record.qth() = state.empty() ? qth : qth.empty() ? state : qth + ", " + state;
  std::string qsl = toUpper(text(kQslField));
  record.qslSent() = qsl == "S" || qsl == "X" ? "Yes" : "No";
  record.qslReceived() = qsl == "R" || qsl == "X" ? "Yes" : "No";
  record.mode() = text(kModeField);
  record.power() = text(kPowerField);
  record.flags() = text(kCommentField);
  return RecordHolds::contact;
}

}  // namespace

void readLogeqf(ImportContext& context) {
  const LaidFields fields(context.arguments.table);
  importRandomRecords(context, RandomRecords(context.sourceFile, kRecordLength),
                      [&](const ByteRecord& r, TransferRecord& record) { return parseContact(fields, r, record); });
}

}  // namespace ridu2
