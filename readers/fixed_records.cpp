// The fixed-record readers (source kinds 12, 17, 33 and 41): files of records
// of 107, 57, 83 or 128 bytes read by record number, one contact per record.
// They differ in which records they skip, where the data end, and how the
// fields become transfer-record slots.
#include <limits>
#include <string>
#include <string_view>

#include "readers/date_forms.h"
#include "readers/field_conversions.h"
#include "readers/fields.h"
#include "readers/import_context.h"
#include "readers/random_records.h"
#include "readers/record_loop.h"
#include "record/normaliser.h"
#include "record/transfer_record.h"
#include "suite/keys.h"
#include "suite/numbers.h"
#include "suite/text.h"

namespace ridu2 {

namespace {

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::string yesNo(bool yes) { return yes ? "Yes" : "No"; }

// --- kind 12: 107-byte records, ended by a record of zero bytes ---
// +----+--------+--------+---+-----+-----+-----+-----+------+-----+---------+--+
// |call|date    |freq    |mod|sent |rcvd |HH:MM|     |name  |QTH  |comment  |QS|
// +----+--------+--------+---+-----+-----+-----+-----+------+-----+---------+--+
//  1    7        15       23  26    31    36    41    46     56    76        106
enum class F107 { call, date, frequency, mode, reportSent, reportReceived, time, name, qth, comment, qsl, count };
constexpr FieldLayout<F107> k107{{
    {F107::call, 1, 6, Take::trimRight},
    {F107::date, 7, 8, Take::trimRight},
    {F107::frequency, 15, 8, Take::trimRight},
    {F107::mode, 23, 3, Take::trimRight, kMode},
    {F107::reportSent, 26, 5, Take::trimRight, kReportSent},
    {F107::reportReceived, 31, 5, Take::trimRight, kReportReceived},
    {F107::time, 36, 5, Take::trimRight, kTime},
    {F107::name, 46, 10, Take::trimRight, kName},
    {F107::qth, 56, 20, Take::trimRight, kQth},
    {F107::comment, 76, 30, Take::trimRight},
    {F107::qsl, 106, 2, Take::trimRight},
}};
constexpr size_t kLength107 = 107;
static_assert(k107.length() <= kLength107);
constexpr size_t kFrequencyCharacters107 = 4, kCommentCharacters107 = 20;

// Month, day and year with any separators: characters 3 and 6 become "/"; a
// date still holding a blank or "-", or too short to have both, is empty.
std::string date107(std::string date) {
  if (date.size() < 6) return {};
  date[2] = '/';
  date[5] = '/';
  return contains(date, " ") || contains(date, "-") ? std::string() : date;
}

RecordHolds parse107(const ByteRecord& r, TransferRecord& record) {
  if (r.bytes().find_first_not_of('\0') == std::string_view::npos) return RecordHolds::end;
  auto text = [&](F107 name) { return k107.text(r, name); };
  k107.copyInto(r, record);
  std::string call = CleanField(text(F107::call));
  if (!call.empty() && call.back() == '/') call.pop_back();
  record.call() = call;
  record.date() = date107(text(F107::date));
  record.frequency() = cut(text(F107::frequency), kFrequencyCharacters107);
  record.flags() = cut(text(F107::comment), kCommentCharacters107);
  std::string qsl = toUpper(text(F107::qsl));
  record.qslSent() = yesNo(contains(qsl, "S"));
  record.qslReceived() = yesNo(contains(qsl, "R"));
  return RecordHolds::contact;
}

// --- kind 17: 57-byte records, ended by "/EOF" in the time field ---
// +--------+----+-----------+----------+------------------------+
// |time    |MHz |call       |MM DD YYYY|name                    |
// +--------+----+-----------+----------+------------------------+
//  1        9    13          24         34
enum class F57 { time, frequency, call, date, name, count };
constexpr FieldLayout<F57> k57{{
    {F57::time, 1, 8},
    {F57::frequency, 9, 4, Take::trimmed, kFrequency},
    {F57::call, 13, 11},
    {F57::date, 24, 10},
    {F57::name, 34, 24, Take::trimLeft},
}};
constexpr size_t kLength57 = 57;
static_assert(k57.length() <= kLength57);
constexpr size_t kTimeCharacters57 = 5, kCallCharacters57 = 12, kNameCharacters57 = 12;

RecordHolds parse57(const ByteRecord& r, TransferRecord& record) {
  auto text = [&](F57 name) { return k57.text(r, name); };
  std::string time = text(F57::time);
  if (contains(time, "/EOF")) return RecordHolds::end;
  k57.copyInto(r, record);
  record.time() = cut(time, kTimeCharacters57);
  record.mode() = frequencyToMode(toSingle(leadingNumber(record.frequency())));
  record.call() = cut(CleanField(text(F57::call)), kCallCharacters57);
  record.date() = dateFromSeparatedMmDdYyyy(text(F57::date));
  record.name() = cut(text(F57::name), kNameCharacters57);
  reportFormStep(record);
  return RecordHolds::contact;
}

// --- kind 33: 83-byte records, the lines of a printed log ---
// +------------------+------------+---------+----+-------+-----+------+------+---+
// |                  |call        |DD-Mon-YY|HHMM|band   |mode |rcvd  |exch  |   |
// +------------------+------------+---------+----+-------+-----+------+------+---+
//  1                  19           31        40   44      51    56     62     68
enum class F83 { call, date, time, band, mode, reportReceived, exchange, count };
constexpr FieldLayout<F83> k83{{
    {F83::call, 19, 12},
    {F83::date, 31, 9, Take::trimLeft},
    {F83::time, 40, 4},
    {F83::band, 44, 7, Take::trimLeft},
    {F83::mode, 51, 5, Take::trimRight},
    {F83::reportReceived, 56, 6, Take::trimRight},
    {F83::exchange, 62, 6, Take::trimRight},
}};
constexpr size_t kLength83 = 83;
static_assert(k83.length() <= kLength83);
constexpr size_t kDateWidth83 = 9, kBandCharacters83 = 3;

// DD-Mon-YY (or with a four-digit year) as MM/DD/YY; a month name not in the
// table gives month 00, and every blank becomes "0". The field comes without
// its leading blanks, so a day of one digit (" 5-Jun-94") gets its "0" back
// before the parts are taken by position.
std::string date83(const StartupTables& tables, const std::string& field) {
  std::string d = field.size() > 1 && field[1] == '-' ? "0" + field : field;
  d = fitWidth(d, kDateWidth83);
  const int number = monthOfName(tables, mid(d, 4, 3));
  return blanksToZeros(zeroPadded(number, 2) + "/" + mid(d, 1, 2) + "/" + d.substr(d.size() - 2));
}

RecordHolds parse83(const StartupTables& tables, const ByteRecord& r, TransferRecord& record) {
  auto text = [&](F83 name) { return k83.text(r, name); };
  std::string call = text(F83::call);
  if (call.starts_with("TIME-") || r.byte(k83.position(F83::call)) < ' ') return RecordHolds::nothing;
  record.call() = CleanField(call);
  record.date() = date83(tables, text(F83::date));
  record.time() = timeFromHhmm(text(F83::time));
  std::string mode = text(F83::mode);
  record.mode() = mode == "VOICE" ? "SSB" : mode;
  std::string band = text(F83::band);
  if (contains(band, "Mtr"))
    record.frequency() = bandFrequencyText(leadingNumber(cut(band, kBandCharacters83)), record.mode());
  record.reportReceived() = text(F83::reportReceived) + " " + text(F83::exchange);
  reportFormStep(record);
  return RecordHolds::contact;
}

// --- kind 41: 128-byte records after a header record ---
// +------------+------------+--------+----+--------+----+---+---+-----+------------------+-+---+
// |call        |name        |freq    |mode|date    |HHMM|rcv|snt|     |QTH               |Q|   |
// +------------+------------+--------+----+--------+----+---+---+-----+------------------+-+---+
//  1            13           25       33   37       45   49  52  55    79                 97
enum class F128 { call, name, frequency, mode, date, time, reportReceived, reportSent, qth, qsl, count };
constexpr FieldLayout<F128> k128{{
    {F128::call, 1, 12, Take::trimmed, kCall},
    {F128::name, 13, 12, Take::trimmed, kName},
    {F128::frequency, 25, 8, Take::trimmed, kFrequency},
    {F128::mode, 33, 4, Take::trimmed, kMode},
    {F128::date, 37, 8, Take::trimmed},
    {F128::time, 45, 4, Take::trimmed},
    {F128::reportReceived, 49, 3, Take::trimmed, kReportReceived},
    {F128::reportSent, 52, 3, Take::trimmed, kReportSent},
    {F128::qth, 79, 18, Take::trimmed, kQth},
    {F128::qsl, 97, 1, Take::trimmed},
}};
constexpr size_t kLength128 = 128;
static_assert(k128.length() <= kLength128);
constexpr int64_t kFirstContact128 = 2;  // record 1 is the header

// Characters 3 and 6 become "/" where they are a blank or "-"; then every
// blank becomes "0".
std::string date128(std::string date) {
  for (size_t i : {2u, 5u})
    if (i < date.size() && (date[i] == ' ' || date[i] == '-')) date[i] = '/';
  return blanksToZeros(date);
}

// HHMM written as a number (930 is 09:30); blanks become "0".
std::string time128(const std::string& time) { return blanksToZeros(timeFromUnpaddedHhmm(time)); }

RecordHolds parse128(const ByteRecord& r, TransferRecord& record) {
  auto text = [&](F128 name) { return k128.text(r, name); };
  k128.copyInto(r, record);
  record.date() = date128(text(F128::date));
  record.time() = time128(text(F128::time));
  switch (toUpper(text(F128::qsl))[0]) {
    case 'S':
      record.qslSent() = "Yes";
      record.qslReceived() = "No";
      break;
    case 'N': record.qslSent() = record.qslReceived() = "No"; break;
    case 'Y': record.qslSent() = record.qslReceived() = "Yes"; break;
    default: break;
  }
  return RecordHolds::contact;
}

// The loop of the four kinds: the Escape check before every record is read, a
// skipped one too, so that a long run of skipped records can be stopped and a
// key waiting before the first record stores nothing.
void importFixedRecords(ImportContext& context, size_t length, const RandomRecordParse& parse, int64_t first = 1) {
  importRandomRecords(context, RandomRecords(context.sourceFile, length), parse, first,
                      std::numeric_limits<int64_t>::max(), RecordLoop::Escape::perBlock);
}

}  // namespace

void readFixed107(ImportContext& context) { importFixedRecords(context, kLength107, parse107); }

void readFixed57(ImportContext& context) { importFixedRecords(context, kLength57, parse57); }

void readFixed83(ImportContext& context) {
  const StartupTables& tables = context.tables;
  importFixedRecords(context, kLength83,
                     [&](const ByteRecord& r, TransferRecord& record) { return parse83(tables, r, record); });
}

void readFixed128(ImportContext& context) { importFixedRecords(context, kLength128, parse128, kFirstContact128); }

}  // namespace ridu2
