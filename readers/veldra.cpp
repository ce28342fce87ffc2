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
// A field of width 0 is not in the version.
enum class F {
  date, time, call, name, reportSent, reportReceived, frequency, mode, city, state, qslSent, qslReceived, comment,
  power, count
};
constexpr FieldLayout<F> k205{{
    {F::date, 1, 6},
    {F::time, 7, 4},
    {F::call, 11, 10, Take::trimmed},
    {F::name, 21, 15, Take::trimRight},
    {F::reportSent, 36, 3, Take::trimRight, kReportSent},
    {F::reportReceived, 39, 3, Take::trimRight, kReportReceived},
    {F::frequency, 42, 7, Take::trimmed, kFrequency},
    {F::mode, 52, 6, Take::trimRight},
    {F::city, 75, 20, Take::trimRight},
    {F::state, 95, 2, Take::trimRight},
    {F::qslSent, 123, 1, Take::trimRight},
    {F::qslReceived, 124, 1, Take::trimRight},
    {F::comment, 151, 22, Take::trimmed, kFlags},
    {F::power, 1, 0},
}};

constexpr FieldLayout<F> k272{{
    {F::date, 9, 6},
    {F::time, 15, 4},
    {F::call, 23, 11, Take::trimmed},
    {F::name, 34, 15, Take::trimRight, kName},
    {F::reportSent, 49, 3, Take::trimRight, kReportSent},
    {F::reportReceived, 52, 3, Take::trimRight, kReportReceived},
    {F::frequency, 55, 9, Take::trimmed, kFrequency},
    {F::mode, 67, 6, Take::trimRight, kMode},
    {F::city, 88, 20, Take::trimRight, kQth},
    {F::state, 108, 2, Take::trimRight},
    {F::qslSent, 136, 1, Take::trimRight},
    {F::qslReceived, 137, 1, Take::trimRight},
    {F::comment, 180, 22, Take::trimmed, kFlags},
    {F::power, 239, 4, Take::trimRight, kPower},
}};

constexpr size_t kLength205 = 205, kLength272 = 272;
static_assert(k205.length() <= kLength205 && k272.length() <= kLength272);
constexpr size_t kNameWidth = 12, kQthWidth = 20, kModeWidth = 4;

// Fields both versions read the same way.
void parseCommon(const FieldLayout<F>& layout, const ByteRecord& r, TransferRecord& record) {
  auto text = [&](F name) { return layout.text(r, name); };
  layout.copyInto(r, record);
  record.call() = cutAtSecondSlash(text(F::call));
  const std::string date = text(F::date);  // MMDDYY
  record.date() = blanksToZeros(mid(date, 1, 2) + "/" + mid(date, 3, 2) + "/" + mid(date, 5, 2));
  record.time() = timeFromBlankedHhmm(text(F::time));
  record.qslSent() = qslFromLetter(text(F::qslSent));
  record.qslReceived() = qslFromLetter(text(F::qslReceived));
}

void parse205(const ByteRecord& r, TransferRecord& record) {
  parseCommon(k205, r, record);
  record.name() = fitWidth(k205.text(r, F::name), kNameWidth);
  std::string qth = k205.text(r, F::city);
  if (!qth.empty()) qth += ", ";
  record.qth() = fitWidth(qth + k205.text(r, F::state), kQthWidth);
  record.mode() = fitWidth(k205.text(r, F::mode), kModeWidth);
}

void parse272(const ByteRecord& r, TransferRecord& record) {
  parseCommon(k272, r, record);
  const std::string state = k272.text(r, F::state);
  if (!record.qth().empty() && !state.empty()) record.qth() += ", " + state;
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
