// The parse of a small data file kept for the life of the process with the
// bytes it was made from: every start of an import (and the look at the source
// kind before it) loads the same settings, state table and import menu, and
// parsing them again costs far more than reading and comparing their bytes.
// A result is found by the file's whole content, never by its name or time
// stamp, so a changed file is always parsed anew. The last content parsed is
// kept, one for each kind of file.
#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "suite/files.h"

namespace ridu2 {

// Files larger than this are parsed as they are read and not kept.
inline constexpr size_t kMostParsedOnceBytes = 64 * 1024;

template <class T>
class ParsedOnce {
 public:
  // True, with `out` set to the result, when `bytes` are what was parsed last.
  bool find(std::string_view bytes, T& out) {
    std::lock_guard<std::mutex> lock(guard_);
    if (!parsed_ || bytes != bytes_) return false;
    out = *parsed_;
    return true;
  }
  // Keeps what `bytes` parsed to (bytes of a whole file of at most kMostParsedOnceBytes).
  void keep(std::string bytes, const T& parsed) {
    std::lock_guard<std::mutex> lock(guard_);
    bytes_ = std::move(bytes);
    parsed_ = parsed;
  }

  // Sets `out` to what `parse(input, out)` makes of `file` read from its
  // start: the result kept for the same bytes, else a parse of its own, kept
  // when it ends normally. `parse` must give the same result whatever `out`
  // held before.
  template <class Parse>
  void load(const std::filesystem::path& file, T& out, Parse&& parse) {
    InputFile input(file);
    std::string bytes = input.read(kMostParsedOnceBytes + 1);
    const bool whole = bytes.size() <= kMostParsedOnceBytes;
    if (whole && find(bytes, out)) return;
    input.seek(0);
    parse(input, out);
    if (whole) keep(std::move(bytes), out);
  }

 private:
  std::mutex guard_;
  std::string bytes_;
  std::optional<T> parsed_;
};

}  // namespace ridu2
