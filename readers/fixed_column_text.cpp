// The fixed-column text reader (source kind 2): one contact per item of a text
// file, fourteen columns of 12 characters, one per transfer-record slot in slot
// order, already in the suite's forms. Only blanks and lengths are changed.
#include <algorithm>
#include <string>

#include "readers/fields.h"
#include "readers/import_context.h"
#include "readers/record_loop.h"
#include "record/transfer_record.h"
#include "suite/files.h"
#include "suite/items.h"
#include "suite/suite.h"
#include "suite/text.h"

namespace ridu2 {

namespace {

// Columns counted from the first character of the item as read (item reading
// skips leading blanks); characters after the 168th are ignored.
// Each column is copied into its slot, cut to the slot's field width.
enum class F {
  call, date, time, frequency, reportSent, reportReceived, name, qth, qslSent, qslReceived, mode, power, code, flags,
  count
};
constexpr FieldLayout<F> kColumns{{
    {F::call, 1, 12, Take::trimmed, kCall},
    {F::date, 13, 12, Take::trimmed, kDate},
    {F::time, 25, 12, Take::trimmed, kTime},
    {F::frequency, 37, 12, Take::trimmed, kFrequency},
    {F::reportSent, 49, 12, Take::trimmed, kReportSent},
    {F::reportReceived, 61, 12, Take::trimmed, kReportReceived},
    {F::name, 73, 12, Take::trimmed, kName},
    {F::qth, 85, 12, Take::trimmed, kQth},
    {F::qslSent, 97, 12, Take::trimmed, kQslSent},
    {F::qslReceived, 109, 12, Take::trimmed, kQslReceived},
    {F::mode, 121, 12, Take::trimmed, kMode},
    {F::power, 133, 12, Take::trimmed, kPower},
    {F::code, 145, 12, Take::trimmed, kCode},
    {F::flags, 157, 12, Take::trimmed, kFlags},
}};
constexpr bool slotsInOrder() {
  for (size_t k = 0; k < kColumns.rows().size(); ++k)
    if (kColumns.rows()[k].slot != static_cast<int>(k) + 1) return false;
  return kColumns.rows().size() == kContactSlots;
}
static_assert(slotsInOrder());
constexpr size_t kItemWidth = 168;  // what the columns read of an item
static_assert(kColumns.length() <= kItemWidth);

// Control characters would upset the columns and the screen. Every byte is
// written, so that the loop runs many bytes at a time.
void controlCharactersToUnderscores(std::string& item) {
  for (char& c : item) c = static_cast<unsigned char>(c) < 32 ? '_' : c;
}

}  // namespace

void readFixedColumnText(ImportContext& context) {
  InputFile input(context.sourceFile, FileEnd::atEofCharacter);
  ItemReader items(input, kItemWidth);
  // Each item is a block of its own: the Escape check comes before its contact is built.
  RecordLoop loop(context, RecordLoop::Escape::perBlock);
  loop.start();
  std::string item;
  while (items.next(item)) {
    if (!loop.blockCheck()) break;
    if (item.empty()) continue;
    controlCharactersToUnderscores(item);
    const bool goOn = loop.contact([&](TransferRecord& record) {
      const ByteRecord line = ByteRecord::over(item);
      for (const auto& column : kColumns.rows()) {
        if (column.position > item.size()) break;
        const int shown = context.suite.fieldWidths[static_cast<size_t>(column.slot)];
        const auto width = static_cast<size_t>(std::max(shown, 0));
        std::string& text = record[column.slot];
        kColumns.textInto(text, line, column.name);
        if (text.size() > width) text.resize(width);
      }
    });
    if (!goOn) break;
  }
  loop.finish();
}

}  // namespace ridu2
