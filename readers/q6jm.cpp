// The Q6JM reader (source kind 32): the program's log table, a header of fixed
// size, then 255-byte text records from byte 126 of block 2 (byte 254 of the
// file) on, closed by an end-of-file character; read as a block stream.
#include <string>

#include "readers/block_records.h"
#include "readers/date_forms.h"
#include "readers/fields.h"
#include "readers/import_context.h"
#include "record/transfer_record.h"
#include "suite/numbers.h"
#include "suite/text.h"

namespace ridu2 {

namespace {

// Contact record, text fields, positions from 1.
constexpr Field kFields[] = {
    {"qsl sent", 1, 1},
    {"qsl received", 2, 1},
    {"date", 3, 8},  // MM?DD?YY
    {"report sent", 11, 3, Take::trimmed},
    {"report received", 14, 3, Take::trimmed},
    {"mode", 17, 3, Take::trimmed},
    {"power", 20, 4, Take::trimmed},
    {"time", 24, 4, Take::trimmed},  // HHMM
    {"call", 29, 14, Take::cleaned},
    {"frequency", 47, 9, Take::trimmed},  // MHz
    {"comment", 56, 45, Take::trimmed},
    {"award", 114, 6, Take::trimmed},  // the number of the /t item
    {"name", 134, 30, Take::trimmed},
    {"qth", 164, 30, Take::trimmed},
    {"state", 194, 2, Take::trimmed},
};
constexpr FieldTable kRecord{kFields};
constexpr size_t kLength = 255;
constexpr uint64_t kDataStart = 128 + 125;  // byte 126 of block 2
constexpr size_t kNameWidth = 12, kQthWidth = 20;

void parse(const ByteRecord& r, TransferRecord& record) {
  record.call() = kRecord.text(r, "call");
  const std::string date = kRecord.text(r, "date");
  record.date() = mid(date, 1, 2) + "/" + mid(date, 4, 2) + "/" + mid(date, 7, 2);
  record.time() = timeFromUnpaddedHhmm(kRecord.text(r, "time"));
  record.frequency() = kRecord.text(r, "frequency");
  record.reportSent() = kRecord.text(r, "report sent");
  record.reportReceived() = kRecord.text(r, "report received");
  record.mode() = kRecord.text(r, "mode");
  record.power() = kRecord.text(r, "power");

  // The first name only.
  const std::string name = kRecord.text(r, "name");
  record.name() = trimRight(cut(name.substr(0, name.find(' ')), kNameWidth));
  std::string qth = kRecord.text(r, "qth");
  if (!qth.empty()) qth += " ";
  record.qth() = fitWidth(qth + kRecord.text(r, "state"), kQthWidth);

  record.qslSent() = kRecord.text(r, "qsl sent");
  record.qslReceived() = kRecord.text(r, "qsl received");
  record.flags() = kRecord.text(r, "comment");
  const std::string award = kRecord.text(r, "award");
  if (leadingNumber(award) > 0) record.flags() = "/t" + award + " " + record.flags();
}

}  // namespace

void readQ6jm(ImportContext& context) {
  StreamLayout layout;
  layout.start = DataStart::atByte(kDataStart);
  layout.recordLength = kLength;
  importBlockRecords(context, layout, parse);
}

}  // namespace ridu2
