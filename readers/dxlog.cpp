// The DXLOG reader (source kinds 36 and 37): a text header, then contact
// records of 119 or 117 bytes written back to back, read in 128-byte blocks
// from block 2 on; the data begin three bytes after the header's first CR.
#include <string>

#include "readers/block_records.h"
#include "readers/field_conversions.h"
#include "readers/fields.h"
#include "readers/import_context.h"
#include "record/transfer_record.h"
#include "suite/numbers.h"

namespace ridu2 {

namespace {

// 117-byte record (kind 37):
// +------+-----+----+--+------+------+----+----+---+---+-+-+-+---+---------+--+
// | call |     |zone|  |YYMMDD| HHMM |band|mode|rcv|snt|R| |S|   | comment |  |
// +------+-----+----+--+------+------+----+----+---+---+-+-+-+---+---------+--+
//  1      12    22   24 26     32     36   42   46  49  52  54   91        116
constexpr Field k117Fields[] = {
    {"call", 1, 11, Take::trimmed},
    {"zone", 22, 2, Take::trimRight},
    {"year", 26, 2},
    {"month", 28, 2},
    {"day", 30, 2},
    {"hour", 32, 2},
    {"minute", 34, 2},
    {"band", 36, 6},
    {"mode", 42, 4, Take::trimRight},
    {"report received", 46, 3, Take::trimRight},
    {"report sent", 49, 3, Take::trimRight},
    {"qsl received", 52, 1},
    {"qsl sent", 54, 1},
    {"comment", 91, 25, Take::trimRight},
};
constexpr FieldTable k117{k117Fields};

// 119-byte record (kind 36): as the 117-byte one one byte further on, but a
// frequency text in place of the band and a comment of 13 bytes at 56.
constexpr Field k119Fields[] = {
    {"call", 1, 12, Take::trimmed},
    {"zone", 23, 2, Take::trimRight},
    {"year", 27, 2},
    {"month", 29, 2},
    {"day", 31, 2},
    {"hour", 33, 2},
    {"minute", 35, 2},
    {"frequency", 37, 4, Take::trimmed},
    {"mode", 43, 4, Take::trimRight},
    {"report received", 47, 3, Take::trimRight},
    {"report sent", 50, 3, Take::trimRight},
    {"qsl received", 53, 1},
    {"qsl sent", 55, 1},
    {"comment", 56, 13},
};
constexpr FieldTable k119{k119Fields};

constexpr size_t kLength117 = 117, kLength119 = 119;

// Fields both layouts read the same way.
void parseCommon(const FieldTable& layout, const ByteRecord& r, TransferRecord& record) {
  auto text = [&](std::string_view name) { return layout.text(r, name); };
  record.date() = text("month") + "/" + text("day") + "/" + text("year");
  record.time() = text("hour") + ":" + text("minute");
  record.mode() = text("mode");
  record.reportSent() = text("report sent");
  record.reportReceived() = text("report received");
  record.qslSent() = qslFromLetter(text("qsl sent"));
  record.qslReceived() = qslFromLetter(text("qsl received"));
  record.flags() = cqZoneItem(text("zone"));
}

void parse117(const ByteRecord& r, TransferRecord& record) {
  parseCommon(k117, r, record);
  record.call() = k117.text(r, "call");
  record.frequency() = bandFrequencyText(leadingNumber(k117.text(r, "band")), record.mode());
  record.flags() += k117.text(r, "comment");
}

void parse119(const ByteRecord& r, TransferRecord& record) {
  parseCommon(k119, r, record);
  record.call() = cutAtSecondSlash(k119.text(r, "call"));
  record.frequency() = k119.text(r, "frequency");
  record.flags() += " " + k119.text(r, "comment");
}

StreamLayout dxlogLayout(size_t recordLength) {
  StreamLayout layout;
  layout.start = DataStart::afterCarriageReturn(3);
  layout.recordLength = recordLength;
  return layout;
}

}  // namespace

void readDxlog119(ImportContext& context) { importBlockRecords(context, dxlogLayout(kLength119), parse119); }

void readDxlog117(ImportContext& context) { importBlockRecords(context, dxlogLayout(kLength117), parse117); }

}  // namespace ridu2
