// The Q2RWT reader (source kind 40): the program's log table, shaped as the
// LOGIC table (a header ending in a carriage return, fixed-length text records
// each beginning with a flag, an end-of-file character), with 52-byte records
// that give the band in metres instead of a frequency.
#include <string>

#include "readers/block_records.h"
#include "readers/date_forms.h"
#include "readers/field_conversions.h"
#include "readers/fields.h"
#include "readers/import_context.h"
#include "readers/table_file.h"
#include "record/transfer_record.h"
#include "suite/numbers.h"

namespace ridu2 {

namespace {

// Contact record, text fields, positions from 1.
constexpr Field kFields[] = {
    {"flag", 1, 1},
    {"date", 2, 8},  // YY?MM?DD
    {"time", 10, 4},  // HHMM
    {"band", 14, 3, Take::trimmed},  // metres
    {"call", 17, 10, Take::trimmed},
    {"report received", 27, 3, Take::trimmed},
    {"report sent", 30, 3, Take::trimmed},
    {"mode", 33, 4, Take::trimmed},
    {"power", 37, 4, Take::trimmed},
    {"qsl sent", 41, 1, Take::trimmed},      // "-" not sent
    {"qsl received", 42, 1, Take::trimmed},  // "-" not received
    {"name", 43, 10, Take::trimmed},
};
constexpr FieldTable kRecord{kFields};
constexpr size_t kLength = 52;

// "-" gives N, anything else (a blank too) Y.
std::string qslCode(const std::string& text) { return !text.empty() && text[0] == '-' ? "N" : "Y"; }

void parse(const ByteRecord& r, TransferRecord& record) {
  record.call() = kRecord.text(r, "call");
  record.date() = dateFromSeparatedYyMmDd(kRecord.text(r, "date"));
  record.time() = timeFromHhmm(kRecord.text(r, "time"));
  record.mode() = kRecord.text(r, "mode");
  const std::string band = kRecord.text(r, "band");
  if (!band.empty())
    record.frequency() = bandFrequencyText(leadingNumber(band), bandConversionMode(record.mode()));
  record.reportSent() = kRecord.text(r, "report sent");
  record.reportReceived() = kRecord.text(r, "report received");
  record.name() = kRecord.text(r, "name");
  record.power() = kRecord.text(r, "power");
  record.qslSent() = qslCode(kRecord.text(r, "qsl sent"));
  record.qslReceived() = qslCode(kRecord.text(r, "qsl received"));
}

}  // namespace

void readQ2rwt(ImportContext& context) { importBlockRecords(context, tableFileLayout(kLength), parse); }

}  // namespace ridu2
