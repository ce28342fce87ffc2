// The CT text-log reader (source kind 3): a contact list printed as text, one
// contact a line in fixed columns, in one of three layouts chosen once from
// the first line. Every line is a contact: a title or an empty line fails the
// callsign check and goes to the error report.
#include <cmath>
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

namespace ridu2 {

namespace {

constexpr size_t kLineWidth = 80;

// The layouts share their field names; a field of width 0 is not in the layout.
enum class F { date, time, band, mode, call, report, sent, received, count };

// Layout 1: MM/DD/YY first, the mode told by the report (599 is CW).
constexpr FieldLayout<F> kReportModeLine{{
    {F::date, 1, 8, kDate},
    {F::time, 10, 4},  // HHMM as a number
    {F::band, 19, 5, Take::trimmed},
    {F::mode, 1, 0},
    {F::call, 24, 15, Take::trimmed},
    {F::report, 39, 3},
    {F::sent, 1, 0},
    {F::received, 39, 9, Take::trimmed},
}};

// Layout 2: MM/DD/YY first, columns 40-42 of the first line blank, a mode column.
constexpr FieldLayout<F> kModeColumnLine{{
    {F::date, 1, 8, kDate},
    {F::time, 10, 4},
    {F::band, 19, 5, Take::trimmed},
    {F::mode, 24, 5, Take::trimmed, kMode},
    {F::call, 29, 15, Take::trimmed},
    {F::report, 1, 0},
    {F::sent, 1, 0},
    {F::received, 44, 9, Take::trimmed},
}};

// Layout 3: the band first, the date DD/MM/YY in columns 9-16, both exchanges.
constexpr FieldLayout<F> kDayFirstLine{{
    {F::date, 9, 8, Take::trimmed},
    {F::time, 18, 4},
    {F::band, 1, 4, Take::trimmed},
    {F::mode, 5, 4, Take::trimmed, kMode},
    {F::call, 29, 15, Take::trimmed},
    {F::report, 1, 0},
    {F::sent, 44, 8, Take::trimmed},
    {F::received, 52, 8, Take::trimmed},
}};

static_assert(kReportModeLine.length() <= kLineWidth && kModeColumnLine.length() <= kLineWidth &&
              kDayFirstLine.length() <= kLineWidth);

enum Layout { kReportMode = 1, kModeColumn, kDayFirst };

// Chosen from the first line as read, before it is brought to 80 columns.
Layout layoutOfFirstLine(const std::string& line) {
  const bool slashesAt3And6 = mid(line, 3, 1) == "/" && mid(line, 6, 1) == "/";
  if (slashesAt3And6) return mid(line, 40, 3) == "   " ? kModeColumn : kReportMode;
  if (mid(line, 11, 1) == "/" && mid(line, 14, 1) == "/") return kDayFirst;
  return kReportMode;
}

std::string fit12(const std::string& text) { return fitWidth(text, 12); }

// A band in metres (below 100, or exactly 160) becomes the band's frequency
// for the mode; anything else is a frequency already and stays as written.
std::string frequencyOf(const std::string& column, const std::string& mode) {
  double value = leadingNumber(column);
  if (column != "160" && !(value < 100)) return column;
  return bandFrequencyText(std::trunc(value), mode);
}

const FieldLayout<F>& fieldsOf(Layout layout) {
  switch (layout) {
    case kModeColumn: return kModeColumnLine;
    case kDayFirst: return kDayFirstLine;
    case kReportMode: break;
  }
  return kReportModeLine;
}

void parseLine(const ByteRecord& r, Layout layout, TransferRecord& record) {
  const FieldLayout<F>& f = fieldsOf(layout);
  f.copyInto(r, record);
  if (layout == kDayFirst) {
    const std::string d = fitWidth(f.text(r, F::date), 8);  // DD/MM/YY
    record.date() = d.substr(3, 3) + d.substr(0, 3) + d.substr(6, 2);
    record.reportSent() = fit12(f.text(r, F::sent));
  }
  record.time() = timeFromHhmmNumber(f.text(r, F::time));
  // Without a mode column, a three-digit report (599) tells a CW contact.
  if (layout == kReportMode) record.mode() = std::trunc(leadingNumber(f.text(r, F::report))) > 59 ? "CW" : "SSB";
  record.frequency() = frequencyOf(f.text(r, F::band), record.mode());
  record.call() = fit12(f.text(r, F::call));
  record.reportReceived() = fit12(f.text(r, F::received));
}

}  // namespace

void readCtText(ImportContext& context) {
  bool first = true;
  Layout layout = kReportMode;
  // Lines not filled: the layout test looks at the first line before it is padded.
  const ContactLines lines{.columns = kLineWidth, .padding = LinePadding::none};
  importContactLines(context, lines, [&](std::string& line, TransferRecord& record) {
    if (first) layout = layoutOfFirstLine(line);
    first = false;
    line.resize(kLineWidth, ' ');
    parseLine(ByteRecord::over(line), layout, record);
    reportFormStep(record);
    return true;
  });
}

}  // namespace ridu2
