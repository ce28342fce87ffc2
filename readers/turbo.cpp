// The TURBO reader (source kind 52): the printed log listing of the TURBO
// logging program, one contact a line in fixed columns among titles and other
// lines, which are skipped. A contact line has its date's slashes in columns
// 3 and 6.
#include <string>

#include "readers/contact_lines.h"
#include "readers/fields.h"
#include "readers/import_context.h"
#include "record/normaliser.h"
#include "record/transfer_record.h"
#include "suite/numbers.h"
#include "suite/suite.h"

namespace ridu2 {

namespace {

constexpr size_t kLineWidth = 80;

constexpr Field kLineFields[] = {
    {"date", 1, 8, Take::trimmed},
    {"slash 1", 3, 1},
    {"slash 2", 6, 1},
    {"hour", 10, 2},
    {"minute", 12, 2},
    {"call", 20, 12, Take::trimmed},
    {"frequency", 33, 7, Take::trimmed},
    {"mode", 40, 4, Take::trimmed},
    {"power", 44, 5, Take::trimmed},
    {"report sent", 49, 8, Take::trimmed},
    {"report received", 57, 8, Take::trimmed},
    {"qsl sent", 65, 3, Take::trimmed},
    {"qsl received", 68, 3, Take::trimmed},
    {"name", 71, 8, Take::trimmed},
};
constexpr FieldTable kLine{kLineFields};

}  // namespace

void readTurbo(ImportContext& context) {
  importContactLines(context, {.columns = kLineWidth}, [&](std::string& line, TransferRecord& record) {
    const ByteRecord r(line);
    if (kLine.text(r, "slash 1") != "/" || kLine.text(r, "slash 2") != "/") return false;
    record.call() = kLine.text(r, "call");
    record.date() = kLine.text(r, "date");
    record.time() = kLine.text(r, "hour") + ":" + kLine.text(r, "minute");
    record.frequency() = doubleText(leadingNumber(kLine.text(r, "frequency")));
    record.reportSent() = kLine.text(r, "report sent");
    record.reportReceived() = kLine.text(r, "report received");
    record.qslSent() = kLine.text(r, "qsl sent");
    record.qslReceived() = kLine.text(r, "qsl received");
    record.mode() = kLine.text(r, "mode");
    record.power() = kLine.text(r, "power");
    record.name() = kLine.text(r, "name");
    normaliseRecord(context.suite.settings, record);
    return true;
  });
}

}  // namespace ridu2
