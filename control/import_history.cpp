// The import history: IMPORTS.DAT, text, one import a line, fields separated
// by "|" with the file name last (so it may hold any character but a line end):
// WHEN|KIND|SIZE|HASH|IMPORTED|REJECTED|DUPLICATES|FILE
#include "control/import_history.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "suite/errors.h"
#include "suite/files.h"

namespace ridu2 {

namespace {

constexpr size_t kFields = 8;

std::string localNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

// The first kFields - 1 fields split at "|", the rest of the line the last.
bool splitEntry(const std::string& line, std::vector<std::string>& fields) {
  fields.clear();
  size_t from = 0;
  for (size_t i = 0; i + 1 < kFields; ++i) {
    size_t bar = line.find('|', from);
    if (bar == std::string::npos) return false;
    fields.push_back(line.substr(from, bar - from));
    from = bar + 1;
  }
  fields.push_back(line.substr(from));
  return true;
}

bool toNumber(const std::string& text, long long& value) {
  if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::stoll(text);
  return true;
}

std::optional<ImportEntry> parseEntry(const std::string& line) {
  std::vector<std::string> f;
  if (!splitEntry(line, f)) return std::nullopt;
  long long kind, size, imported, rejected, duplicates;
  if (!toNumber(f[1], kind) || !toNumber(f[2], size) || !toNumber(f[4], imported) || !toNumber(f[5], rejected) ||
      !toNumber(f[6], duplicates) || f[3].size() != 16)
    return std::nullopt;
  ImportEntry entry;
  entry.when = f[0];
  entry.kind = static_cast<int>(kind);
  entry.source = {static_cast<uint64_t>(size), f[3]};
  entry.imported = static_cast<int32_t>(imported);
  entry.rejected = static_cast<int32_t>(rejected);
  entry.duplicates = static_cast<int32_t>(duplicates);
  entry.file = f[7];
  return entry;
}

}  // namespace

SourceIdentity identityOf(const std::filesystem::path& file) {
  InputFile input(file);
  uint64_t hash = 0xcbf29ce484222325ULL;  // FNV-1a
  SourceIdentity identity;
  for (std::string_view block; !(block = input.readBuffered()).empty();) {
    identity.size += block.size();
    for (unsigned char c : block) {
      hash ^= c;
      hash *= 0x100000001b3ULL;
    }
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, hash);
  identity.hash = text;
  return identity;
}

ImportHistory::ImportHistory(std::filesystem::path dataDirectory) {
  std::filesystem::path found = LocateDataFile(dataDirectory, kImportHistoryFile);
  file_ = found.empty() ? dataDirectory / kImportHistoryFile : found;
}

std::optional<ImportEntry> ImportHistory::find(const SourceIdentity& source) const {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file_, error)) return std::nullopt;
  InputFile input(file_);
  std::optional<ImportEntry> latest;
  std::string line;
  while (input.readLine(line, 4096)) {
    std::optional<ImportEntry> entry = parseEntry(line);
    if (entry && entry->source.size == source.size && entry->source.hash == source.hash) latest = entry;
  }
  return latest;
}

void ImportHistory::record(ImportEntry entry) const {
  if (entry.when.empty()) entry.when = localNow();
  std::string name = entry.file;
  for (char& c : name)
    if (c == '\r' || c == '\n') c = ' ';
  const std::string line = entry.when + "|" + std::to_string(entry.kind) + "|" + std::to_string(entry.source.size) +
                           "|" + entry.source.hash + "|" + std::to_string(entry.imported) + "|" +
                           std::to_string(entry.rejected) + "|" + std::to_string(entry.duplicates) + "|" + name + "\n";
  // One append of the whole line: a crash leaves at worst a last line cut short, which find passes over.
  int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) throw RunTimeError(kPermissionDenied, "cannot write " + file_.string() + ": " + std::strerror(errno));
  ssize_t written = ::write(fd, line.data(), line.size());
  int savedErrno = errno;
  ::close(fd);
  if (written != static_cast<ssize_t>(line.size()))
    throw RunTimeError(kDiskFull, "cannot write " + file_.string() + ": " + std::strerror(written < 0 ? savedErrno : ENOSPC));
}

std::string describeEarlierImport(const ImportEntry& entry) {
  return entry.file + " was imported on " + entry.when + " (kind " + std::to_string(entry.kind) + ", " +
         std::to_string(entry.imported) + " contacts stored)";
}

}  // namespace ridu2
