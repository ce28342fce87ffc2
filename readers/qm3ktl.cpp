// The QM3KTL log reader (source kinds 8 to 10): a text header, then contact
// records of 78, 93 or 126 bytes (layouts 1 to 3) written back to back, read
// in 128-byte blocks from block 2 on; the first record begins at the first
// blank at or after the header's first CR, as in the table files.
#include <algorithm>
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

// Layout 1 (78 bytes):
// +-+------+--------+-----+----+------+------+----+--------------+-+-+
// | | call |YYYYMMDD|time |band| rcvd | sent |mode| name and QTH |S|R|
// +-+------+--------+-----+----+------+------+----+--------------+-+-+
//  1 2      12       20    25   30     37     44   47             77 78
// Layouts 2 and 3 widen the call and the mode by one byte, layout 3 the name
// and QTH to 55 bytes; both add an award number and a CQ zone after the QSL
// letters.
constexpr Field kLayout1Fields[] = {
    {"call", 2, 10, Take::trimmed},
    {"date", 12, 8},
    {"time", 20, 5},
    {"band", 25, 5},
    {"report received", 30, 7},
    {"report sent", 37, 7},
    {"mode", 44, 3, Take::trimmed},
    {"name and qth", 47, 30},
    {"qsl sent", 77, 1},
    {"qsl received", 78, 1},
};

constexpr Field kLayout2Fields[] = {
    {"call", 2, 11, Take::trimmed},
    {"date", 13, 8},
    {"time", 21, 5},
    {"band", 26, 5},
    {"report received", 31, 7},
    {"report sent", 38, 7},
    {"mode", 45, 4, Take::trimmed},
    {"name and qth", 49, 30},
    {"qsl sent", 79, 1},
    {"qsl received", 80, 1},
    {"award", 81, 6},  // kept with its blanks
    {"zone", 91, 2},
};

constexpr Field kLayout3Fields[] = {
    {"call", 2, 11, Take::trimmed},
    {"date", 13, 8},
    {"time", 21, 5},
    {"band", 26, 5},
    {"report received", 31, 7},
    {"report sent", 38, 7},
    {"mode", 45, 4, Take::trimmed},
    {"name and qth", 49, 55},
    {"qsl sent", 104, 1},
    {"qsl received", 105, 1},
    {"award", 106, 6, Take::trimmed},
    {"zone", 116, 2},
};

constexpr FieldTable kLayouts[] = {FieldTable{kLayout1Fields}, FieldTable{kLayout2Fields}, FieldTable{kLayout3Fields}};

void parse(const FieldTable& layout, bool awardItems, const ByteRecord& r, TransferRecord& record) {
  auto text = [&](std::string_view name) { return layout.text(r, name); };
  record.call() = text("call");
  record.date() = dateFromDigitsYyyymmdd(text("date"));
  record.time() = text("time");
  record.mode() = text("mode");
  record.frequency() = bandFrequencyText(leadingNumber(text("band")), record.mode());
  record.reportSent() = text("report sent");
  record.reportReceived() = text("report received");
  NameAndQth split = splitNameAndQth(text("name and qth"));
  record.name() = split.name;
  record.qth() = split.qth;
  record.qslSent() = qslFromLetter(text("qsl sent"));
  record.qslReceived() = qslFromLetter(text("qsl received"));
  if (!awardItems) return;
  record.flags() = cqZoneItem(text("zone"));
  const std::string award = text("award");
  if (leadingNumber(award) > 0) record.flags() += "/t" + award;
}

}  // namespace

// Layout 1, 2 or any other number for 3, with the record length handed in.
void readQm3ktl(ImportContext& context) {
  const int number = context.arguments.layout;
  const FieldTable& layout = kLayouts[number == 1 ? 0 : number == 2 ? 1 : 2];
  const size_t recordLength = static_cast<size_t>(std::max(context.arguments.recordLength, 0));
  importBlockRecords(context, tableFileLayout(recordLength),
                     [&](const ByteRecord& r, TransferRecord& record) { parse(layout, number != 1, r, record); });
}

}  // namespace ridu2
