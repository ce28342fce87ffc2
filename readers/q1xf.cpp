// The Q1XF contest-log reader (source kind 31): the text logs of a contest
// program in four line layouts - ARRL Sweepstakes, the ARRL ten- and
// 160-metre contests, lines opening with a double quote, and lines opening
// with the date. The lines themselves switch the layout: a contest title, a
// leading quote or a date's dashes; every layout has its own contact test.
#include <cmath>
#include <string>
#include <string_view>

#include "readers/contact_lines.h"
#include "readers/date_forms.h"
#include "readers/field_conversions.h"
#include "readers/fields.h"
#include "readers/import_context.h"
#include "record/normaliser.h"
#include "record/state_tables.h"
#include "record/transfer_record.h"
#include "suite/numbers.h"
#include "suite/suite.h"
#include "suite/text.h"
#include "suite/text_settings.h"

namespace ridu2 {

namespace {

constexpr size_t kLineWidth = 80;

// Layout 1, ARRL Sweepstakes: a contact when columns 15 and 18 hold "/".
enum class S {
  band, mode, date, mark1, mark2, time, sent, serial, precedence, call, check, section, newSection, count
};
constexpr FieldLayout<S> kSweepstakesLine{{
    {S::band, 5, 3, Take::trimmed},
    {S::mode, 8, 3, Take::trimmed, kMode},
    {S::date, 13, 8, kDate},  // MM/DD/YY
    {S::mark1, 15, 1},
    {S::mark2, 18, 1},
    {S::time, 30, 4},  // HHMM, blanks for leading zeros
    {S::sent, 35, 5, Take::trimmed},
    {S::serial, 40, 5, Take::trimmed},
    {S::precedence, 47, 1},
    {S::call, 49, 13, Take::cleaned, kCall},
    {S::check, 62, 2, Take::trimmed},
    {S::section, 65, 6, Take::trimmed},
    {S::newSection, 71, 6, Take::trimmed},
}};

// Layout 2, ARRL ten- and 160-metre contests: a contact when columns 13 and 16 hold "/".
enum class T { date, mark1, mark2, band, mode, time, call, sent, received, newSection, count };
constexpr FieldLayout<T> kTenMetreLine{{
    {T::date, 11, 8, kDate},  // MM/DD/YY
    {T::mark1, 13, 1},
    {T::mark2, 16, 1},
    {T::band, 21, 3, Take::trimmed},
    {T::mode, 24, 3, Take::trimmed, kMode},
    {T::time, 29, 4},  // HHMM, blanks for leading zeros
    {T::call, 35, 12, Take::cleaned, kCall},
    {T::sent, 49, 9, Take::trimmed, kReportSent},
    {T::received, 58, 9, Take::trimmed, kReportReceived},
    {T::newSection, 69, 7, Take::trimmed},
}};

// Layout 3, lines opening with a double quote: a contact when columns 4 and 7 hold "-".
enum class Q { month, mark1, day, mark2, year, band, mode, time, receivedNumber, call, received, count };
constexpr FieldLayout<Q> kQuotedLine{{
    {Q::month, 2, 2},
    {Q::mark1, 4, 1},
    {Q::day, 5, 2},
    {Q::mark2, 7, 1},
    {Q::year, 10, 2},  // the last two digits of columns 8-11
    {Q::band, 12, 6, Take::trimmed},
    {Q::mode, 20, 3, Take::trimmed, kMode},
    {Q::time, 24, 5, kTime},
    {Q::receivedNumber, 32, 6},
    {Q::call, 38, 12, Take::cleaned, kCall},
    {Q::received, 50, 14},
}};

// Layout 4, lines opening with the date: a contact when columns 3 and 6 hold "-".
enum class D { month, mark1, day, mark2, year, time, kilohertz, mode, call, received, grid, count };
constexpr FieldLayout<D> kDatedLine{{
    {D::month, 1, 2},
    {D::mark1, 3, 1},
    {D::day, 4, 2},
    {D::mark2, 6, 1},
    {D::year, 9, 2},  // the last two digits of columns 7-10
    {D::time, 12, 5, kTime},
    {D::kilohertz, 20, 14},
    {D::mode, 33, 4, Take::trimmed, kMode},
    {D::call, 41, 13, Take::cleaned, kCall},
    {D::received, 54, 12, Take::trimmed},
    {D::grid, 66, 4, Take::trimmed},
}};

static_assert(kSweepstakesLine.length() <= kLineWidth && kTenMetreLine.length() <= kLineWidth &&
              kQuotedLine.length() <= kLineWidth && kDatedLine.length() <= kLineWidth);

enum LineLayout { kSweepstakes = 1, kTenMetre, kQuoted, kDated };

constexpr int kSentOverride = setting::kFirstOverride + kReportSent;  // the normaliser's override text for report_sent

// Whether both marks of a layout hold `mark`.
template <typename Name>
bool marked(const FieldLayout<Name>& fields, const std::string& line, char mark) {
  const ByteRecord r = ByteRecord::over(line);
  const std::string expected(1, mark);
  return fields.text(r, Name::mark1) == expected && fields.text(r, Name::mark2) == expected;
}

bool isContactLine(const std::string& line, LineLayout layout) {
  switch (layout) {
    case kSweepstakes: return marked(kSweepstakesLine, line, '/');
    case kTenMetre: return marked(kTenMetreLine, line, '/');
    case kQuoted: return marked(kQuotedLine, line, '-');
    case kDated: return marked(kDatedLine, line, '-');
  }
  return false;
}

// Grid locator test: at least four characters, two letters and two digits
// first (letters in either case; blanks around are ignored).
bool isGridLocator(std::string_view text) {
  const std::string g = toUpper(trim(text));
  return g.size() >= 4 && isUpperLetter(g[0]) && isUpperLetter(g[1]) && isDigit(g[2]) && isDigit(g[3]);
}

class Q1xfReader {
 public:
  explicit Q1xfReader(ImportContext& context) : context_(context) {}

  void run() {
    LineLayout layout = kTenMetre;
    importContactLines(context_, {.columns = kLineWidth}, [&](std::string& line, TransferRecord& record) {
      if (line[0] == '"') layout = kQuoted;
      if (line[2] == '-' && line[5] == '-') layout = kDated;
      if (!isContactLine(line, layout)) {
        layout = layoutOfTitle(line, layout);
        return false;
      }
      parse(line, layout, record);
      return true;
    });
  }

 private:
  // Contest titles are matched as written, capitals only.
  static LineLayout layoutOfTitle(const std::string& line, LineLayout layout) {
    if (line.find("ARRL SWEEPSTAKES") != std::string::npos) layout = kSweepstakes;
    if (line.find("ARRL TEN METER CONTEST") != std::string::npos) layout = kTenMetre;
    if (line.find("ARRL 160 METER CONTEST") != std::string::npos) layout = kTenMetre;
    if (line[0] == '"') layout = kQuoted;
    return layout;
  }

  void parse(const std::string& line, LineLayout layout, TransferRecord& record) {
    const ByteRecord r = ByteRecord::over(line);
    switch (layout) {
      case kSweepstakes: parseSweepstakes(r, record); break;
      case kTenMetre: parseTenMetre(r, record); break;
      case kQuoted: parseQuoted(r, record); break;
      case kDated: parseDated(r, record); break;
    }
    // Sweepstakes takes the section before the report-form step, the others after it.
    if (layout == kSweepstakes) sectionToQth(context_.states, record);
    reportFormStep(record);
    if (layout != kSweepstakes) sectionToQth(context_.states, record);
  }

  void parseSweepstakes(const ByteRecord& r, TransferRecord& record) {
    const auto& f = kSweepstakesLine;
    f.copyInto(r, record);
    record.time() = timeFromBlankedHhmm(f.text(r, S::time));
    record.reportSent() = cut(f.text(r, S::sent) + " " + context_.suite.text(kSentOverride), 12);
    record.reportReceived() = cut(
        trim(f.text(r, S::serial) + " " + f.text(r, S::precedence) + " " + f.text(r, S::check) + " " +
             f.text(r, S::section)),
        12);
    std::string newSection = f.text(r, S::newSection);
    if (!newSection.empty()) record.flags() = "New section #" + newSection;
    record.frequency() = bandFrequencyText(leadingNumber(f.text(r, S::band)), record.mode());
  }

  void parseTenMetre(const ByteRecord& r, TransferRecord& record) {
    const auto& f = kTenMetreLine;
    f.copyInto(r, record);
    record.time() = timeFromBlankedHhmm(f.text(r, T::time));
    std::string newSection = f.text(r, T::newSection);
    if (!newSection.empty()) record.flags() = cut("New section - " + newSection, 20);
    record.frequency() = bandFrequencyText(leadingNumber(f.text(r, T::band)), record.mode());
  }

  void parseQuoted(const ByteRecord& r, TransferRecord& record) {
    const auto& f = kQuotedLine;
    f.copyInto(r, record);
    record.date() = f.text(r, Q::month) + "/" + f.text(r, Q::day) + "/" + f.text(r, Q::year);
    std::string received = f.text(r, Q::received);
    std::string number = f.text(r, Q::receivedNumber);
    if (trim(number) != "0") received = number + " " + received;
    record.reportReceived() = cut(collapseBlanks(received), 12);
    record.frequency() = bandFrequencyText(leadingNumber(f.text(r, Q::band)), record.mode());
  }

  void parseDated(const ByteRecord& r, TransferRecord& record) {
    const auto& f = kDatedLine;
    f.copyInto(r, record);
    record.date() = f.text(r, D::month) + "/" + f.text(r, D::day) + "/" + f.text(r, D::year);
    record.frequency() = doubleText(std::trunc(leadingNumber(f.text(r, D::kilohertz))) / 1000);
    record.reportSent() = record.mode() == "CW" ? "599" : "59";
    std::string received = collapseBlanks(f.text(r, D::received));
    if (received.empty()) received = record.reportSent();
    std::string grid = f.text(r, D::grid);
    if (isGridLocator(grid))
      record.flags() = "/g" + grid;
    else if (!grid.empty())
      received += " " + grid;
    record.reportReceived() = trim(received);
  }

  ImportContext& context_;
};

}  // namespace

void readQ1xf(ImportContext& context) { Q1xfReader(context).run(); }

}  // namespace ridu2
