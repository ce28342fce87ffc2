// The VELDRA log reader (source kinds 50 and 51): a header, then contact
// records of 205 or 272 bytes written back to back, read in 128-byte blocks
// from block 2 on. The header ends at CR blank (205-byte version) or at CR,
// zero byte, blank (272-byte version), a mark found only within one block.
#include <utility>
#include <string>

#include "readers/block_records.h"
#include "readers/date_forms.h"
#include "readers/field_conversions.h"
#include "readers/fields.h"
#include "readers/import_context.h"
#include "record/transfer_record.h"
#include "suite/text.h"

namespace ridu2 {

namespace {

// 205-byte record (kind 50):
// +------+----+------+------+---+---+-------+---+------+----+------+-----+--+---+-+-+---+-------+--+
// |MMDDYY|HHMM| call | name |snt|rcv| freq  |   | mode |    | city |state|  |   |S|R|   |comment|  |
// +------+----+------+------+---+---+-------+---+------+----+------+-----+--+---+-+-+---+-------+--+
//  1      7    11     21     36  39  42          52          75     95           123     151     173
// The 272-byte record (kind 51) holds the same fields further on, wider
// call and frequency, and the power.
constexpr Field k205Fields[] = {
    {"date", 1, 6},
    {"time", 7, 4},
    {"call", 11, 10, Take::trimmed},
    {"name", 21, 15, Take::trimRight},
    {"report sent", 36, 3, Take::trimRight},
    {"report received", 39, 3, Take::trimRight},
    {"frequency", 42, 7, Take::trimmed},
    {"mode", 52, 6, Take::trimRight},
    {"city", 75, 20, Take::trimRight},
    {"state", 95, 2, Take::trimRight},
    {"qsl sent", 123, 1, Take::trimRight},
    {"qsl received", 124, 1, Take::trimRight},
    {"comment", 151, 22, Take::trimmed},
};
constexpr FieldTable k205{k205Fields};

constexpr Field k272Fields[] = {
    {"date", 9, 6},
    {"time", 15, 4},
    {"call", 23, 11, Take::trimmed},
    {"name", 34, 15, Take::trimRight},
    {"report sent", 49, 3, Take::trimRight},
    {"report received", 52, 3, Take::trimRight},
    {"frequency", 55, 9, Take::trimmed},
    {"mode", 67, 6, Take::trimRight},
    {"city", 88, 20, Take::trimRight},
    {"state", 108, 2, Take::trimRight},
    {"qsl sent", 136, 1, Take::trimRight},
    {"qsl received", 137, 1, Take::trimRight},
    {"comment", 180, 22, Take::trimmed},
    {"power", 239, 4, Take::trimRight},
};
constexpr FieldTable k272{k272Fields};

constexpr size_t kLength205 = 205, kLength272 = 272;
constexpr size_t kNameWidth = 12, kQthWidth = 20, kModeWidth = 4;

// Fields both versions read the same way.
void parseCommon(const FieldTable& layout, const ByteRecord& r, TransferRecord& record) {
  auto text = [&](std::string_view name) { return layout.text(r, name); };
  record.call() = cutAtSecondSlash(text("call"));
  const std::string date = text("date");  // MMDDYY
  record.date() = blanksToZeros(mid(date, 1, 2) + "/" + mid(date, 3, 2) + "/" + mid(date, 5, 2));
  record.time() = timeFromBlankedHhmm(text("time"));
  record.frequency() = text("frequency");
  record.reportSent() = text("report sent");
  record.reportReceived() = text("report received");
  record.qslSent() = qslFromLetter(text("qsl sent"));
  record.qslReceived() = qslFromLetter(text("qsl received"));
  record.flags() = text("comment");
}

void parse205(const ByteRecord& r, TransferRecord& record) {
  parseCommon(k205, r, record);
  record.name() = fitWidth(k205.text(r, "name"), kNameWidth);
  std::string qth = k205.text(r, "city");
  if (!qth.empty()) qth += ", ";
  record.qth() = fitWidth(qth + k205.text(r, "state"), kQthWidth);
  record.mode() = fitWidth(k205.text(r, "mode"), kModeWidth);
}

void parse272(const ByteRecord& r, TransferRecord& record) {
  parseCommon(k272, r, record);
  record.name() = k272.text(r, "name");
  record.qth() = k272.text(r, "city");
  const std::string state = k272.text(r, "state");
  if (!record.qth().empty() && !state.empty()) record.qth() += ", " + state;
  record.mode() = k272.text(r, "mode");
  record.power() = k272.text(r, "power");
}

// The data begin right after the mark.
StreamLayout veldraLayout(std::string mark, size_t recordLength) {
  StreamLayout layout;
  const size_t markLength = mark.size();
  layout.start = DataStart::afterMark(std::move(mark), markLength);
  layout.recordLength = recordLength;
  return layout;
}

}  // namespace

void readVeldra205(ImportContext& context) { importBlockRecords(context, veldraLayout("\r ", kLength205), parse205); }

void readVeldra272(ImportContext& context) {
  importBlockRecords(context, veldraLayout(std::string("\r\0 ", 3), kLength272), parse272);
}

}  // namespace ridu2
