/*
 * Splits an input file into items one call at a time, leaving each line end unread for the next
 * call to skip.
 */
#include "suite/items.h"

#include "suite/text.h"

namespace ridu2 {

bool ItemReader::next(std::string& item) {
  item.clear();
  int c;
  while ((c = input_.peek()) == ' ' || c == '\r' || c == '\n' || c == '\t') input_.get();
  if (c < 0) return false;
  if (c == '"') {
    input_.get();
    c = input_.readUntil(item, "\"\r\n", longest_);
    if (c == '"') input_.get();
    // Whatever stands between the closing quote and the separator is dropped.
    if (c == '"') c = input_.skipUntil(",\r\n");
  } else {
    c = input_.readUntil(item, ",\r\n", longest_);
  }
  // A line end is not consumed, so "a," closing a line gives one item, but "a,,b" gives an empty
  // second.
  if (c == ',') input_.get();
  return true;
}

bool isRemItem(std::string_view item) { return startsWithNoCase(item, "REM"); }
bool isEndItem(std::string_view item) { return startsWithNoCase(item, "END"); }

}  // namespace ridu2
