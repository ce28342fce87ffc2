// Source files of the reader tests as seeds of the import fuzz target: when
// RIDU2_SEED_CORPUS names a folder, every small file a test imports is kept
// there as kind-<kind>/<hash of its bytes> (fuzz/seed_corpus.cpp turns them
// into fuzz inputs). Tests running in parallel never see half a file.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "tests/test_support.h"

namespace ridu2::test {

inline void keepAsFuzzSeed(int kind, const std::filesystem::path& file) {
  namespace fs = std::filesystem;
  constexpr uintmax_t kLargestSeed = 64 * 1024;
  const char* folder = std::getenv("RIDU2_SEED_CORPUS");
  std::error_code ec;
  if (!folder || !*folder || !fs::is_regular_file(file, ec) || fs::file_size(file, ec) > kLargestSeed) return;
  const std::string bytes = readFile(file);
  const fs::path kindFolder = fs::path(folder) / ("kind-" + std::to_string(kind));
  fs::create_directories(kindFolder, ec);
  char name[32];
  std::snprintf(name, sizeof name, "%016zx", std::hash<std::string>{}(bytes));
  const fs::path seed = kindFolder / name;
  if (fs::exists(seed, ec)) return;
  fs::path partial = seed;
  partial += "." + std::to_string(::getpid());
  writeFile(partial, bytes);
  fs::rename(partial, seed, ec);
}

}  // namespace ridu2::test
