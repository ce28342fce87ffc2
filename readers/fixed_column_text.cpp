// The fixed-column text reader (source kind 2): one contact per item of a text
// file, fourteen columns of 12 characters, one per transfer-record slot in slot
// order, already in the suite's forms. Only blanks and lengths are changed.
#include <algorithm>
#include <iterator>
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
constexpr Field kColumnFields[] = {
    {"call", 1, 12, Take::trimmed},
    {"date", 13, 12, Take::trimmed},
    {"time", 25, 12, Take::trimmed},
    {"frequency", 37, 12, Take::trimmed},
    {"report sent", 49, 12, Take::trimmed},
    {"report received", 61, 12, Take::trimmed},
    {"name", 73, 12, Take::trimmed},
    {"qth", 85, 12, Take::trimmed},
    {"qsl sent", 97, 12, Take::trimmed},
    {"qsl received", 109, 12, Take::trimmed},
    {"mode", 121, 12, Take::trimmed},
    {"power", 133, 12, Take::trimmed},
    {"code", 145, 12, Take::trimmed},
    {"flags", 157, 12, Take::trimmed},
};
static_assert(std::size(kColumnFields) == kContactSlots);
constexpr size_t kItemWidth = 168;  // what the columns read of an item

// Control characters would upset the columns and the screen.
void controlCharactersToUnderscores(std::string& item) {
  for (char& c : item)
    if (static_cast<unsigned char>(c) < 32) c = '_';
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
      for (int slot = 1; slot <= kContactSlots; ++slot) {
        const Field& column = kColumnFields[slot - 1];
        if (column.position > item.size()) break;
        const size_t width = static_cast<size_t>(std::max(context.suite.fieldWidths[static_cast<size_t>(slot)], 0));
        std::string& text = record[slot];
        line.textInto(text, column.position, column.width);
        takeInPlace(column.take, text);
        if (text.size() > width) text.resize(width);
      }
    });
    if (!goOn) break;
  }
  loop.finish();
}

}  // namespace ridu2
