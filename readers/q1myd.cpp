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
enum class F { firstDash, secondDash, date, time, call, name, state, number, county, count };
constexpr FieldLayout<F> kContact{{
    {F::firstDash, 3, 1},
    {F::secondDash, 6, 1},
    {F::date, 1, 10},
    {F::time, 12, 4},
    {F::call, 17, 10, Take::trimmed, kCall},
    {F::name, 28, 10, Take::trimmed, kName},
    {F::state, 39, 4, Take::trimmed, kQth},
    {F::number, 49, 6, Take::trimmed},
    {F::county, 56, 14, Take::trimmed},
}};

constexpr size_t kRecordLength = 71;
static_assert(kContact.length() <= kRecordLength);
constexpr const char* kTenMetres = "28";

RecordHolds parseContact(const ImportContext& context, const ByteRecord& raw, TransferRecord& record) {
  const ByteRecord r(zerosToBlanks(raw.bytes()));
  auto text = [&](F name) { return kContact.text(r, name); };
  if (text(F::firstDash) != "-" || text(F::secondDash) != "-") return RecordHolds::nothing;
  kContact.copyInto(r, record);
  record.date() = dateFromSeparatedMmDdYyyy(text(F::date));
  record.time() = timeFromHhmm(text(F::time));
  record.frequency() = kTenMetres;
  record.flags() = context.counties.countyItem(context.suite, record.qth(), text(F::county)) + "/t" + text(F::number);
  return RecordHolds::contact;
}

}  // namespace

void readQ1myd(ImportContext& context) {
  importRandomRecords(context, RandomRecords(context.sourceFile, kRecordLength),
                      [&](const ByteRecord& r, TransferRecord& record) { return parseContact(context, r, record); });
}

}  // namespace ridu2
