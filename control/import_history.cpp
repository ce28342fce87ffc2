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
#include <algorithm>
#include <vector>

#include "suite/errors.h"
#include "suite/files.h"

namespace ridu2 {

namespace {

// Recognises a source file by its size and content hash and keeps a text line for each recorded
// import. A file is first turned into a SourceIdentity, hashed on its own thread when big or on
// the first get() when small. holdsFileOfSize then answers from the size alone, find compares
// hashes, and record appends the new line. Both readers go through parseEntry, whose field order
// must stay the one record writes. ImportHistory keeps only the path and reads the file again on
// each call.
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
  // Takes seven fields, each of which needs a bar after it; a line with fewer than seven bars is
  // refused, so a line cut short before its name is skipped by the readers.
  for (size_t i = 0; i + 1 < kFields; ++i) {
    size_t bar = line.find('|', from);
    if (bar == std::string::npos) return false;
    fields.push_back(line.substr(from, bar - from));
    from = bar + 1;
  }
  // Bars in the file name survive here: a line ending in "|0|A|B.LOG" gives the last field
  // "A|B.LOG".
  fields.push_back(line.substr(from));
  return true;
}

bool toNumber(const std::string& text, long long& value) {
  // Eighteen digits fit in a long long, so stoll cannot throw for any text that passes; signs,
  // blanks and an empty field are refused.
  if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::stoll(text);
  return true;
}

std::string hexDigits(uint64_t hash) {
  char text[17];
  // The zero padding matters: 0xab becomes fourteen zeros and "ab", and the hash kinds are told
  // apart by their length.
  std::snprintf(text, sizeof text, "%016" PRIx64, hash);
  return text;
}

constexpr char kWordHashMark = 'w';

// The mark makes this kind 17 characters against 16 for the byte-wise one, so a hash of one kind
// can never equal one of the other.
bool isWordHash(const std::string& hash) { return hash.size() == 17 && hash[0] == kWordHashMark; }
bool isByteWiseHash(const std::string& hash) { return hash.size() == 16; }

std::optional<ImportEntry> parseEntry(const std::string& line) {
  std::vector<std::string> f;
  if (!splitEntry(line, f)) return std::nullopt;
  long long kind, size, imported, rejected, duplicates;
  if (!toNumber(f[1], kind) || !toNumber(f[2], size) || !toNumber(f[4], imported) || !toNumber(f[5], rejected) ||
      !toNumber(f[6], duplicates) || !(isWordHash(f[3]) || isByteWiseHash(f[3])))
    return std::nullopt;
  ImportEntry entry;
  entry.when = f[0];
  entry.kind = static_cast<int>(kind);
  entry.source.size = static_cast<uint64_t>(size);
  entry.source.hash = f[3];
  entry.imported = static_cast<int32_t>(imported);
  entry.rejected = static_cast<int32_t>(rejected);
  entry.duplicates = static_cast<int32_t>(duplicates);
  entry.file = f[7];
  return entry;
}

}  // namespace

namespace {

// Four lanes of eight bytes, each multiplied and rotated on its own so that
// the multiplications overlap; the lanes, the tail and the size are folded
// and mixed at the end. The same bytes give the same hash however the file's
// blocks fall: a stripe cut by a block end is completed from the next.
class WordHash {
 public:
  // Blocks may have any length. With 20 bytes held and 50 arriving, 12 complete the held stripe,
  // the next 32 are mixed straight from the block and the last 6 are held for the next call.
  void add(std::string_view bytes) {
    size_ += bytes.size();
    if (held_ > 0) {
      const size_t take = std::min(bytes.size(), kStripe - held_);
      std::memcpy(stripe_ + held_, bytes.data(), take);
      held_ += take;
      bytes.remove_prefix(take);
      // The block was used up without filling the stripe; going on would overwrite the held bytes
      // from the start of stripe_.
      if (held_ < kStripe) return;
      mixStripe(stripe_);
      held_ = 0;
    }
    while (bytes.size() >= kStripe) {
      mixStripe(bytes.data());
      bytes.remove_prefix(kStripe);
    }
    std::memcpy(stripe_, bytes.data(), bytes.size());
    held_ = bytes.size();
  }

  uint64_t size() const { return size_; }
  // Works on copies of the state and changes nothing. The size goes in first, then the lanes in
  // order, then the held bytes one at a time.
  uint64_t finish() const {
    uint64_t hash = size_ * kPrime1;
    for (uint64_t lane : lanes_) hash = rotate(hash ^ avalanche(lane), 27) * kPrime1 + kPrime2;
    // Without the cast to unsigned char, bytes from 0x80 up would be sign-extended where char is
    // signed and give another hash.
    for (size_t at = 0; at < held_; ++at) hash = rotate(hash ^ (static_cast<unsigned char>(stripe_[at]) * kPrime2), 11) * kPrime1;
    return avalanche(hash);
  }

 private:
  static constexpr size_t kStripe = 32;
  static constexpr uint64_t kPrime1 = 0x9e3779b185ebca87ULL, kPrime2 = 0xc2b2ae3d27d4eb4fULL;
  // `by` must lie between 1 and 63: with 0 the right shift would be by 64 bits, which is
  // undefined.
  static uint64_t rotate(uint64_t x, int by) { return (x << by) | (x >> (64 - by)); }
  static uint64_t avalanche(uint64_t x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    return x ^ (x >> 33);
  }
  void mixStripe(const char* at) {
    for (size_t lane = 0; lane < 4; ++lane) {
      uint64_t word;
      // Copied rather than read through a pointer cast, because a stripe inside a block need not
      // be aligned for uint64_t.
      std::memcpy(&word, at + lane * 8, 8);
      lanes_[lane] = rotate(lanes_[lane] + word * kPrime2, 31) * kPrime1;
    }
  }
  // These start values, like the primes and rotations, are part of the stored format: changing one
  // means that "w" entries already in the history no longer match their files.
  uint64_t lanes_[4] = {kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};
  char stripe_[kStripe] = {};
  size_t held_ = 0;
  uint64_t size_ = 0;
};

}  // namespace

SourceIdentity identityOf(const std::filesystem::path& file) {
  InputFile input(file);
  WordHash hash;
  for (std::string_view block; !(block = input.readBuffered()).empty();) hash.add(block);
  SourceIdentity identity;
  identity.file = file;
  // A char plus a string joins them, giving the 17 characters that isWordHash asks for.
  identity.hash = kWordHashMark + hexDigits(hash.finish());
  identity.size = hash.size();
  return identity;
}

namespace {
// Below this a file is hashed at once: a thread would cost more than it saves.
constexpr uint64_t kHashAtOnceBelow = 8u << 20;
}  // namespace

SourceIdentityInProgress::SourceIdentityInProgress(const std::filesystem::path& file) {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(file, error);
  // A size that cannot be read counts as 0, which picks the deferred launch; an error in reading
  // the file then comes out of get().
  size_ = error ? 0 : static_cast<uint64_t>(size);
  const auto launch = size_ < kHashAtOnceBelow ? std::launch::deferred : std::launch::async;
  // A deferred hash runs in the first get() and not at all if nobody asks. The lambda holds its
  // own copy of the path, since it can run after the constructor has returned. The shared future
  // lets get() be called repeatedly, as the history check and the later record do.
  hashed_ = std::async(launch, [file] { return identityOf(file); }).share();
}

std::string byteWiseHashOf(const std::filesystem::path& file) {
  InputFile input(file);
  uint64_t hash = 0xcbf29ce484222325ULL;  // FNV-1a
  for (std::string_view block; !(block = input.readBuffered()).empty();)
    for (unsigned char c : block) {
      // The exclusive-or comes before the multiplication, which is what makes it FNV-1a; older
      // entries match only with this order.
      hash ^= c;
      hash *= 0x100000001b3ULL;
    }
  return hexDigits(hash);
}

ImportHistory::ImportHistory(std::filesystem::path dataDirectory) {
  std::filesystem::path found = LocateDataFile(dataDirectory, kImportHistoryFile);
  // When no history is found, the path still names the file that record will create.
  file_ = found.empty() ? dataDirectory / kImportHistoryFile : found;
}

std::optional<ImportEntry> ImportHistory::find(const SourceIdentity& source) const {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file_, error)) return std::nullopt;
  InputFile input(file_);
  std::optional<ImportEntry> latest;
  std::optional<std::string> byteWise;  // hashed the older way when an older entry has the size
  std::string line;
  while (input.readLine(line, 4096)) {
    std::optional<ImportEntry> entry = parseEntry(line);
    // The size is compared first because it costs nothing, while the older hash means reading the
    // whole source again.
    if (!entry || entry->source.size != source.size) continue;
    // No return here: lines are appended in order, so a later match replaces an earlier one and
    // the last import wins.
    if (entry->source.hash == source.hash) latest = entry;
    if (isByteWiseHash(entry->source.hash) && !source.file.empty()) {
      // Worked out at most once per call, however many older entries share the size.
      if (!byteWise) byteWise = byteWiseHashOf(source.file);
      if (entry->source.hash == *byteWise) latest = entry;
    }
  }
  return latest;
}

bool ImportHistory::holdsFileOfSize(uint64_t size) const {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file_, error)) return false;
  InputFile input(file_);
  std::string line;
  while (input.readLine(line, 4096)) {
    std::optional<ImportEntry> entry = parseEntry(line);
    if (entry && entry->source.size == size) return true;
  }
  return false;
}

void ImportHistory::record(ImportEntry entry) const {
  if (entry.when.empty()) entry.when = localNow();
  std::string name = entry.file;
  // A line end inside the name would split the entry in two; bars may stay because the name is the
  // last field.
  for (char& c : name)
    if (c == '\r' || c == '\n') c = ' ';
  const std::string line = entry.when + "|" + std::to_string(entry.kind) + "|" + std::to_string(entry.source.size) +
                           "|" + entry.source.hash + "|" + std::to_string(entry.imported) + "|" +
                           std::to_string(entry.rejected) + "|" + std::to_string(entry.duplicates) + "|" + name + "\n";
  // One append of the whole line: a crash leaves at worst a last line cut short, which find passes over.
  int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) throw RunTimeError(kPermissionDenied, "cannot write " + file_.string() + ": " + std::strerror(errno));
  ssize_t written = ::write(fd, line.data(), line.size());
  // Kept before close, which may set errno itself.
  int savedErrno = errno;
  ::close(fd);
  // A short write sets no errno, so it is reported as ENOSPC; only a result below zero uses the
  // saved value.
  if (written != static_cast<ssize_t>(line.size()))
    throw RunTimeError(kDiskFull, "cannot write " + file_.string() + ": " + std::strerror(written < 0 ? savedErrno : ENOSPC));
}

std::string describeEarlierImport(const ImportEntry& entry) {
  return entry.file + " was imported on " + entry.when + " (kind " + std::to_string(entry.kind) + ", " +
         std::to_string(entry.imported) + " contacts stored)";
}

}  // namespace ridu2
