// Files of the data directory and of the source logs: random-access files of
// fixed-length records, buffered sequential input (bytes and text lines), and
// the look-up of a name without regard to case. Every failure is a RunTimeError;
// a name holding a zero byte is refused (Bad file name), and a file opened for
// writing is never reached through a symbolic link (Path/File access error).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ridu2 {

// The path of `name` in `directory`, found without regard to case; empty when missing.
std::filesystem::path LocateDataFile(const std::filesystem::path& directory, const std::string& name);

// Opens `name` as typed when it names a readable regular file, else a file in the
// same folder whose name matches without regard to case; empty when neither exists.
std::filesystem::path findFileNoCase(const std::filesystem::path& name);

// Writes a whole file through a temporary file (`file` + ".new", made anew)
// renamed over the old one.
void writeFileAtomically(const std::filesystem::path& file, std::string_view content);

// Reads a whole (small) file; a RunTimeError when it cannot be read.
std::string readWholeFile(const std::filesystem::path& file);

// A file of fixed-length records numbered from 1, open for reading and writing
// (or reading only). A record beyond the end reads as zero bytes; writing one
// extends the file.
class RandomFile {
 public:
  RandomFile() = default;
  RandomFile(const std::filesystem::path& path, size_t recordLength, bool writable = true);
  ~RandomFile();
  RandomFile(RandomFile&& other) noexcept;
  RandomFile& operator=(RandomFile&& other) noexcept;
  RandomFile(const RandomFile&) = delete;
  RandomFile& operator=(const RandomFile&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  const std::filesystem::path& path() const { return path_; }
  size_t recordLength() const { return recordLength_; }

  // Record n, exactly recordLength bytes (zero bytes past the end of the file).
  std::string read(int64_t n) const { return readRecords(n, 1); }
  // Records first .. first + count - 1 in one read, exactly count * recordLength bytes.
  std::string readRecords(int64_t first, int64_t count) const;
  // Writes record n; `bytes` is cut or padded with blanks to the record length.
  void write(int64_t n, std::string_view bytes);
  // Writes whole records first, first + 1, ... in one write (`bytes` a
  // multiple of the record length).
  void writeRecords(int64_t first, std::string_view bytes);
  // The same with the records in several pieces, one after the other, each a
  // multiple of the record length: still one write, no piece copied.
  void writeRecords(int64_t first, std::span<const std::string_view> pieces);
  // Number of whole or partial records in the file.
  int64_t recordCount() const;
  uint64_t byteSize() const;
  // Forces written records to the disk.
  void sync();
  // Starts writing records first .. first + count - 1 to the disk without
  // waiting for it, so that a later sync has less left to wait for.
  void startWriteBack(int64_t first, int64_t count) const;
  void close();

 private:
  std::filesystem::path path_;
  size_t recordLength_ = 0;
  int fd_ = -1;
};

// The end-of-file character of MS-DOS text files and block files.
inline constexpr char kEofCharacter = '\x1a';

// Where the bytes of an input file end: at its last byte, or, for a text file
// written under MS-DOS, at its end-of-file character (code 26) when it has one.
enum class FileEnd { atLastByte, atEofCharacter };

// Sequential, buffered reading of a source file, by bytes or by text lines.
// Memory stays flat however long the file is.
class InputFile {
 public:
  explicit InputFile(const std::filesystem::path& path, FileEnd end = FileEnd::atLastByte);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Up to `n` bytes from the current position; fewer at the end of the file.
  std::string read(size_t n);
  // The same into `out`, reusing its buffer.
  void readInto(std::string& out, size_t n);
  // The bytes buffered next, consumed, without a copy: valid until the next
  // read; empty at the end of the file.
  std::string_view readBuffered();
  // The next text line without its end: a line ends at CR LF, a lone LF or a lone CR.
  // Returns false at the end of the file (a last line without an end is still returned).
  // At most `longest` characters are kept; the rest of the line is read and dropped.
  bool readLine(std::string& line, size_t longest = std::string::npos);
  // Appends the bytes before the next of `stops` (or the end of the file) to
  // `text`, until it holds `longest` characters; the rest of them is read and
  // dropped. Returns the stop byte, not consumed, or -1 at the end of the file.
  int readUntil(std::string& text, std::string_view stops, size_t longest = std::string::npos);
  // The same, keeping nothing.
  int skipUntil(std::string_view stops);
  bool atEnd();
  // The next byte (0..255) without consuming it, or -1 at the end of the file.
  // (Inline for the byte-wise readers; the buffer is refilled out of line.)
  int peek() { return begin_ < end_ ? static_cast<unsigned char>(buffer_[begin_]) : (fill() ? peek() : -1); }
  // The next byte, consumed, or -1 at the end of the file.
  int get() {
    if (begin_ >= end_ && !fill()) return -1;
    ++consumed_;
    return static_cast<unsigned char>(buffer_[begin_++]);
  }
  // Reads from byte offset `offset` (from 0) on.
  void seek(uint64_t offset);
  uint64_t position() const { return consumed_; }
  uint64_t size() const { return size_; }

 private:
  bool fill();
  int scanUntil(std::string* text, std::string_view stops, size_t longest);
  int fd_ = -1;
  // 512 bytes to 64 KB, as the file needs: most files read are small, and a
  // large buffer costs its pages at every open.
  std::unique_ptr<char[]> buffer_;
  size_t bufferSize_ = 0;
  size_t begin_ = 0, end_ = 0;
  uint64_t consumed_ = 0, size_ = 0;
  FileEnd fileEnd_;
  bool endReached_ = false;  // the end-of-file character was read
  std::filesystem::path path_;
};

// A text file opened for output (the error report, exports). Buffered.
class OutputFile {
 public:
  OutputFile() = default;
  explicit OutputFile(const std::filesystem::path& path);
  ~OutputFile();
  // Creates (or empties) `path` for output, closing what was open before.
  void open(const std::filesystem::path& path);
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  bool isOpen() const { return fd_ >= 0; }
  void write(std::string_view bytes);
  void flush();
  void close();

 private:
  int fd_ = -1;
  std::string pending_;
  std::filesystem::path path_;
};

}  // namespace ridu2

namespace ridu2 {
// For tests: the `n`th write from now (1 = the next) fails as a full disk;
// 0 turns the fault off.
void failWriteAfter(long n);
}  // namespace ridu2
