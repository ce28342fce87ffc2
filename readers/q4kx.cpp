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
#include "record/normaliser.h"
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
constexpr Field kLineFields[] = {
    {"date", 1, 8},  // MM/DD/YY
    {"band", 9, 4, Take::trimmed},
    {"mode", 13, 5, Take::trimmed},
    {"time", 18, 5},  // HH:MM
    {"call", 25, 12, Take::trimmed},
    {"report sent", 37, 4, Take::trimmed},
    {"report received", 41, 4, Take::trimmed},
    {"state", 45, 4, Take::trimmed},
};
constexpr FieldTable kLine{kLineFields};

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
    const ByteRecord r(line);
    const std::string mode = kLine.text(r, "mode");
    record.call() = kLine.text(r, "call");
    record.date() = kLine.text(r, "date");
    record.time() = kLine.text(r, "time");
    record.frequency() = bandFrequencyText(std::trunc(leadingNumber(kLine.text(r, "band"))), mode);
    record.reportSent() = kLine.text(r, "report sent");
    record.reportReceived() = kLine.text(r, "report received");
    const std::string state = kLine.text(r, "state");
    switch (option) {
      case kAddToQth: record.qth() = joined(record.qth(), state); break;
      case kAppendToReport: record.reportReceived() = joined(record.reportReceived(), state); break;
      default: break;
    }
    record.mode() = fitWidth(mode, 4);
    normaliseRecord(suite.settings, record);
    return true;
  });
}

}  // namespace ridu2
