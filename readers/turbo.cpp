// The TURBO reader (source kind 52): the printed log listing of the TURBO
// logging program, one contact a line in fixed columns among titles and other
// lines, which are skipped. A contact line has its date's slashes in columns
// 3 and 6.
#include <string>

#include "readers/contact_lines.h"
#include "readers/fields.h"
#include "readers/import_context.h"
#include "record/transfer_record.h"
#include "suite/numbers.h"
#include "suite/suite.h"

namespace ridu2 {

namespace {

constexpr size_t kLineWidth = 80;

enum class F {
  date, slash1, slash2, hour, minute, call, frequency, mode, power, reportSent, reportReceived, qslSent, qslReceived,
  name, count
};
constexpr FieldLayout<F> kLine{{
    {F::date, 1, 8, Take::trimmed, kDate},
    {F::slash1, 3, 1},
    {F::slash2, 6, 1},
    {F::hour, 10, 2},
    {F::minute, 12, 2},
    {F::call, 20, 12, Take::trimmed, kCall},
    {F::frequency, 33, 7, Take::trimmed},
    {F::mode, 40, 4, Take::trimmed, kMode},
    {F::power, 44, 5, Take::trimmed, kPower},
    {F::reportSent, 49, 8, Take::trimmed, kReportSent},
    {F::reportReceived, 57, 8, Take::trimmed, kReportReceived},
    {F::qslSent, 65, 3, Take::trimmed, kQslSent},
    {F::qslReceived, 68, 3, Take::trimmed, kQslReceived},
    {F::name, 71, 8, Take::trimmed, kName},
}};
static_assert(kLine.length() <= kLineWidth);

}  // namespace

void readTurbo(ImportContext& context) {
  importContactLines(context, {.columns = kLineWidth}, [&](std::string& line, TransferRecord& record) {
    const ByteRecord r = ByteRecord::over(line);
    if (kLine.text(r, F::slash1) != "/" || kLine.text(r, F::slash2) != "/") return false;
    kLine.copyInto(r, record);
    record.time() = kLine.text(r, F::hour) + ":" + kLine.text(r, F::minute);
    record.frequency() = doubleText(leadingNumber(kLine.text(r, F::frequency)));
    return true;
  });
}

}  // namespace ridu2
