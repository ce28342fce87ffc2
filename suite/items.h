// Item reading: text files read item by item. Leading blanks and line ends are
// skipped; an item that starts with a double quote runs to the closing quote
// (or the end of its line); any other item runs to the next comma or the end of
// its line. The separator after an item (a comma) is consumed with it. An
// item keeps at most its reader's longest characters; the rest is read and
// dropped, so an item of any length takes no more memory than that.
// Used by the import choices, the state table and the readers of item files.
#pragma once

#include <string>
#include <string_view>

#include "suite/files.h"

namespace ridu2 {

// Longer than any item of the files read item by item.
inline constexpr size_t kLongestItem = 4096;

class ItemReader {
 public:
  explicit ItemReader(InputFile& input, size_t longest = kLongestItem) : input_(input), longest_(longest) {}
  // The next item; false at the end of the file (no item left).
  bool next(std::string& item);

 private:
  InputFile& input_;
  size_t longest_;
};

// Control items of the item files, told by their first three characters in
// any case ("Remote" is a REM item, "Endurance" an END item).
bool isRemItem(std::string_view item);
bool isEndItem(std::string_view item);

}  // namespace ridu2
