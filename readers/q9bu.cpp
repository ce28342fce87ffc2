// The Q9BU labelled-log reader (source kind 29): a printed log whose contacts
// are blocks of seven lines opened by a line holding "CONTACT #:", each value
// standing at a fixed place after its label ("CALL SIGN:", "DATE:", ...).
// A block cut short by the end of the file is an input-past-end run-time
// error; the contacts before it stay stored.
#include <array>
#include <string>
#include <string_view>

#include "readers/date_forms.h"
#include "readers/import_context.h"
#include "readers/record_loop.h"
#include "readers/text_lines.h"
#include "record/normaliser.h"
#include "record/transfer_record.h"
#include "suite/errors.h"
#include "suite/numbers.h"
#include "suite/suite.h"
#include "suite/text.h"

namespace ridu2 {

namespace {

constexpr size_t kLineWidth = 80;
constexpr std::string_view kBlockMark = "CONTACT #:";

// The block as held: entry 1 the "CONTACT #:" line, entries 2-4 the three
// lines after it, entries 5 and 6 the sixth and seventh lines (the fifth is
// dropped). Entry 0 stays empty.
using Block = std::array<std::string, 7>;

enum class Convert { call, date, time, report, trimmed, frequency, power };

constexpr size_t kRestOfLine = 0;

// Where each value stands: in block entry `entry`, `skip` characters after the
// label's colon, `width` characters (or the rest of the line).
struct Label {
  std::string_view text;
  size_t entry;
  size_t skip;
  size_t width;
  int slot;
  Convert convert;
};

constexpr Label kLabels[] = {
    {"CALL SIGN:", 1, 1, kRestOfLine, kCall, Convert::call},
    {"DATE:", 1, 1, 8, kDate, Convert::date},
    {"BEGIN TIME:", 2, 2, 4, kTime, Convert::time},
    {"HIS RST:", 2, 0, 8, kReportSent, Convert::report},
    {"MY RST:", 2, 0, 8, kReportReceived, Convert::report},
    {"FREQUENCY:", 3, 0, 15, kFrequency, Convert::frequency},
    {"EMISSION:", 3, 0, 8, kMode, Convert::trimmed},
    {"POWER (WATTS):", 3, 0, 8, kPower, Convert::power},
    {"SENT QSL:", 4, 0, 4, kQslSent, Convert::trimmed},
    {"RECEIVED QSL:", 4, 0, 4, kQslReceived, Convert::trimmed},
    {"COMMENT #1:", 5, 0, kRestOfLine, kFlags, Convert::trimmed},
};

// Upper case, with every blank left inside as "/": W1QQX P gives W1QQX/P.
std::string callOf(std::string_view value) {
  std::string call = toUpper(trim(value));
  for (char& c : call)
    if (c == ' ') c = '/';
  return call;
}

// MM/DD/YY, or empty when the slashes are not in their places.
std::string dateOf(std::string_view value) {
  return value.size() >= 6 && value[2] == '/' && value[5] == '/' ? std::string(value) : std::string();
}

// A report written with 0 for blanks ("5 9" printed "509").
std::string reportOf(std::string_view value) {
  std::string report = trim(value);
  for (char& c : report)
    if (c == '0') c = ' ';
  return trim(report);
}

// Digits and the point kept, a unit dropped, trailing zeros of a fraction
// dropped: 14.02500 MHz gives 14.025, 7.000 gives 7, 50.000 gives 50.
std::string frequencyOf(std::string_view value) {
  std::string text = trim(value);
  for (char& c : text)
    if (static_cast<unsigned char>(c) > '9') c = ' ';
  text = trimRight(text);
  if (text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  return text;
}

// Whole watts without thousands separators; empty below 1 watt.
std::string powerOf(std::string_view value) {
  std::string text;
  for (char c : trim(value))
    if (c != ',') text.push_back(c);
  float watts = static_cast<float>(leadingNumber(text));
  return watts >= 1 ? singleText(watts) : std::string();
}

std::string converted(Convert convert, const std::string& value) {
  switch (convert) {
    case Convert::call: return callOf(value);
    case Convert::date: return dateOf(value);
    case Convert::time: return timeFromBlankedHhmm(value);
    case Convert::report: return reportOf(value);
    case Convert::trimmed: return trim(value);
    case Convert::frequency: return frequencyOf(value);
    case Convert::power: return powerOf(value);
  }
  return value;
}

// A label missing from its line leaves its slot empty.
void parseBlock(const Block& block, TransferRecord& record) {
  for (const Label& label : kLabels) {
    const std::string& line = block[label.entry];
    size_t found = line.find(label.text);
    if (found == std::string::npos) continue;
    size_t start = found + label.text.size() + label.skip + 1;  // counted from 1
    std::string value = label.width == kRestOfLine ? mid(line, start) : field(line, start, label.width);
    record[label.slot] = converted(label.convert, value);
  }
}

// Entries 2 to 6 of the block after its first line; false when the file ends first.
bool readRestOfBlock(TextLines& lines, Block& block) {
  std::string dropped;
  return lines.next(block[2]) && lines.next(block[3]) && lines.next(block[4]) && lines.next(dropped) &&
         lines.next(block[5]) && lines.next(block[6]);
}

}  // namespace

void readQ9bu(ImportContext& context) {
  TextLines lines(context.sourceFile, kLineWidth);
  RecordLoop loop(context);
  loop.start();
  Block block;
  while (lines.next(block[1])) {
    if (block[1].find(kBlockMark) == std::string::npos) continue;
    if (!readRestOfBlock(lines, block))
      throw RunTimeError(kInputPastEnd, "the labelled log ends inside a contact block");
    const bool goOn = loop.contact([&](TransferRecord& record) {
      parseBlock(block, record);
      reportFormStep(record);
    });
    if (!goOn) break;
  }
  loop.finish();
}

}  // namespace ridu2
