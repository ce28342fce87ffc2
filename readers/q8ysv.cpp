// The Q8YSV log reader (source kinds 18 and 19): a text header, then contact
// records of 263 bytes (reader variant "1") or 278 bytes (any other variant)
// in one layout, read in 128-byte blocks from block 2 on; the data begin three
// bytes after the header's first CR.
#include <string>

#include "readers/block_records.h"
#include "readers/date_forms.h"
#include "readers/fields.h"
#include "readers/import_context.h"
#include "record/transfer_record.h"
#include "suite/text.h"

namespace ridu2 {

namespace {

constexpr size_t kLengthVersion1 = 263, kLengthVersion2 = 278;
constexpr size_t kQthWidth = 20;

// +--------+----+------+---+-------+----+------+------+-----+---+---+---+---+-------+-+-+
// |YYYYMMDD|HHMM| call |   | freq  |mode| name | city |state|   |snt|rcv|   |comment|S|R|
// +--------+----+------+---+-------+----+------+------+-----+---+---+---+---+-------+-+-+
//  1        9    13         28      35   39     51     65        93  96      102     261
constexpr Field kFields[] = {
    {"date", 1, 8},
    {"time", 9, 4},
    {"call", 13, 12, Take::cleaned},
    {"frequency", 28, 7, Take::trimmed},
    {"mode", 35, 4, Take::trimmed},
    {"name", 39, 12, Take::trimmed},
    {"city", 51, 14, Take::trimmed},
    {"state", 65, 8, Take::trimmed},
    {"report sent", 93, 3, Take::trimmed},
    {"report received", 96, 3, Take::trimmed},
    {"comment", 102, 159, Take::trimmed},
    {"qsl sent", 261, 1, Take::trimRight},
    {"qsl received", 262, 1, Take::trimRight},
};
constexpr FieldTable kLayout{kFields};

void parse(const ByteRecord& r, TransferRecord& record) {
  auto text = [&](std::string_view name) { return kLayout.text(r, name); };
  record.call() = text("call");
  record.date() = dateFromDigitsYyyymmdd(text("date"));
  record.time() = timeFromHhmm(text("time"));
  record.frequency() = text("frequency");
  record.mode() = text("mode");
  record.reportSent() = text("report sent");
  record.reportReceived() = text("report received");
  record.name() = text("name");
  // A state without a city is dropped.
  std::string qth = text("city");
  const std::string state = text("state");
  if (!qth.empty() && !state.empty()) qth += ", " + state;
  record.qth() = fitWidth(qth, kQthWidth);
  record.qslSent() = text("qsl sent");
  record.qslReceived() = text("qsl received");
  record.flags() = text("comment");
}

}  // namespace

void readQ8ysv(ImportContext& context) {
  StreamLayout layout;
  layout.start = DataStart::afterCarriageReturn(3);
  layout.recordLength = context.arguments.variant == 1 ? kLengthVersion1 : kLengthVersion2;
  importBlockRecords(context, layout, parse);
}

}  // namespace ridu2
