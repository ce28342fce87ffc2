#include "readers/block_stream.h"

#include <algorithm>

namespace ridu2 {

BlockStream::BlockStream(const std::filesystem::path& file, StreamLayout layout, std::function<bool()> blockCheck)
    : input_(file), layout_(std::move(layout)), blockCheck_(std::move(blockCheck)) {
  if (layout_.blockSize == 0) layout_.blockSize = 128;
}

bool BlockStream::readBlock(std::string& block) {
  input_.readInto(block, layout_.blockSize);
  if (block.empty()) return false;
  ++blocksRead_;
  return true;
}

void BlockStream::append(std::string_view bytes) {
  uint64_t drop = std::min<uint64_t>(skip_, bytes.size());
  skip_ -= drop;
  bytes.remove_prefix(static_cast<size_t>(drop));
  pending_.erase(0, head_);  // what is left is less than one record
  head_ = 0;
  pending_.append(bytes);
}

bool BlockStream::findStart() {
  const DataStart& start = layout_.start;
  std::string block, carry;  // carry: the end of the previous block, where a spanning mark may begin
  if (start.rule == DataStart::Rule::atByte) {
    // The file's own blocks are read, the first of them from the start byte on.
    input_.seek(start.fileOffset / layout_.blockSize * layout_.blockSize);
    skip_ = start.fileOffset % layout_.blockSize;
    if (readBlock(block)) append(block);
    return true;
  }
  input_.seek(static_cast<uint64_t>(std::max(layout_.firstBlock - 1, 0)) * layout_.blockSize);
  int passed = 0;
  while (readBlock(block)) {
    if (start.spansBlocks && !start.mark.empty()) {
      std::string end = block.substr(block.size() - std::min(block.size(), start.mark.size() - 1));
      block.insert(0, carry);
      carry = std::move(end);
    }
    size_t at = start.mark.empty() ? 0 : block.find(start.mark);
    if (at == std::string::npos) continue;
    if (passed++ < start.markedBlocksPassed) continue;
    if (start.rule == DataStart::Rule::afterMark) {
      size_t from = at + start.offset;
      if (from > block.size()) skip_ = from - block.size();
      append(std::string_view(block).substr(std::min(from, block.size())));
      return true;
    }
    // The first blank at or after the mark, in this block or a later one.
    std::string_view rest = std::string_view(block).substr(at);
    for (;;) {
      size_t blank = rest.find(' ');
      if (blank != std::string_view::npos) {
        append(rest.substr(blank));
        return true;
      }
      if (!readBlock(block)) return false;
      rest = block;
    }
  }
  return false;
}

bool BlockStream::foundStart() {
  if (!started_) {
    started_ = true;
    found_ = findStart();
    ended_ = !found_;
  }
  return found_;
}

bool BlockStream::next(std::string_view& record) {
  foundStart();
  const size_t length = layout_.recordLength;
  if (length == 0) ended_ = true;
  std::string& block = block_;
  while (!ended_) {
    if (pendingSize() >= length) {
      // A record that would begin with the end-of-file character is the
      // padding after the last record, not a record.
      if (layout_.endAtEofCharacter && pending_[head_] == kEofCharacter) break;
      record = std::string_view(pending_).substr(head_, length);
      head_ += length;
      return true;
    }
    if (blockCheck_ && !blockCheck_()) break;
    if (layout_.endAtEofCharacter && pending_.find(kEofCharacter, head_) != std::string::npos) break;
    if (!readBlock(block)) {
      if (!layout_.padLastRecordWithZeros || pendingSize() == 0) break;
      append(std::string(length - pendingSize(), '\0'));  // the bytes beyond the end read as zeros
      continue;
    }
    append(block);
  }
  ended_ = true;
  const size_t end = layout_.endAtEofCharacter ? pending_.find(kEofCharacter, head_) : std::string::npos;
  leftOver_ = (end == std::string::npos ? pending_.size() : end) - head_;
  return false;
}

}  // namespace ridu2
