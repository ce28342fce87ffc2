// Command output to standard output or, through a temporary file, to a named file.
#include "tools/command_output.h"

#include <cstdio>

#include "suite/errors.h"

namespace fs = std::filesystem;

namespace ridu2 {

CommandOutput::CommandOutput(const fs::path& file) : file_(file) {
  if (file_.empty()) return;
  temporary_ = file_;
  temporary_ += ".part";
  std::error_code ec;
  const fs::path folder = file_.has_parent_path() ? file_.parent_path() : fs::path(".");
  if (!fs::is_directory(folder, ec))
    throw RunTimeError(kFileNotFound, "cannot write " + file_.string() + ": no folder " + folder.string());
  try {
    output_.open(temporary_);
  } catch (const RunTimeError& error) {
    // The message names the file the operator asked for, not the temporary one.
    throw RunTimeError(error.number(), "cannot write " + file_.string() + ": " + describeError(error.number()));
  }
}

CommandOutput::~CommandOutput() {
  if (file_.empty() || committed_) return;
  try {
    output_.close();
  } catch (const RunTimeError&) {
    // The file is removed anyway.
  }
  std::error_code ec;
  fs::remove(temporary_, ec);
}

void CommandOutput::write(std::string_view bytes) {
  if (toFile()) {
    output_.write(bytes);
  } else if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) {
    throw RunTimeError(kDeviceIoError, describeError(kDeviceIoError) + ": writing standard output");
  }
}

void CommandOutput::commit() {
  if (!toFile()) {
    if (std::fflush(stdout) != 0) throw RunTimeError(kDeviceIoError, describeError(kDeviceIoError) + ": writing standard output");
    return;
  }
  output_.close();
  std::error_code ec;
  fs::rename(temporary_, file_, ec);
  if (ec) throw RunTimeError(kPathAccessError, "cannot write " + file_.string() + ": " + ec.message());
  committed_ = true;
}

}  // namespace ridu2
