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
constexpr Field kSweepstakesFields[] = {
    {"band", 5, 3, Take::trimmed},
    {"mode", 8, 3, Take::trimmed},
    {"date", 13, 8},  // MM/DD/YY
    {"mark 1", 15, 1},
    {"mark 2", 18, 1},
    {"time", 30, 4},  // HHMM, blanks for leading zeros
    {"sent", 35, 5, Take::trimmed},
    {"serial", 40, 5, Take::trimmed},
    {"precedence", 47, 1},
    {"call", 49, 13, Take::cleaned},
    {"check", 62, 2, Take::trimmed},
    {"section", 65, 6, Take::trimmed},
    {"new section", 71, 6, Take::trimmed},
};

// Layout 2, ARRL ten- and 160-metre contests: a contact when columns 13 and 16 hold "/".
constexpr Field kTenMetreFields[] = {
    {"date", 11, 8},  // MM/DD/YY
    {"mark 1", 13, 1},
    {"mark 2", 16, 1},
    {"band", 21, 3, Take::trimmed},
    {"mode", 24, 3, Take::trimmed},
    {"time", 29, 4},  // HHMM, blanks for leading zeros
    {"call", 35, 12, Take::cleaned},
    {"sent", 49, 9, Take::trimmed},
    {"received", 58, 9, Take::trimmed},
    {"new section", 69, 7, Take::trimmed},
};

// Layout 3, lines opening with a double quote: a contact when columns 4 and 7 hold "-".
constexpr Field kQuotedFields[] = {
    {"month", 2, 2},
    {"mark 1", 4, 1},
    {"day", 5, 2},
    {"mark 2", 7, 1},
    {"year", 10, 2},  // the last two digits of columns 8-11
    {"band", 12, 6, Take::trimmed},
    {"mode", 20, 3, Take::trimmed},
    {"time", 24, 5},
    {"received number", 32, 6},
    {"call", 38, 12, Take::cleaned},
    {"received", 50, 14},
};

// Layout 4, lines opening with the date: a contact when columns 3 and 6 hold "-".
constexpr Field kDatedFields[] = {
    {"month", 1, 2},
    {"mark 1", 3, 1},
    {"day", 4, 2},
    {"mark 2", 6, 1},
    {"year", 9, 2},  // the last two digits of columns 7-10
    {"time", 12, 5},
    {"kilohertz", 20, 14},
    {"mode", 33, 4, Take::trimmed},
    {"call", 41, 13, Take::cleaned},
    {"received", 54, 12, Take::trimmed},
    {"grid", 66, 4, Take::trimmed},
};

enum LineLayout { kSweepstakes = 1, kTenMetre, kQuoted, kDated };

struct Layout {
  FieldTable fields;
  char mark;  // what columns "mark 1" and "mark 2" hold on a contact line
};

const Layout kLayouts[] = {
    {kSweepstakesFields, '/'},
    {kTenMetreFields, '/'},
    {kQuotedFields, '-'},
    {kDatedFields, '-'},
};

const Layout& layoutOf(LineLayout layout) { return kLayouts[layout - 1]; }

constexpr int kSentOverride = setting::kFirstOverride + kReportSent;  // the normaliser's override text for report_sent

bool isContactLine(const std::string& line, LineLayout layout) {
  const Layout& l = layoutOf(layout);
  const std::string mark(1, l.mark);
  return l.fields.text(line, "mark 1") == mark && l.fields.text(line, "mark 2") == mark;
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
    const ByteRecord r(line);
    const FieldTable& f = layoutOf(layout).fields;
    record.call() = f.text(r, "call");
    record.mode() = f.text(r, "mode");
    switch (layout) {
      case kSweepstakes: parseSweepstakes(r, f, record); break;
      case kTenMetre: parseTenMetre(r, f, record); break;
      case kQuoted: parseQuoted(r, f, record); break;
      case kDated: parseDated(r, f, record); break;
    }
    // Sweepstakes takes the section before the report-form step, the others after it.
    if (layout == kSweepstakes) sectionToQth(context_.states, record);
    reportFormStep(record);
    if (layout != kSweepstakes) sectionToQth(context_.states, record);
    normaliseRecord(context_.suite.settings, record);
  }

  void parseSweepstakes(const ByteRecord& r, const FieldTable& f, TransferRecord& record) {
    record.date() = f.text(r, "date");
    record.time() = timeFromBlankedHhmm(f.text(r, "time"));
    record.reportSent() = cut(f.text(r, "sent") + " " + context_.suite.text(kSentOverride), 12);
    record.reportReceived() = cut(trim(f.text(r, "serial") + " " + f.text(r, "precedence") + " " + f.text(r, "check") +
                                       " " + f.text(r, "section")),
                                  12);
    std::string newSection = f.text(r, "new section");
    if (!newSection.empty()) record.flags() = "New section #" + newSection;
    record.frequency() = bandFrequencyText(leadingNumber(f.text(r, "band")), record.mode());
  }

  void parseTenMetre(const ByteRecord& r, const FieldTable& f, TransferRecord& record) {
    record.date() = f.text(r, "date");
    record.time() = timeFromBlankedHhmm(f.text(r, "time"));
    record.reportSent() = f.text(r, "sent");
    record.reportReceived() = f.text(r, "received");
    std::string newSection = f.text(r, "new section");
    if (!newSection.empty()) record.flags() = cut("New section - " + newSection, 20);
    record.frequency() = bandFrequencyText(leadingNumber(f.text(r, "band")), record.mode());
  }

  void parseQuoted(const ByteRecord& r, const FieldTable& f, TransferRecord& record) {
    record.date() = f.text(r, "month") + "/" + f.text(r, "day") + "/" + f.text(r, "year");
    record.time() = f.text(r, "time");
    std::string received = f.text(r, "received");
    std::string number = f.text(r, "received number");
    if (trim(number) != "0") received = number + " " + received;
    record.reportReceived() = cut(collapseBlanks(received), 12);
    record.frequency() = bandFrequencyText(leadingNumber(f.text(r, "band")), record.mode());
  }

  void parseDated(const ByteRecord& r, const FieldTable& f, TransferRecord& record) {
    record.date() = f.text(r, "month") + "/" + f.text(r, "day") + "/" + f.text(r, "year");
    record.time() = f.text(r, "time");
    record.frequency() = doubleText(std::trunc(leadingNumber(f.text(r, "kilohertz"))) / 1000);
    record.reportSent() = record.mode() == "CW" ? "599" : "59";
    std::string received = collapseBlanks(f.text(r, "received"));
    if (received.empty()) received = record.reportSent();
    std::string grid = f.text(r, "grid");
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
