// A source file read block by block (128 bytes, block 1 first) into a pending
// text, for readers that cut their own records from the stream: items ended
// by zero bytes, records behind a length prefix. The reader consumes what it
// took; memory holds only what is pending.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "suite/files.h"

namespace ridu2 {

class PendingBlocks {
 public:
  explicit PendingBlocks(const std::filesystem::path& file, size_t blockSize = 128);

  // Appends the next block; false, with nothing appended, at the end of the file.
  bool readBlock();
  // The bytes read and not yet consumed.
  std::string_view pending() const { return std::string_view(pending_).substr(head_); }
  // Drops the first `n` pending bytes (all of them when fewer are pending).
  void consume(size_t n);
  // Blocks read so far (0 before the first).
  int blocksRead() const { return blocksRead_; }

 private:
  InputFile input_;
  size_t blockSize_;
  std::string pending_;
  size_t head_ = 0;
  int blocksRead_ = 0;
};

}  // namespace ridu2
