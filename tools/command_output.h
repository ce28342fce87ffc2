// Where a command writes its text: standard output, or a named file that
// appears only when the command has written all of it (it is written under a
// temporary name and renamed at the end, so a failed run leaves any earlier
// file of that name as it was).
#pragma once

#include <filesystem>
#include <string_view>

#include "suite/files.h"

namespace ridu2 {

class CommandOutput {
 public:
  // Empty `file`: standard output.
  explicit CommandOutput(const std::filesystem::path& file = {});
  ~CommandOutput();  // without commit: the temporary file is removed
  CommandOutput(const CommandOutput&) = delete;
  CommandOutput& operator=(const CommandOutput&) = delete;

  void write(std::string_view bytes);
  // Flushes and puts the file in place. Every failure is a RunTimeError.
  void commit();
  bool toFile() const { return !file_.empty(); }

 private:
  std::filesystem::path file_, temporary_;
  OutputFile output_;
  bool committed_ = false;
};

}  // namespace ridu2
