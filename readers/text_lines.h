// Text lines of a source file, one at a time (a line ends at CR LF, LF or CR),
// each brought to exactly `columns` characters (blanks appended, the rest cut)
// or, with 0 columns, as it stands. Memory stays flat: one line at a time.
#pragma once

#include <filesystem>
#include <string>

#include "suite/files.h"

namespace ridu2 {

class TextLines {
 public:
  explicit TextLines(const std::filesystem::path& file, size_t columns = 0) : input_(file), columns_(columns) {}

  // The next line; false at the end of the file.
  bool next(std::string& line) {
    if (!input_.readLine(line)) return false;
    if (columns_ > 0) line.resize(columns_, ' ');
    return true;
  }

 private:
  InputFile input_;
  size_t columns_;
};

}  // namespace ridu2
