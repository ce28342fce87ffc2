// The SUPER reader (source kind 39): the contest log listing of the SUPER
// logging program, twelve heading lines and then one contact a line, the mode
// and the band written as one-digit codes. The band code picks its length in
// metres from the band tables (entries 21 to 26).
#include <string>

#include "readers/contact_lines.h"
#include "readers/date_forms.h"
#include "readers/field_conversions.h"
#include "readers/fields.h"
#include "readers/import_context.h"
#include "record/transfer_record.h"
#include "suite/numbers.h"
#include "suite/suite.h"
#include "suite/text.h"
#include "suite/text_settings.h"

namespace ridu2 {

namespace {

constexpr size_t kLineWidth = 54;
constexpr size_t kHeadingLines = 12;

enum class F {
  modeCode, bandCode, call, day, month, year, time, reportSent, reportReceived, exchange1, exchange2, count
};
constexpr FieldLayout<F> kLine{{
    {F::modeCode, 1, 1},  // 1 SSB, anything else CW
    {F::bandCode, 2, 1},  // 1 to 6: 10, 15, 20, 40, 80, 160 metres
    {F::call, 3, 12, Take::trimmed, kCall},
    {F::day, 15, 2},
    {F::month, 17, 2},
    {F::year, 19, 2},
    {F::time, 21, 4},  // HHMM, blanks for zeros
    {F::reportSent, 27, 3, Take::trimmed},
    {F::reportReceived, 30, 3, Take::trimmed},
    {F::exchange1, 33, 3, Take::trimmed},
    {F::exchange2, 36, 4, Take::trimmed},
}};
static_assert(kLine.length() <= kLineWidth);

constexpr int kBandCodeBase = 20;  // band-table entry 20 + code
constexpr int kSentOverride = setting::kFirstOverride + kReportSent;

// `text`, then a blank and `part` when the part is not empty.
std::string withPart(const std::string& text, const std::string& part) {
  return part.empty() ? text : text + " " + part;
}

}  // namespace

void readSuper(ImportContext& context) {
  const auto bands = context.arguments.table;
  const ContactLines layout{.columns = kLineWidth, .skippedLines = kHeadingLines};
  importContactLines(context, layout, [&](std::string& line, TransferRecord& record) {
    const ByteRecord r = ByteRecord::over(line);
    kLine.copyInto(r, record);
    record.date() = blanksToZeros(kLine.text(r, F::month) + "/" + kLine.text(r, F::day) + "/" + kLine.text(r, F::year));
    record.time() = timeFromBlankedHhmm(kLine.text(r, F::time));
    record.reportSent() = fitWidth(kLine.text(r, F::reportSent) + " " + context.suite.text(kSentOverride), 12);
    record.reportReceived() = fitWidth(
        withPart(withPart(kLine.text(r, F::reportReceived), kLine.text(r, F::exchange1)), kLine.text(r, F::exchange2)),
        12);
    record.mode() = roundHalfEven(leadingNumber(kLine.text(r, F::modeCode))) == 1 ? "SSB" : "CW";
    const double entry = kBandCodeBase + roundHalfEven(leadingNumber(kLine.text(r, F::bandCode)));
    const bool inTable = entry >= 0 && entry < static_cast<double>(bands.size());
    const int16_t metres = inTable ? bands[static_cast<size_t>(entry)] : 0;
    record.frequency() = bandFrequencyText(metres, record.mode());
    return true;
  });
}

}  // namespace ridu2
