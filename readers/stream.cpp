// The stream reader with four record layouts (source kinds 20 to 23): a text
// header, then contact records of 91, 126, 180 or 196 bytes written back to
// back, read in 128-byte blocks from block 2 on. The header spans two blocks
// that hold a CR: the data begin two bytes after the first CR of the second.
#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "readers/block_records.h"
#include "readers/date_forms.h"
#include "readers/field_conversions.h"
#include "readers/fields.h"
#include "readers/import_context.h"
#include "record/transfer_record.h"
#include "suite/numbers.h"
#include "suite/text.h"

namespace ridu2 {

namespace {

// Layout 1 (91 bytes):
// +----------+--------+-----+------+----+--+---+---+--------------+-------+
// |          |  date  |time | call |band|  |snt|rcv| name and QTH |       |
// +----------+--------+-----+------+----+--+---+---+--------------+-------+
//  1          11       19    24     36      40  43  46             85
// Layouts 2 to 4 write the date YYMMDD at 6 and the call at 17; layouts 3 and
// 4 add a frequency and QSL letters, layout 4 the mode and two award texts.
// A field of width 0 is not in the layout.
enum class F {
  date, time, call, bandCode, frequency, mode, reportSent, reportReceived, nameAndQth, qslSent, qslReceived, awardG,
  awardL, count
};
constexpr FieldLayout<F> kLayout1{{
    {F::date, 11, 8},
    {F::time, 19, 5, kTime},
    {F::call, 24, 12, Take::cleaned, kCall},
    {F::bandCode, 36, 2},
    {F::frequency, 1, 0},
    {F::mode, 1, 0, kMode},
    {F::reportSent, 40, 3, kReportSent},
    {F::reportReceived, 43, 3, kReportReceived},
    {F::nameAndQth, 46, 39, Take::trimmed},
    {F::qslSent, 1, 0},
    {F::qslReceived, 1, 0},
    {F::awardG, 1, 0},
    {F::awardL, 1, 0},
}};
constexpr FieldLayout<F> kLayout2{{
    {F::date, 6, 6},  // YYMMDD, as in layouts 3 and 4
    {F::time, 12, 5, kTime},
    {F::call, 17, 13, Take::cleaned, kCall},
    {F::bandCode, 30, 2},
    {F::frequency, 1, 0},
    {F::mode, 1, 0, kMode},
    {F::reportSent, 44, 3, kReportSent},
    {F::reportReceived, 47, 3, kReportReceived},
    {F::nameAndQth, 59, 39},  // taken as it stands from layout 2 on
    {F::qslSent, 1, 0},
    {F::qslReceived, 1, 0},
    {F::awardG, 1, 0},
    {F::awardL, 1, 0},
}};
constexpr FieldLayout<F> kLayout3{{
    {F::date, 6, 6},
    {F::time, 12, 5, kTime},
    {F::call, 17, 13, Take::cleaned, kCall},
    {F::bandCode, 30, 2},
    {F::frequency, 32, 11, Take::trimmed},
    {F::mode, 1, 0, kMode},
    {F::reportSent, 44, 3, kReportSent},
    {F::reportReceived, 47, 3, kReportReceived},
    {F::nameAndQth, 59, 71},
    {F::qslSent, 130, 1},
    {F::qslReceived, 147, 1},
    {F::awardG, 1, 0},
    {F::awardL, 1, 0},
}};
constexpr FieldLayout<F> kLayout4{{
    {F::date, 6, 6},
    {F::time, 12, 5, kTime},
    {F::call, 17, 13, Take::cleaned, kCall},
    {F::bandCode, 30, 2},
    {F::frequency, 41, 11},
    {F::mode, 53, 7, Take::trimRight, kMode},
    {F::reportSent, 60, 3, kReportSent},
    {F::reportReceived, 63, 3, kReportReceived},
    {F::nameAndQth, 75, 71},
    {F::qslSent, 146, 1},
    {F::qslReceived, 163, 1},
    {F::awardG, 182, 6, Take::trimRight},
    {F::awardL, 188, 7, Take::trimRight},
}};

struct Layout {
  const FieldLayout<F>& fields;
  double cwAbove;  // a sent report above this means CW when no mode is given
};
constexpr Layout kLayouts[] = {{kLayout1, 59}, {kLayout2, 59}, {kLayout3, 100}, {kLayout4, 100}};

// Band codes 1 to 5 in metres; what rounds to 0 or 6 has no band.
constexpr std::array<float, 7> kBandMetres = {0, 80, 40, 20, 15, 10, 0};
constexpr size_t kFrequencyWidth = 8;

// "T" gives "Y", "F" gives "N", in either case; anything else gives "".
std::string qslLetter(const std::string& letter) {
  const std::string upper = toUpper(letter);
  return upper == "T" ? "Y" : upper == "F" ? "N" : "";
}

// Kilohertz above 1000 become megahertz; below 1 MHz there is no frequency.
std::string frequencyFromNumber(const std::string& text) {
  float f = toSingle(leadingNumber(text));
  if (f > 1000) f /= 1000;
  return f < 1 ? std::string() : singleText(f);
}

// `nameAndQth` keeps its buffer from record to record.
void parse(int number, const Layout& layout, const ByteRecord& r, TransferRecord& record, std::string& nameAndQth) {
  auto text = [&](F name) { return layout.fields.text(r, name); };
  layout.fields.copyInto(r, record);
  const std::string date = text(F::date);
  if (number == 1)
    record.date() = date;
  else if (number == 2)  // YYMMDD to DD/MM/YY
    record.date() = mid(date, 5, 2) + "/" + mid(date, 3, 2) + "/" + mid(date, 1, 2);
  else
    record.date() = dateFromDigitsYymmdd(date);
  if (number == 3) record.frequency() = cut(text(F::frequency), kFrequencyWidth);
  if (number == 4) record.frequency() = frequencyFromNumber(text(F::frequency));
  layout.fields.textInto(nameAndQth, r, F::nameAndQth);
  NameAndQth split = splitNameAndQth(nameAndQth);
  record.name() = std::move(split.name);
  record.qth() = std::move(split.qth);
  if (number >= 3) {
    record.qslSent() = qslLetter(text(F::qslSent));
    record.qslReceived() = qslLetter(text(F::qslReceived));
  }
  if (record.mode().empty())
    record.mode() = roundHalfEven(leadingNumber(record.reportSent())) > layout.cwAbove ? "CW" : "SSB";
  if (record.frequency().empty()) {
    const double code = leadingNumber(text(F::bandCode));
    if (code > 0 && code < 6)
      record.frequency() = bandFrequencyText(kBandMetres[static_cast<size_t>(roundHalfEven(code))], record.mode());
    else
      record.frequency() = singleText(toSingle(code));
  }
  const std::string g = text(F::awardG), l = text(F::awardL);
  if (!g.empty()) record.flags() += "/g" + g;
  if (!l.empty()) record.flags() += "/l" + l;
}

}  // namespace

// Layout 1 to 4 and the record length from the dispatch; another layout
// number reads nothing.
void readStream(ImportContext& context) {
  const int number = context.arguments.layout;
  if (number < 1 || number > 4) return;
  const Layout& layout = kLayouts[number - 1];
  StreamLayout stream;
  stream.start = DataStart::afterCarriageReturn(2);
  stream.start.markedBlocksPassed = 1;
  stream.recordLength = static_cast<size_t>(std::max(context.arguments.recordLength, 0));
  std::string nameAndQth;
  importBlockRecords(context, stream, [&](const ByteRecord& r, TransferRecord& record) {
    parse(number, layout, r, record, nameAndQth);
  });
}

}  // namespace ridu2
