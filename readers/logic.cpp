// The LOGIC reader (source kinds 47 and 48, reader variants "3" and "4"): the
// program's log table, a header ending in a carriage return, then fixed-length
// text records each beginning with a one-character flag, closed by an
// end-of-file character. Version 3 records are 225 bytes long, version 4
// records 228, with the power elsewhere and the zone cut off the comment.
#include <string>

#include "readers/block_records.h"
#include "readers/date_forms.h"
#include "readers/field_conversions.h"
#include "readers/fields.h"
#include "readers/import_context.h"
#include "readers/table_file.h"
#include "record/transfer_record.h"
#include "suite/numbers.h"
#include "suite/text.h"

namespace ridu2 {

namespace {

// Contact record, text fields, positions from 1.
constexpr Field kFields[] = {
    {"flag", 1, 1},
    {"call", 2, 12, Take::trimmed},
    {"date", 14, 8},  // YYYYMMDD
    {"time", 22, 4},  // HHMM
    {"report sent", 34, 3, Take::trimmed},
    {"report received", 37, 3, Take::trimmed},
    {"name", 40, 12, Take::trimmed},
    {"qth", 56, 16, Take::trimmed},
    {"mode", 72, 4, Take::trimmed},
    {"frequency", 76, 7, Take::trimmed},  // MHz
    {"band", 83, 5, Take::trimmed},       // metres, used when there is no frequency
    {"state", 88, 2, Take::trimmed},
    {"qsl sent", 95, 1, Take::trimmed},      // F sent, R requested
    {"qsl received", 96, 1, Take::trimmed},  // the same codes
    {"comment", 97, 80, Take::trimmed},
    {"power 3", 202, 4, Take::trimmed},  // version 3
    {"power 4", 205, 4, Take::trimmed},  // version 4
};
constexpr FieldTable kRecord{kFields};
constexpr size_t kLength3 = 225, kLength4 = 228;
constexpr size_t kLongestQthWithState = 13;

// F (sent) gives Y, R (requested) gives P, anything else N.
std::string qslCode(const std::string& text) {
  const char c = text.empty() ? ' ' : toUpper(text.substr(0, 1))[0];
  return c == 'F' ? "Y" : c == 'R' ? "P" : "N";
}

void parse(const ByteRecord& r, TransferRecord& record, bool version4) {
  record.call() = kRecord.text(r, "call");
  record.date() = dateFromDigitsYyyymmdd(kRecord.text(r, "date"));
  record.time() = timeFromHhmm(kRecord.text(r, "time"));
  record.mode() = kRecord.text(r, "mode");
  record.frequency() = kRecord.text(r, "frequency");
  const std::string band = kRecord.text(r, "band");
  if (record.frequency().empty() && !band.empty())
    record.frequency() = bandFrequencyText(leadingNumber(band), bandConversionMode(record.mode()));

  record.reportSent() = kRecord.text(r, "report sent");
  record.reportReceived() = kRecord.text(r, "report received");
  record.name() = kRecord.text(r, "name");
  record.qth() = kRecord.text(r, "qth");
  const std::string state = toUpper(kRecord.text(r, "state"));
  if (record.qth().size() <= kLongestQthWithState && !state.empty())
    record.qth() = record.qth().empty() ? state : record.qth() + ", " + state;

  record.qslSent() = qslCode(kRecord.text(r, "qsl sent"));
  record.qslReceived() = qslCode(kRecord.text(r, "qsl received"));
  if (record.qslReceived() == "P") record.qslReceived() = "N";  // a card requested is not a card received

  const std::string power = kRecord.text(r, version4 ? "power 4" : "power 3");
  record.power() = singleText(toSingle(leadingNumber(power)));

  record.flags() = kRecord.text(r, "comment");
  if (version4) record.flags() = record.flags().substr(0, record.flags().find("CQZ:"));
}

}  // namespace

void readLogic(ImportContext& context) {
  const int version = context.arguments.variant;
  const bool version4 = version == 4;
  importBlockRecords(context, tableFileLayout(version == 3 ? kLength3 : kLength4),
                     [&](const ByteRecord& r, TransferRecord& record) { parse(r, record, version4); });
}

}  // namespace ridu2
