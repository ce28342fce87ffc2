// Text lines of a source file, one at a time (a line ends at CR LF, LF or CR),
// each cut to `columns` characters and, unless told otherwise, filled with
// blanks to that width; with 0 columns, whole as read. The text ends at the end
// of the file or at an MS-DOS end-of-file character. Memory stays flat: one
// line at a time, and never more of it than the columns.
#pragma once

#include <filesystem>
#include <string>

#include "suite/files.h"

namespace ridu2 {

enum class LinePadding { toColumns, none };

class TextLines {
 public:
  explicit TextLines(const std::filesystem::path& file, size_t columns = 0,
                     LinePadding padding = LinePadding::toColumns)
      : input_(file, FileEnd::atEofCharacter), columns_(columns), padding_(padding) {}

  // The next line; false at the end of the text.
  bool next(std::string& line) {
    if (!input_.readLine(line, columns_ > 0 ? columns_ : std::string::npos)) return false;
    if (padding_ == LinePadding::toColumns && columns_ > 0) line.resize(columns_, ' ');
    return true;
  }

 private:
  InputFile input_;
  size_t columns_;
  LinePadding padding_;
};

}  // namespace ridu2
