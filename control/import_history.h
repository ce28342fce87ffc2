// The import history of a data directory, IMPORTS.DAT: one line per import
// that stored contacts (when, source kind, the file's size and a hash of its
// content, the counts, the file's name), so that the same file is noticed
// before it is imported a second time. A file is known by its size and
// content, whatever its name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <future>
#include <optional>
#include <string>

namespace ridu2 {

inline constexpr const char* kImportHistoryFile = "IMPORTS.DAT";

// The hash field of the history: "w" and 16 hexadecimal digits of the content
// hashed eight bytes at a time. Histories written before hold 16 digits of a
// byte-at-a-time FNV-1a hash, which is as good but reads a big file several
// times slower; such an entry is still found: when its size matches, the file
// is hashed that way too.
struct SourceIdentity {
  uint64_t size = 0;
  std::string hash;
  std::filesystem::path file;  // where the content is, for the older hash
};

// Reads the file once, in blocks; a RunTimeError when it cannot be read.
SourceIdentity identityOf(const std::filesystem::path& file);
// The older hash of the file's content (16 hexadecimal digits).
std::string byteWiseHashOf(const std::filesystem::path& file);

// A source's identity worked out while the import reads the file: a big file
// is hashed on a thread of its own and its size is known at once, so only a
// history that holds a file of the same size waits for the hash before the
// import starts.
class SourceIdentityInProgress {
 public:
  explicit SourceIdentityInProgress(const std::filesystem::path& file);
  uint64_t size() const { return size_; }
  // Waits for the hash; a RunTimeError when the file could not be read.
  SourceIdentity get() const { return hashed_.get(); }

 private:
  uint64_t size_ = 0;
  std::shared_future<SourceIdentity> hashed_;
};

struct ImportEntry {
  std::string when;  // local time, YYYY-MM-DD HH:MM
  int kind = 0;
  SourceIdentity source;
  int32_t imported = 0, rejected = 0, duplicates = 0;
  std::string file;  // as given to the import
};

class ImportHistory {
 public:
  explicit ImportHistory(std::filesystem::path dataDirectory);
  // The latest import of a file of this size and content; lines that cannot
  // be read (a line cut short by a crash) are passed over.
  std::optional<ImportEntry> find(const SourceIdentity& source) const;
  // Whether any readable line names a file of `size` bytes: only then can
  // find() give an entry.
  bool holdsFileOfSize(uint64_t size) const;
  // Appends one line; `entry.when` is filled in when empty.
  void record(ImportEntry entry) const;

 private:
  std::filesystem::path file_;
};

// "FILE was imported on WHEN (kind N, n contacts stored)".
std::string describeEarlierImport(const ImportEntry& entry);

}  // namespace ridu2
