// The reader of the later Q1XF contest-log data file (source kind 30):
// 34-byte records, records 1-8 a header holding the contest date, then one
// contact per record with the day of the month, a band code, the time, the
// callsign and the exchange. The mode is the operator's override for `mode`.
#include <string>

#include "readers/date_forms.h"
#include "readers/field_conversions.h"
#include "readers/fields.h"
#include "readers/import_context.h"
#include "readers/random_records.h"
#include "record/transfer_record.h"
#include "suite/numbers.h"
#include "suite/suite.h"
#include "suite/text.h"
#include "suite/text_settings.h"

namespace ridu2 {

namespace {

// Header, record 1, bytes 13-21: the contest date, such as 04JUL1995.
// Contact record:
// +--+-+----+---------------+--------+----+
// |dd|b|HHMM|call           |exchange|loc |
// +--+-+----+---------------+--------+----+
//  1  3 4    8               23       31
enum class F { day, band, time, call, exchange, location, count };
constexpr FieldLayout<F> kContact{{
    {F::day, 1, 2, Take::trimmed},
    {F::band, 3, 1, Take::trimmed},
    {F::time, 4, 4, Take::trimmed},
    {F::call, 8, 15, Take::trimmed, kCall},
    {F::exchange, 23, 8, Take::trimmed, kReportReceived},
    {F::location, 31, 4, Take::trimmed, kQth},
}};

constexpr size_t kRecordLength = 34;
static_assert(kContact.length() <= kRecordLength);
constexpr size_t kHeaderDatePosition = 13, kHeaderDateWidth = 9;
constexpr int64_t kFirstContactRecord = 9;

struct ContestDate {
  std::string month, year;
};

// Month name in capitals in characters 3-5, year in 8-9; a month name not
// recognised is December.
ContestDate contestDate(const StartupTables& tables, const std::string& date) {
  const int month = monthOfName(tables, mid(date, 3, 3), MonthName::inCapitals);
  return {zeroPadded(month == 0 ? 12 : month, 2), mid(date, 8, 2)};
}

// Band codes 1-5 in metres; any other code is 160 metres.
float bandMetres(const std::string& code) {
  switch (clampToInt32(roundHalfEven(leadingNumber(code)))) {
    case 1: return 80;
    case 2: return 40;
    case 3: return 20;
    case 4: return 15;
    case 5: return 10;
    default: return 160;
  }
}

RecordHolds parseContact(const Suite& suite, const ContestDate& date, const ByteRecord& r, TransferRecord& record) {
  auto text = [&](F name) { return kContact.text(r, name); };
  kContact.copyInto(r, record);
  record.date() = date.month + "/" + rightAlignedDigits(text(F::day), 2) + "/" + date.year;
  record.time() = timeFromUnpaddedHhmm(text(F::time));
  record.mode() = suite.settings.text[setting::kModeOverride];
  record.frequency() = bandFrequencyText(bandMetres(text(F::band)), record.mode());
  return RecordHolds::contact;
}

}  // namespace

void readQ1xfSecond(ImportContext& context) {
  RandomRecords records(context.sourceFile, kRecordLength);
  std::string header;
  records.readPresent(1, header);
  const ContestDate date =
      contestDate(context.tables, ByteRecord(header).text(kHeaderDatePosition, kHeaderDateWidth));
  const Suite& suite = context.suite;
  importRandomRecords(
      context, records,
      [&](const ByteRecord& r, TransferRecord& record) { return parseContact(suite, date, r, record); },
      kFirstContactRecord);
}

}  // namespace ridu2
