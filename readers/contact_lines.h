// Readers whose contacts are lines of a text file: every line, brought to a
// width, is a record of the record loop, offered to the reader's parse; a line
// that holds a contact fills the emptied transfer record. Reading ends at the
// end of the file, a declined confirmation or a stop at Escape.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "readers/text_lines.h"

namespace ridu2 {

struct ImportContext;
struct TransferRecord;

struct ContactLines {
  size_t columns = 80;     // each line brought to this width; 0 keeps it as read
  size_t skippedLines = 0;  // heading lines dropped unread
  int infoRow = 0;          // a row the reader wrote on from column 29, blanked at the end (0: none)
  LinePadding padding = LinePadding::toColumns;  // none: lines are cut to the columns but not filled
};

// Fills `record` (emptied before) from `line`; false for a line that holds no
// contact. It may change the line. The record loop normalises the record.
using ContactLineParse = std::function<bool(std::string& line, TransferRecord& record)>;

void importContactLines(ImportContext& context, const ContactLines& layout, const ContactLineParse& parse);

}  // namespace ridu2
