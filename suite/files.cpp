#include "suite/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "suite/byte_words.h"
#include "suite/errors.h"
#include "suite/fault_points.h"
#include "suite/text.h"

namespace fs = std::filesystem;

namespace ridu2 {

namespace {

// A path as a message shows it: a zero byte written as \x00, as it would be cut there.
std::string shownPath(const fs::path& path) {
  std::string out;
  for (char c : path.native()) out += c == '\0' ? std::string("\\x00") : std::string(1, c);
  return out;
}

[[noreturn]] void fail(int number, const fs::path& path, const char* what, const std::string& why = {}) {
  throw RunTimeError(number, describeError(number) + ": " + what + " " + shownPath(path) + why);
}

int errorNumberOf(int err) {
  switch (err) {
    case ENOENT: return kFileNotFound;
    case EACCES:
    case EPERM: return kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kDiskFull;
    case EISDIR:
    case ELOOP: return kPathAccessError;
    default: return kDeviceIoError;
  }
}

// The failed open of `path`: a symbolic link where this program writes its own
// file is named as such, as the plain error would not tell why.
[[noreturn]] void failOpening(int err, const fs::path& path, const char* what) {
  fail(errorNumberOf(err), path, what, err == ELOOP ? " (a symbolic link, which is not followed)" : "");
}

// The system cuts a path at a zero byte and would open another file than the
// one named: such a name (from a setting or a typed name) is refused.
void requireFileName(const fs::path& path, const char* what) {
  if (path.native().find('\0') != std::string::npos)
    fail(kBadFileName, path, what, " (a zero byte in the name)");
}

// Writes all of `bytes` at `offset` (or at the end when offset < 0).
void writeAll(int fd, const char* bytes, size_t n, off_t offset, const fs::path& path) {
  if (int error = faultPoint(kFaultFileWrite)) fail(errorNumberOf(error), path, "writing");
  while (n > 0) {
    ssize_t done = offset >= 0 ? ::pwrite(fd, bytes, n, offset) : ::write(fd, bytes, n);
    if (done < 0) {
      if (errno == EINTR) continue;
      fail(errorNumberOf(errno), path, "writing");
    }
    bytes += done;
    n -= static_cast<size_t>(done);
    if (offset >= 0) offset += done;
  }
}

// The same for `pieces` written one after the other from `offset`: one write,
// and one fault point, however many pieces.
void writeAllPieces(int fd, std::span<const std::string_view> pieces, off_t offset, const fs::path& path) {
  if (int error = faultPoint(kFaultFileWrite)) fail(errorNumberOf(error), path, "writing");
  constexpr size_t kMostPieces = 64;  // well below IOV_MAX: a call's vector stays on the stack
  std::array<iovec, kMostPieces> vector{};
  size_t next = 0, skip = 0;  // the first piece not fully written, and its bytes written
  while (next < pieces.size()) {
    size_t count = 0;
    for (size_t i = next; i < pieces.size() && count < kMostPieces; ++i, ++count) {
      const size_t from = i == next ? skip : 0;
      vector[count] = {const_cast<char*>(pieces[i].data() + from), pieces[i].size() - from};
    }
    const ssize_t done = ::pwritev(fd, vector.data(), static_cast<int>(count), offset);
    if (done < 0) {
      if (errno == EINTR) continue;
      fail(errorNumberOf(errno), path, "writing");
    }
    offset += done;
    for (size_t left = static_cast<size_t>(done) + skip; next < pieces.size();) {
      if (left < pieces[next].size()) {
        skip = left;
        break;
      }
      left -= pieces[next].size();
      skip = 0;
      ++next;
    }
  }
}

}  // namespace

void failWriteAfter(long n) {
  if (n > 0) planFault({n, FaultAction::fail, ENOSPC, kFaultFileWrite});
  else clearFault();
}

fs::path LocateDataFile(const fs::path& directory, const std::string& name) {
  std::error_code ec;
  fs::path exact = directory / name;
  if (fs::is_regular_file(exact, ec)) return exact;
  // The folder's names are compared as it lists them: no path is made but the one found.
  DIR* folder = ::opendir(directory.c_str());
  if (!folder) return {};
  fs::path found;
  while (const dirent* entry = ::readdir(folder)) {
    if (!equalsNoCase(entry->d_name, name)) continue;
    fs::path candidate = directory / entry->d_name;
    if (fs::is_regular_file(candidate, ec)) {
      found = std::move(candidate);
      break;
    }
  }
  ::closedir(folder);
  return found;
}

fs::path findFileNoCase(const fs::path& name) {
  std::error_code ec;
  if (name.empty()) return {};
  if (fs::is_regular_file(name, ec)) return name;
  fs::path folder = name.parent_path();
  return LocateDataFile(folder.empty() ? fs::path(".") : folder, name.filename().string());
}

void writeFileAtomically(const fs::path& file, std::string_view content) {
  requireFileName(file, "replacing");
  fs::path temporary = file;
  temporary += ".new";
  // The temporary is this program's own: whatever holds its name (a file left
  // by a crash, or a planted link) is removed, not written through.
  ::unlink(temporary.c_str());
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) failOpening(errno, temporary, "creating");
  try {
    writeAll(fd, content.data(), content.size(), -1, temporary);
  } catch (...) {
    ::close(fd);
    ::unlink(temporary.c_str());
    throw;
  }
  int error = faultPoint(kFaultFileSync);
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    fail(errorNumberOf(error), temporary, "writing");
  }
  error = faultPoint(kFaultRename);
  if (error == 0 && ::rename(temporary.c_str(), file.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    fail(errorNumberOf(error), file, "replacing");
  }
}

std::string readWholeFile(const fs::path& file) {
  InputFile in(file);
  std::string all, chunk;
  while (!(chunk = in.read(1 << 16)).empty()) all += chunk;
  return all;
}

// --- RandomFile ---

RandomFile::RandomFile(const fs::path& path, size_t recordLength, bool writable)
    : path_(path), recordLength_(recordLength) {
  requireFileName(path, "opening");
  std::error_code ec;
  if (fs::is_directory(path, ec)) fail(kPathAccessError, path, "opening");
  // A file this program writes is never written through a symbolic link.
  fd_ = ::open(path.c_str(), (writable ? O_RDWR | O_CREAT | O_NOFOLLOW : O_RDONLY) | O_CLOEXEC, 0644);
  if (fd_ < 0) failOpening(errno, path, "opening");
}

RandomFile::~RandomFile() {
  if (fd_ >= 0) ::close(fd_);
}

RandomFile::RandomFile(RandomFile&& other) noexcept
    : path_(std::move(other.path_)), recordLength_(other.recordLength_), fd_(other.fd_) {
  other.fd_ = -1;
}

RandomFile& RandomFile::operator=(RandomFile&& other) noexcept {
  if (this != &other) {
    close();
    path_ = std::move(other.path_);
    recordLength_ = other.recordLength_;
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

std::string RandomFile::readRecords(int64_t first, int64_t count) const {
  if (fd_ < 0) fail(kBadFileMode, path_, "reading a closed file");
  if (first < 1 || count < 0) fail(kBadRecordNumber, path_, "reading");
  size_t length = static_cast<size_t>(count) * recordLength_;
  std::string out(length, '\0');
  off_t offset = static_cast<off_t>((first - 1) * static_cast<int64_t>(recordLength_));
  size_t got = 0;
  while (got < length) {
    ssize_t r = ::pread(fd_, out.data() + got, length - got, offset + static_cast<off_t>(got));
    if (r < 0) {
      if (errno == EINTR) continue;
      fail(errorNumberOf(errno), path_, "reading");
    }
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  return out;
}

void RandomFile::write(int64_t n, std::string_view bytes) {
  if (fd_ < 0) fail(kBadFileMode, path_, "writing a closed file");
  if (n < 1) fail(kBadRecordNumber, path_, "writing");
  const off_t offset = static_cast<off_t>((n - 1) * static_cast<int64_t>(recordLength_));
  if (bytes.size() == recordLength_) return writeAll(fd_, bytes.data(), bytes.size(), offset, path_);
  std::string record = fitWidth(bytes, recordLength_);
  writeAll(fd_, record.data(), record.size(), offset, path_);
}

void RandomFile::writeRecords(int64_t first, std::string_view bytes) {
  if (fd_ < 0) fail(kBadFileMode, path_, "writing a closed file");
  if (first < 1 || recordLength_ == 0 || bytes.size() % recordLength_ != 0) fail(kBadRecordNumber, path_, "writing");
  if (bytes.empty()) return;
  const off_t offset = static_cast<off_t>((first - 1) * static_cast<int64_t>(recordLength_));
  writeAll(fd_, bytes.data(), bytes.size(), offset, path_);
}

void RandomFile::writeRecords(int64_t first, std::span<const std::string_view> pieces) {
  if (pieces.size() == 1) return writeRecords(first, pieces.front());
  if (fd_ < 0) fail(kBadFileMode, path_, "writing a closed file");
  if (first < 1 || recordLength_ == 0) fail(kBadRecordNumber, path_, "writing");
  size_t total = 0;
  for (std::string_view piece : pieces) {
    if (piece.size() % recordLength_ != 0) fail(kBadRecordNumber, path_, "writing");
    total += piece.size();
  }
  if (total == 0) return;
  const off_t offset = static_cast<off_t>((first - 1) * static_cast<int64_t>(recordLength_));
  writeAllPieces(fd_, pieces, offset, path_);
}

uint64_t RandomFile::byteSize() const {
  struct stat st {};
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return 0;
  return static_cast<uint64_t>(st.st_size);
}

int64_t RandomFile::recordCount() const {
  if (recordLength_ == 0) return 0;
  return static_cast<int64_t>((byteSize() + recordLength_ - 1) / recordLength_);
}

void RandomFile::sync() {
  if (fd_ < 0) return;
  if (int error = faultPoint(kFaultFileSync)) fail(errorNumberOf(error), path_, "flushing");
  if (::fdatasync(fd_) != 0) fail(errorNumberOf(errno), path_, "flushing");
}

// Whole pages only: the page the records end in is written again by the
// next records, and a page under write-back would be written twice.
void RandomFile::startWriteBack(int64_t first, int64_t count) const {
  if (fd_ < 0 || first < 1 || count <= 0) return;
  static const off_t page = std::max<off_t>(::sysconf(_SC_PAGESIZE), 1);
  const auto length = static_cast<off_t>(recordLength_);
  const off_t start = (first - 1) * length / page * page, end = (first - 1 + count) * length / page * page;
  if (end > start) ::sync_file_range(fd_, start, end - start, SYNC_FILE_RANGE_WRITE);
}

void RandomFile::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// --- InputFile ---

InputFile::InputFile(const fs::path& path, FileEnd end) : fileEnd_(end), path_(path) {
  requireFileName(path, "opening");
  // A folder opens for reading too: it is told by the open file's status.
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    const int error = errno;
    std::error_code ec;
    fail(fs::is_directory(path, ec) ? kPathAccessError : errorNumberOf(error), path, "opening");
  }
  struct stat st {};
  if (::fstat(fd_, &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      ::close(fd_);
      fd_ = -1;
      fail(kPathAccessError, path, "opening");
    }
    size_ = static_cast<uint64_t>(st.st_size);
  }
  // One byte more than the file, so its end is seen by the first read.
  bufferSize_ = static_cast<size_t>(std::clamp<uint64_t>(size_ + 1, 1 << 9, 1 << 16));
  buffer_ = std::make_unique_for_overwrite<char[]>(bufferSize_);
}

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool InputFile::fill() {
  if (begin_ < end_) return true;
  begin_ = end_ = 0;
  if (endReached_) return false;
  for (;;) {
    ssize_t r = ::read(fd_, buffer_.get(), bufferSize_);
    if (r < 0) {
      if (errno == EINTR) continue;
      fail(errorNumberOf(errno), path_, "reading");
    }
    end_ = static_cast<size_t>(r);
    if (fileEnd_ == FileEnd::atEofCharacter)
      if (const void* eof = std::memchr(buffer_.get(), kEofCharacter, end_)) {
        end_ = static_cast<size_t>(static_cast<const char*>(eof) - buffer_.get());
        endReached_ = true;
      }
    return end_ > 0;
  }
}

std::string InputFile::read(size_t n) {
  std::string out;
  readInto(out, n);
  return out;
}

void InputFile::readInto(std::string& out, size_t n) {
  out.clear();
  while (out.size() < n && fill()) {
    size_t take = std::min(n - out.size(), end_ - begin_);
    out.append(buffer_.get() + begin_, take);
    begin_ += take;
    consumed_ += take;
  }
}

std::string_view InputFile::readBuffered() {
  if (!fill()) return {};
  const std::string_view bytes(buffer_.get() + begin_, end_ - begin_);
  consumed_ += bytes.size();
  begin_ = end_;
  return bytes;
}

bool InputFile::atEnd() { return !fill(); }

int InputFile::readUntil(std::string& text, std::string_view stops, size_t longest) {
  return scanUntil(&text, stops, longest);
}

int InputFile::skipUntil(std::string_view stops) { return scanUntil(nullptr, stops, 0); }

namespace {

// How many bytes of `bytes` come before the first stop: while the stops are
// few, sixteen at a time (SSE2, every x86-64), then eight, then one at a time.
size_t bytesBeforeStop(const char* bytes, size_t available, std::string_view stops) {
  using namespace byte_words;
  size_t n = 0;
  if (!stops.empty() && stops.size() <= 4) {
    // Missing stops repeat the first: a byte equal to it is a stop anyway.
    const unsigned char s0 = static_cast<unsigned char>(stops[0]);
    const unsigned char s1 = stops.size() > 1 ? static_cast<unsigned char>(stops[1]) : s0;
    const unsigned char s2 = stops.size() > 2 ? static_cast<unsigned char>(stops[2]) : s0;
    const unsigned char s3 = stops.size() > 3 ? static_cast<unsigned char>(stops[3]) : s0;
#if defined(__SSE2__)
    const __m128i v0 = _mm_set1_epi8(static_cast<char>(s0)), v1 = _mm_set1_epi8(static_cast<char>(s1));
    const __m128i v2 = _mm_set1_epi8(static_cast<char>(s2)), v3 = _mm_set1_epi8(static_cast<char>(s3));
    for (; n + 16 <= available; n += 16) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + n));
      const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, v0), _mm_cmpeq_epi8(block, v1)),
                                        _mm_or_si128(_mm_cmpeq_epi8(block, v2), _mm_cmpeq_epi8(block, v3)));
      if (const int mask = _mm_movemask_epi8(hits)) return n + static_cast<size_t>(std::countr_zero(static_cast<unsigned>(mask)));
    }
#endif
    for (; n + 8 <= available; n += 8) {
      const uint64_t word = load(bytes + n);
      const uint64_t hits = bytesEqual(word, s0) | bytesEqual(word, s1) | bytesEqual(word, s2) | bytesEqual(word, s3);
      if (hits != 0) return n + firstMarked(hits);
    }
    for (; n < available; ++n) {
      const auto c = static_cast<unsigned char>(bytes[n]);
      if (c == s0 || c == s1 || c == s2 || c == s3) return n;
    }
    return n;
  }
  std::array<bool, 256> isStop{};
  for (char c : stops) isStop[static_cast<unsigned char>(c)] = true;
  while (n < available && !isStop[static_cast<unsigned char>(bytes[n])]) ++n;
  return n;
}

}  // namespace

// A whole buffer at a time, not a call per byte: item files are read this way.
int InputFile::scanUntil(std::string* text, std::string_view stops, size_t longest) {
  while (fill()) {
    const char* start = buffer_.get() + begin_;
    const size_t available = end_ - begin_, n = bytesBeforeStop(start, available, stops);
    if (text && text->size() < longest) text->append(start, std::min(n, longest - text->size()));
    begin_ += n;
    consumed_ += n;
    if (n < available) return static_cast<unsigned char>(start[n]);
  }
  return -1;
}

bool InputFile::readLine(std::string& line, size_t longest) {
  line.clear();
  auto keep = [&](const char* bytes, size_t n) { line.append(bytes, std::min(n, longest - line.size())); };
  if (!fill()) return false;
  for (;;) {
    const char* start = buffer_.get() + begin_;
    size_t available = end_ - begin_;
    // The first CR or LF, looked for many bytes at a time.
    const size_t take = bytesBeforeStop(start, available, "\r\n");
    if (take == available) {
      keep(start, available);
      consumed_ += available;
      begin_ = end_;
      if (!fill()) return true;
      continue;
    }
    keep(start, take);
    const char ending = start[take];
    begin_ += take + 1;
    consumed_ += take + 1;
    if (ending == '\r' && fill() && buffer_[begin_] == '\n') {
      ++begin_;
      ++consumed_;
    }
    return true;
  }
}

void InputFile::seek(uint64_t offset) {
  if (::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) fail(errorNumberOf(errno), path_, "reading");
  begin_ = end_ = 0;
  consumed_ = offset;
  endReached_ = false;
}

// --- OutputFile ---

OutputFile::OutputFile(const fs::path& path) { open(path); }

void OutputFile::open(const fs::path& path) {
  close();
  path_ = path;
  requireFileName(path, "creating");
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd_ < 0) failOpening(errno, path, "creating");
}

OutputFile::~OutputFile() {
  try {
    close();
  } catch (...) {
  }
}

void OutputFile::write(std::string_view bytes) {
  pending_.append(bytes);
  if (pending_.size() >= (1 << 16)) flush();
}

void OutputFile::flush() {
  if (fd_ < 0 || pending_.empty()) return;
  std::string out;
  out.swap(pending_);
  writeAll(fd_, out.data(), out.size(), -1, path_);
}

void OutputFile::close() {
  if (fd_ < 0) return;
  int fd = fd_;
  try {
    flush();
  } catch (...) {
    fd_ = -1;
    ::close(fd);
    throw;
  }
  fd_ = -1;
  ::close(fd);
}

}  // namespace ridu2
