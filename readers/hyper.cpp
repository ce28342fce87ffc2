// The HYPER reader (source kinds 44 and 45): records of 211 bytes (version 1)
// or 256 bytes (version 2); record 1 holds the number of contacts, records 2
// to n + 1 one contact each in fixed-width text fields.
#include <string>

#include "readers/date_forms.h"
#include "readers/fields.h"
#include "readers/import_context.h"
#include "readers/random_records.h"
#include "record/transfer_record.h"
#include "suite/bytes.h"
#include "suite/text.h"

namespace ridu2 {

namespace {

// Header, record 1: bytes 1-2 the number of contacts (16 bits).
// Contact record (one-byte fields between those shown are not used):
// +-----+------+-+----+-+-----------+-+---+-+---+-+---+-+------+-+---+-+----+-+------+-+-----+-+-------+ ... +-+-+-+
// |     |YYMMDD| |HHMM| |call       | |snt| |rcv| |   | |freq  | |mod| |powr| |name  | |QTH  | |comment|     |S| |R|
// +-----+------+-+----+-+-----------+-+---+-+---+-+---+-+------+-+---+-+----+-+------+-+-----+-+-------+ ... +-+-+-+
//  1     6        13     18          30    34    38    42       49    53     58       79      110             203 205
constexpr Field kContactFields[] = {
    {"date", 6, 6, Take::cleaned},
    {"time", 13, 4, Take::cleaned},
    {"call", 18, 11, Take::cleaned},
    {"report sent", 30, 3, Take::cleaned},
    {"report received", 34, 3, Take::cleaned},
    {"frequency", 42, 6, Take::cleaned},
    {"mode", 49, 3, Take::cleaned},
    {"power", 53, 4, Take::cleaned},
    {"name", 58, 20, Take::cleaned},
    {"qth", 79, 30, Take::cleaned},
    {"comment", 110, 30, Take::cleaned},
    {"qsl sent", 203, 1, Take::cleaned},
    {"qsl received", 205, 1, Take::cleaned},
};
constexpr FieldTable kContact{kContactFields};

constexpr int kVersion1 = 1;
constexpr size_t kLength1 = 211, kLength2 = 256;
constexpr size_t kCountPosition = 1;
constexpr int32_t kCountWhenNone = 32000;  // a count below 1
constexpr int64_t kFirstContactRecord = 2;

RecordHolds parseContact(const ByteRecord& r, TransferRecord& record) {
  auto text = [&](std::string_view name) { return kContact.text(r, name); };
  record.call() = text("call");
  record.date() = dateFromDigitsYymmdd(text("date"));
  record.time() = timeFromHhmm(text("time"));
  record.frequency() = text("frequency");
  record.reportSent() = text("report sent");
  record.reportReceived() = text("report received");
  record.name() = text("name");
  record.qth() = text("qth");
  record.qslSent() = toUpper(text("qsl sent"));
  record.qslReceived() = toUpper(text("qsl received"));
  record.mode() = text("mode");
  record.power() = text("power");
  record.flags() = text("comment");
  return RecordHolds::contact;
}

}  // namespace

void readHyper(ImportContext& context) {
  RandomRecords records(context.sourceFile, context.arguments.layout == kVersion1 ? kLength1 : kLength2);
  std::string header;
  records.readPresent(1, header);
  int32_t count = ByteRecord(header).le16(kCountPosition);
  if (count < 1) count = kCountWhenNone;
  importRandomRecords(context, records, parseContact, kFirstContactRecord, int64_t{count} + 1);
}

}  // namespace ridu2
