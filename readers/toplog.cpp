// The TOPLOG reader (source kind 49): the program's log table, a header, then
// 139-byte text records each beginning with a one-character flag, closed by an
// end-of-file character. The records begin at the blank of the first carriage
// return, zero byte, blank from block 2 on (also one split over two blocks).
#include <string>

#include "readers/block_records.h"
#include "readers/date_forms.h"
#include "readers/fields.h"
#include "readers/import_context.h"
#include "record/transfer_record.h"
#include "suite/text.h"

namespace ridu2 {

namespace {

// Contact record, text fields, positions from 1.
constexpr Field kFields[] = {
    {"flag", 1, 1},
    {"date", 2, 8},  // YY?MM?DD
    {"time", 10, 4},  // HHMM
    {"frequency", 14, 3, Take::trimmed},  // band or frequency
    {"mode", 17, 3, Take::trimmed},
    {"call", 20, 13, Take::trimmed},
    {"report sent", 33, 3, Take::trimmed},
    {"report received", 36, 3, Take::trimmed},
    {"qsl sent", 39, 1, Take::trimmed},
    {"qsl received", 40, 1, Take::trimmed},
    {"name", 41, 12, Take::trimmed},
    {"qth", 60, 19, Take::trimmed},
    {"cq zone", 110, 2, Take::trimmed},   // the /q item
    {"itu zone", 112, 2, Take::trimmed},  // the /i item
    {"l item", 120, 2, Take::trimmed},    // the /l item
};
constexpr FieldTable kRecord{kFields};
constexpr size_t kLength = 139;

// The award items in `flags`, in this order, each from its field.
struct Item {
  const char* letter;
  const char* field;
};
constexpr Item kItems[] = {{"/q", "cq zone"}, {"/i", "itu zone"}, {"/l", "l item"}};

// The blank of the mark is the first record's flag.
const std::string kStartMark("\r\0 ", 3);
constexpr size_t kBlankOfMark = 2;

void parse(const ByteRecord& r, TransferRecord& record) {
  record.call() = kRecord.text(r, "call");
  record.date() = dateFromSeparatedYyMmDd(kRecord.text(r, "date"));
  record.time() = timeFromHhmm(kRecord.text(r, "time"));
  record.frequency() = kRecord.text(r, "frequency");
  record.reportSent() = kRecord.text(r, "report sent");
  record.reportReceived() = kRecord.text(r, "report received");
  record.name() = kRecord.text(r, "name");
  record.qth() = kRecord.text(r, "qth");
  record.mode() = kRecord.text(r, "mode");
  record.qslSent() = toUpper(kRecord.text(r, "qsl sent"));
  record.qslReceived() = toUpper(kRecord.text(r, "qsl received"));
  for (const Item& item : kItems) {
    const std::string value = kRecord.text(r, item.field);
    if (!value.empty()) record.flags() += item.letter + value;
  }
}

}  // namespace

void readToplog(ImportContext& context) {
  StreamLayout layout;
  layout.start = DataStart::afterSpanningMark(kStartMark, kBlankOfMark);
  layout.recordLength = kLength;
  importBlockRecords(context, layout, parse);
}

}  // namespace ridu2
