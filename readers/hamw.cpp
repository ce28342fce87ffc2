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
constexpr Field kFields1[] = {
    {"flag", 1, 1},
    {"date", 2, 8},  // YYYYMMDD
    {"time", 10, 4},  // HHMM
    {"call", 15, 10, Take::trimmed},
    {"mode", 43, 4, Take::trimmed},
    {"frequency", 48, 10, Take::trimmed},  // MHz
    {"power", 68, 4, Take::trimmed},
    {"report received", 72, 3, Take::trimmed},
    {"report sent", 75, 3, Take::trimmed},
    {"name", 78, 12, Take::trimmed},
    {"qth", 90, 15, Take::trimmed},
    {"qsl sent", 132, 1, Take::trimmed},
    {"qsl received", 133, 1, Take::trimmed},
    {"comment", 134, 44, Take::cleaned},
};
constexpr FieldTable kRecord1{kFields1};
constexpr size_t kLength1 = 201, kFrequencyWidth1 = 8;

// Version 2 record, text fields, positions from 1.
constexpr Field kFields2[] = {
    {"flag", 1, 1},
    {"date", 2, 19},  // seconds from 1 January 1970 to the day, in decimal
    {"time", 21, 10},  // seconds from midnight, in decimal
    {"call", 31, 10, Take::trimmed},
    {"mode", 62, 5, Take::trimmed},
    {"frequency", 67, 10, Take::trimmed},  // MHz
    {"power", 96, 4, Take::trimmed},
    {"report sent", 100, 3, Take::trimmed},
    {"report received", 103, 3, Take::trimmed},
    {"name", 106, 15, Take::trimmed},
    {"qth", 121, 15, Take::trimmed},
    {"grid", 189, 5, Take::trimmed},  // the number of the /g item
    {"qsl sent", 196, 1, Take::trimmed},
    {"qsl received", 197, 1, Take::trimmed},
    {"award", 198, 5, Take::trimmed},  // the number of the /t item
};
constexpr FieldTable kRecord2{kFields2};
constexpr size_t kLength2 = 311;

void parse1(const ByteRecord& r, TransferRecord& record) {
  record.call() = kRecord1.text(r, "call");
  record.date() = dateFromDigitsYyyymmdd(kRecord1.text(r, "date"));
  record.time() = timeFromHhmm(kRecord1.text(r, "time"));
  record.frequency() = trimRight(cut(kRecord1.text(r, "frequency"), kFrequencyWidth1));
  record.reportSent() = kRecord1.text(r, "report sent");
  record.reportReceived() = kRecord1.text(r, "report received");
  record.name() = kRecord1.text(r, "name");
  record.qth() = kRecord1.text(r, "qth");
  record.qslSent() = toUpper(kRecord1.text(r, "qsl sent"));
  record.qslReceived() = toUpper(kRecord1.text(r, "qsl received"));
  record.mode() = kRecord1.text(r, "mode");
  record.power() = kRecord1.text(r, "power");
  record.flags() = trimLeft(kRecord1.text(r, "comment"));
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
  record.call() = kRecord2.text(r, "call");
  record.date() = secondsTexts(kRecord2.text(r, "date"), bands).date;
  record.time() = secondsTexts(kRecord2.text(r, "time"), bands).time.substr(0, 5);
  record.frequency() = doubleText(leadingNumber(kRecord2.text(r, "frequency")));
  record.reportSent() = kRecord2.text(r, "report sent");
  record.reportReceived() = kRecord2.text(r, "report received");

  // The first name and the blank after it.
  std::string name = kRecord2.text(r, "name");
  if (size_t blank = name.find(' '); blank != std::string::npos) name.resize(blank + 1);
  record.name() = name;
  std::string qth = kRecord2.text(r, "qth");
  if (!qth.empty() && qth.back() == '.') qth.pop_back();
  record.qth() = qth;

  record.qslSent() = toUpper(kRecord2.text(r, "qsl sent"));
  record.qslReceived() = toUpper(kRecord2.text(r, "qsl received"));
  record.mode() = kRecord2.text(r, "mode");
  record.power() = doubleText(leadingNumber(kRecord2.text(r, "power")));
  record.flags() = numberItem("/g", kRecord2.text(r, "grid")) + numberItem("/t", kRecord2.text(r, "award"));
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
