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
#include "record/normaliser.h"
#include "record/transfer_record.h"
#include "suite/numbers.h"
#include "suite/suite.h"
#include "suite/text.h"
#include "suite/text_settings.h"

namespace ridu2 {

namespace {

constexpr size_t kLineWidth = 54;
constexpr size_t kHeadingLines = 12;

constexpr Field kLineFields[] = {
    {"mode code", 1, 1},  // 1 SSB, anything else CW
    {"band code", 2, 1},  // 1 to 6: 10, 15, 20, 40, 80, 160 metres
    {"call", 3, 12, Take::trimmed},
    {"day", 15, 2},
    {"month", 17, 2},
    {"year", 19, 2},
    {"time", 21, 4},  // HHMM, blanks for zeros
    {"report sent", 27, 3, Take::trimmed},
    {"report received", 30, 3, Take::trimmed},
    {"exchange 1", 33, 3, Take::trimmed},
    {"exchange 2", 36, 4, Take::trimmed},
};
constexpr FieldTable kLine{kLineFields};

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
    const ByteRecord r(line);
    record.call() = kLine.text(r, "call");
    record.date() = blanksToZeros(kLine.text(r, "month") + "/" + kLine.text(r, "day") + "/" + kLine.text(r, "year"));
    record.time() = timeFromBlankedHhmm(kLine.text(r, "time"));
    record.reportSent() = fitWidth(kLine.text(r, "report sent") + " " + context.suite.text(kSentOverride), 12);
    record.reportReceived() = fitWidth(
        withPart(withPart(kLine.text(r, "report received"), kLine.text(r, "exchange 1")), kLine.text(r, "exchange 2")),
        12);
    record.mode() = roundHalfEven(leadingNumber(kLine.text(r, "mode code"))) == 1 ? "SSB" : "CW";
    const double entry = kBandCodeBase + roundHalfEven(leadingNumber(kLine.text(r, "band code")));
    const bool inTable = entry >= 0 && entry < static_cast<double>(bands.size());
    const int16_t metres = inTable ? bands[static_cast<size_t>(entry)] : 0;
    record.frequency() = bandFrequencyText(metres, record.mode());
    normaliseRecord(context.suite.settings, record);
    return true;
  });
}

}  // namespace ridu2
