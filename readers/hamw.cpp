// The HAMW reader (source kinds 42 and 43, reader variants "1" and "2"): the
// program's log table, shaped as the LOGIC table (a header ending in a carriage
// return, fixed-length text records each beginning with a flag, an end-of-file
// character). Version 1 records are 201 bytes long; version 2 records are 311
// bytes long and keep the date and the time as counts of seconds.
#include <string>

#include "readers/block_records.h"
#include "readers/date_forms.h"
#include "readers/fields.h"
#include "readers/import_context.h"
#include "readers/table_file.h"
#include "readers/timestamp.h"
#include "record/transfer_record.h"
#include "suite/keys.h"
#include "suite/numbers.h"
#include "suite/text.h"

namespace ridu2 {

namespace {

// Version 1 record, text fields, positions from 1.
enum class F1 {
  flag, date, time, call, mode, frequency, power, reportReceived, reportSent, name, qth, qslSent, qslReceived,
  comment, count
};
constexpr FieldLayout<F1> kRecord1{{
    {F1::flag, 1, 1},
    {F1::date, 2, 8},  // YYYYMMDD
    {F1::time, 10, 4},  // HHMM
    {F1::call, 15, 10, Take::trimmed, kCall},
    {F1::mode, 43, 4, Take::trimmed, kMode},
    {F1::frequency, 48, 10, Take::trimmed},  // MHz
    {F1::power, 68, 4, Take::trimmed, kPower},
    {F1::reportReceived, 72, 3, Take::trimmed, kReportReceived},
    {F1::reportSent, 75, 3, Take::trimmed, kReportSent},
    {F1::name, 78, 12, Take::trimmed, kName},
    {F1::qth, 90, 15, Take::trimmed, kQth},
    {F1::qslSent, 132, 1, Take::trimmed},
    {F1::qslReceived, 133, 1, Take::trimmed},
    {F1::comment, 134, 44, Take::cleaned},
}};
constexpr size_t kLength1 = 201, kFrequencyWidth1 = 8;
static_assert(kRecord1.length() <= kLength1);

// Version 2 record, text fields, positions from 1.
enum class F2 {
  flag, date, time, call, mode, frequency, power, reportSent, reportReceived, name, qth, grid, qslSent, qslReceived,
  award, count
};
constexpr FieldLayout<F2> kRecord2{{
    {F2::flag, 1, 1},
    {F2::date, 2, 19},  // seconds from 1 January 1970 to the day, in decimal
    {F2::time, 21, 10},  // seconds from midnight, in decimal
    {F2::call, 31, 10, Take::trimmed, kCall},
    {F2::mode, 62, 5, Take::trimmed, kMode},
    {F2::frequency, 67, 10, Take::trimmed},  // MHz
    {F2::power, 96, 4, Take::trimmed},
    {F2::reportSent, 100, 3, Take::trimmed, kReportSent},
    {F2::reportReceived, 103, 3, Take::trimmed, kReportReceived},
    {F2::name, 106, 15, Take::trimmed},
    {F2::qth, 121, 15, Take::trimmed},
    {F2::grid, 189, 5, Take::trimmed},  // the number of the /g item
    {F2::qslSent, 196, 1, Take::trimmed},
    {F2::qslReceived, 197, 1, Take::trimmed},
    {F2::award, 198, 5, Take::trimmed},  // the number of the /t item
}};
constexpr size_t kLength2 = 311;
static_assert(kRecord2.length() <= kLength2);

void parse1(const ByteRecord& r, TransferRecord& record) {
  kRecord1.copyInto(r, record);
  record.date() = dateFromDigitsYyyymmdd(kRecord1.text(r, F1::date));
  record.time() = timeFromHhmm(kRecord1.text(r, F1::time));
  record.frequency() = trimRight(cut(kRecord1.text(r, F1::frequency), kFrequencyWidth1));
  record.qslSent() = toUpper(kRecord1.text(r, F1::qslSent));
  record.qslReceived() = toUpper(kRecord1.text(r, F1::qslReceived));
  record.flags() = trimLeft(kRecord1.text(r, F1::comment));
}

// The time-stamp texts of a count of seconds written in decimal.
StampTexts secondsTexts(const std::string& seconds, const BandTables& bands) {
  return timeStampTexts(clampToInt32(roundHalfEven(leadingNumber(seconds))), 0, 0, bands);
}

// "/g" or "/t" and the number, when it is a number other than 0.
std::string numberItem(const char* item, const std::string& number) {
  return !number.empty() && leadingNumber(number) != 0 ? item + number : std::string();
}

void parse2(const ByteRecord& r, TransferRecord& record, const BandTables& bands) {
  kRecord2.copyInto(r, record);
  record.date() = secondsTexts(kRecord2.text(r, F2::date), bands).date;
  record.time() = secondsTexts(kRecord2.text(r, F2::time), bands).time.substr(0, 5);
  record.frequency() = doubleText(leadingNumber(kRecord2.text(r, F2::frequency)));

  // The first name and the blank after it.
  std::string name = kRecord2.text(r, F2::name);
  if (size_t blank = name.find(' '); blank != std::string::npos) name.resize(blank + 1);
  record.name() = name;
  std::string qth = kRecord2.text(r, F2::qth);
  if (!qth.empty() && qth.back() == '.') qth.pop_back();
  record.qth() = qth;

  record.qslSent() = toUpper(kRecord2.text(r, F2::qslSent));
  record.qslReceived() = toUpper(kRecord2.text(r, F2::qslReceived));
  record.power() = doubleText(leadingNumber(kRecord2.text(r, F2::power)));
  record.flags() = numberItem("/g", kRecord2.text(r, F2::grid)) + numberItem("/t", kRecord2.text(r, F2::award));
}

}  // namespace

void readHamw(ImportContext& context) {
  if (context.arguments.variant == 1) {
    importBlockRecords(context, tableFileLayout(kLength1), parse1);
    return;
  }
  const BandTables& bands = context.tables.bands;
  importBlockRecords(context, tableFileLayout(kLength2),
                     [&](const ByteRecord& r, TransferRecord& record) { parse2(r, record, bands); });
}

}  // namespace ridu2
