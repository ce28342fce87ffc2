// The Q4KX reader (source kind 7): a contest log as plain text, one contact a
// line in fixed columns, with the band in metres and the received US state.
// Before reading, the operator chooses where an identified state goes: into
// the QTH, after the received report, or nowhere.
#include <cmath>
#include <string>
#include <vector>

#include "readers/contact_lines.h"
#include "readers/field_conversions.h"
#include "readers/fields.h"
#include "readers/import_context.h"
#include "record/transfer_record.h"
#include "suite/dialogs.h"
#include "suite/numbers.h"
#include "suite/suite.h"
#include "suite/text.h"
#include "suite/text_settings.h"

namespace ridu2 {

namespace {

constexpr size_t kLineWidth = 80;

// Every line is taken for a contact.
enum class F { date, band, mode, time, call, reportSent, reportReceived, state, count };
constexpr FieldLayout<F> kLine{{
    {F::date, 1, 8, kDate},  // MM/DD/YY
    {F::band, 9, 4, Take::trimmed},
    {F::mode, 13, 5, Take::trimmed},
    {F::time, 18, 5, kTime},  // HH:MM
    {F::call, 25, 12, Take::trimmed, kCall},
    {F::reportSent, 37, 4, Take::trimmed, kReportSent},
    {F::reportReceived, 41, 4, Take::trimmed, kReportReceived},
    {F::state, 45, 4, Take::trimmed},
}};
static_assert(kLine.length() <= kLineWidth);

enum StateOption { kAddToQth = 1, kAppendToReport = 2, kLeaveOut = 3 };

// The " US State Option " dialog; option 3 is preselected, and a dialog left
// without a choice (cancelled included) keeps it.
StateOption askStateOption(Suite& suite) {
  const std::vector<std::string> lines = {
      " US State Option ",
      "< OK >",
      "< Cancel >",
      " ",
      "Here you may choose how you want to",
      "handle a US State if identified.   ",
      " ",
      "( ) Add to the QTH field",
      "( ) Append to the end of the report",
      "( ) Don't do anything",
  };
  const int chosen = askOption(suite, lines, kLeaveOut).option;
  return chosen >= 1 && chosen <= 3 ? static_cast<StateOption>(chosen) : kLeaveOut;
}

// `text` followed by a blank and `more`, or `more` alone when `text` is empty.
std::string joined(const std::string& text, const std::string& more) { return text.empty() ? more : text + " " + more; }

}  // namespace

void readQ4kx(ImportContext& context) {
  Suite& suite = context.suite;
  const StateOption option = askStateOption(suite);
  // Left in the reader-variant setting as " 1", " 2" or " 3", as the program always has.
  suite.text(setting::kReaderVariant) = numberText(option);
  importContactLines(context, {.columns = kLineWidth}, [&](std::string& line, TransferRecord& record) {
    const ByteRecord r = ByteRecord::over(line);
    kLine.copyInto(r, record);
    const std::string mode = kLine.text(r, F::mode);
    record.frequency() = bandFrequencyText(std::trunc(leadingNumber(kLine.text(r, F::band))), mode);
    const std::string state = kLine.text(r, F::state);
    switch (option) {
      case kAddToQth: record.qth() = joined(record.qth(), state); break;
      case kAppendToReport: record.reportReceived() = joined(record.reportReceived(), state); break;
      default: break;
    }
    record.mode() = fitWidth(mode, 4);
    return true;
  });
}

}  // namespace ridu2
