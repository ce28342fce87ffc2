// The Q1MYD reader (source kind 16), a ten-metre contest log: 71-byte records,
// contact records marked by dashes in positions 3 and 6; the state and county
// become the county award item "/u" (COUNTY.DAT is open while it runs).
#include <string>

#include "readers/date_forms.h"
#include "readers/fields.h"
#include "readers/import_context.h"
#include "readers/random_records.h"
#include "record/state_tables.h"
#include "record/transfer_record.h"
#include "suite/text.h"

namespace ridu2 {

namespace {

// Zero bytes read as blanks.
// +----------+-+----+-+----------+-+----------+-+----+------+------+-+--------------+--+
// |MM-DD-YYYY| |HHMM| |call      | |name      | |st  |      |number| |county        |  |
// +----------+-+----+-+----------+-+----------+-+----+------+------+-+--------------+--+
//  1          11 12  16 17        27 28        38 39  43     49     55 56             70
constexpr Field kContactFields[] = {
    {"first dash", 3, 1},
    {"second dash", 6, 1},
    {"date", 1, 10},
    {"time", 12, 4},
    {"call", 17, 10, Take::trimmed},
    {"name", 28, 10, Take::trimmed},
    {"state", 39, 4, Take::trimmed},
    {"number", 49, 6, Take::trimmed},
    {"county", 56, 14, Take::trimmed},
};
constexpr FieldTable kContact{kContactFields};

constexpr size_t kRecordLength = 71;
constexpr const char* kTenMetres = "28";

RecordHolds parseContact(const ImportContext& context, const ByteRecord& raw, TransferRecord& record) {
  const ByteRecord r(zerosToBlanks(raw.bytes()));
  auto text = [&](std::string_view name) { return kContact.text(r, name); };
  if (text("first dash") != "-" || text("second dash") != "-") return RecordHolds::nothing;
  record.call() = text("call");
  record.date() = dateFromSeparatedMmDdYyyy(text("date"));
  record.time() = timeFromHhmm(text("time"));
  record.frequency() = kTenMetres;
  record.name() = text("name");
  record.qth() = text("state");
  record.flags() = context.counties.countyItem(context.suite, text("state"), text("county")) + "/t" + text("number");
  return RecordHolds::contact;
}

}  // namespace

void readQ1myd(ImportContext& context) {
  importRandomRecords(context, RandomRecords(context.sourceFile, kRecordLength),
                      [&](const ByteRecord& r, TransferRecord& record) { return parseContact(context, r, record); });
}

}  // namespace ridu2
