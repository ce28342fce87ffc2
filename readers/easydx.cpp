// The EASYDX reader (source kind 38): 68-byte records, record 1 a header,
// then one contact per record; the band is given as the start of the band in
// MHz and becomes the contact's frequency.
#include <string>
#include <string_view>

#include "readers/date_forms.h"
#include "readers/fields.h"
#include "readers/import_context.h"
#include "readers/random_records.h"
#include "record/transfer_record.h"
#include "suite/numbers.h"
#include "suite/text.h"

namespace ridu2 {

namespace {

// +------------------------+---------+----+------+-+----+-+----+----+----+----+--+-+
// |                        |call     |    |YYMMDD| |HHMM| |band|mode|sent|rcvd|QS|R|
// +------------------------+---------+----+------+-+----+-+----+----+----+----+--+-+
//  1                        25        34   38     44 45  49 50   54   58   62   66 68
enum class F { call, date, time, band, mode, reportSent, reportReceived, qslSent, qslReceived, count };
constexpr FieldLayout<F> kContact{{
    {F::call, 25, 9, Take::cleaned, kCall},
    {F::date, 38, 6},
    {F::time, 45, 4},
    {F::band, 50, 4},  // as it stands: " 145" is 14.5 MHz, not 14
    {F::mode, 54, 4, Take::cleaned, kMode},
    {F::reportSent, 58, 4, Take::cleaned, kReportSent},
    {F::reportReceived, 62, 4, Take::cleaned, kReportReceived},
    {F::qslSent, 66, 2, Take::cleaned},
    {F::qslReceived, 68, 1, Take::cleaned},
}};

constexpr size_t kRecordLength = 68;
static_assert(kContact.length() <= kRecordLength);
constexpr int64_t kFirstContactRecord = 2;
constexpr float kHighestMhz = 30;  // a number above it is in tenths of MHz

// The band's start in MHz from the beginning of the band text; otherwise the
// number itself. 0 when there is none.
float bandMhz(std::string_view band) {
  struct Start {
    std::string_view text;
    float mhz;
  };
  static constexpr Start kStarts[] = {{"1.8", 1.8f}, {"3.5", 3.5f}, {"7", 7}, {"10", 10}, {"14", 14},
                                      {"18", 18},    {"21", 21},    {"24", 24}, {"28", 28}};
  for (const Start& s : kStarts)
    if (band.starts_with(s.text)) return s.mhz;
  float mhz = toSingle(leadingNumber(band));
  return mhz > kHighestMhz ? mhz / 10 : mhz;
}

// QSL letters in capitals; "P" counts as "Y".
std::string qslLetter(const std::string& text) {
  std::string letter = toUpper(text);
  return letter == "P" ? "Y" : letter;
}

RecordHolds parseContact(const ByteRecord& r, TransferRecord& record) {
  auto text = [&](F name) { return kContact.text(r, name); };
  kContact.copyInto(r, record);
  record.date() = dateFromDigitsYymmdd(text(F::date));
  record.time() = timeFromHhmm(text(F::time));
  float mhz = bandMhz(text(F::band));
  if (mhz != 0) record.frequency() = singleText(mhz);
  record.qslSent() = qslLetter(text(F::qslSent));
  record.qslReceived() = qslLetter(text(F::qslReceived));
  return RecordHolds::contact;
}

}  // namespace

void readEasydx(ImportContext& context) {
  importRandomRecords(context, RandomRecords(context.sourceFile, kRecordLength), parseContact, kFirstContactRecord);
}

}  // namespace ridu2
