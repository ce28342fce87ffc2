// Block streams: a text header followed by fixed-length records written back
// to back, read as blocks of 128 bytes (block 1 the first 128 bytes of the
// file). The header is passed by a mark searched block by block from block 2
// on (block 1 is never examined); records of length L are then cut across
// block boundaries. An end-of-file character (26) in the unread rest once no
// whole record remains, or where the next record would begin, ends the data,
// as does the end of the file; bytes short of a whole record are dropped, or
// made a whole record with zero bytes when the layout asks for it.
// Memory stays flat.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "suite/files.h"

namespace ridu2 {

// Where the records begin.
struct DataStart {
  enum class Rule {
    afterMark,       // `offset` bytes after the first byte of the mark
    firstBlankFrom,  // at the first blank at or after the mark
    atByte,          // at byte `fileOffset` (from 0) of the file, within its block; no header search
  };
  Rule rule = Rule::afterMark;
  std::string mark = "\r";  // found only within one block, unless `spansBlocks`
  size_t offset = 0;
  int markedBlocksPassed = 0;  // blocks holding the mark passed over before the one used
  uint64_t fileOffset = 0;
  bool spansBlocks = false;  // the mark may begin at the end of one block and end in the next

  // The first CR; the data begin `offset` bytes after it (3: CR, LF and one more byte skipped).
  static DataStart afterCarriageReturn(size_t offset = 3) { return {Rule::afterMark, "\r", offset, 0, 0}; }
  // The first occurrence of `mark` within a block; the data begin `offset` bytes after its first byte.
  static DataStart afterMark(std::string mark, size_t offset) {
    return {Rule::afterMark, std::move(mark), offset, 0, 0};
  }
  // The first occurrence of `mark`, also one that runs from one block into the next.
  static DataStart afterSpanningMark(std::string mark, size_t offset) {
    return {Rule::afterMark, std::move(mark), offset, 0, 0, true};
  }
  // The first CR; the data begin at the first blank at or after it.
  static DataStart firstBlankAfterCarriageReturn() { return {Rule::firstBlankFrom, "\r", 0, 0, 0}; }
  static DataStart atByte(uint64_t fileOffset) { return {Rule::atByte, "", 0, 0, fileOffset}; }
};

struct StreamLayout {
  DataStart start;
  size_t recordLength = 0;
  size_t blockSize = 128;
  int firstBlock = 2;            // the header search begins with this block
  bool endAtEofCharacter = true;  // a 26 in the unread rest ends the data
  bool padLastRecordWithZeros = false;  // a last record cut short by the end of the file is filled with zeros
};

class BlockStream {
 public:
  // `blockCheck` runs before each further block is read once the data began
  // (the Escape check of block readers); returning false ends the data.
  BlockStream(const std::filesystem::path& file, StreamLayout layout, std::function<bool()> blockCheck = {});

  // The next record, exactly recordLength bytes, valid until the next call;
  // false at the end of the data.
  bool next(std::string_view& record);

  // Whether the start of the data was found (false for a file without the mark).
  bool foundStart();
  // Once next() returned false: the bytes of the data after the last whole
  // record, 0 when the record length divides the data.
  uint64_t bytesLeftOver() const { return leftOver_; }
  int blocksRead() const { return blocksRead_; }

 private:
  bool findStart();
  bool readBlock(std::string& block);
  void append(std::string_view bytes);
  size_t pendingSize() const { return pending_.size() - head_; }

  InputFile input_;
  StreamLayout layout_;
  std::function<bool()> blockCheck_;
  std::string pending_;
  std::string block_;  // the block read last, its buffer kept from block to block
  size_t head_ = 0;
  uint64_t skip_ = 0;  // bytes still to drop before the data (a start past its block)
  uint64_t leftOver_ = 0;
  int blocksRead_ = 0;
  bool started_ = false, found_ = false, ended_ = false;
};

}  // namespace ridu2
