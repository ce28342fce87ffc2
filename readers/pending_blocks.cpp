/*
 * Keeps file bytes read block by block but not yet consumed in one buffer, so an item may straddle
 * blocks.
 */
#include "readers/pending_blocks.h"

#include <algorithm>

namespace ridu2 {

PendingBlocks::PendingBlocks(const std::filesystem::path& file, size_t blockSize)
    : input_(file), blockSize_(blockSize == 0 ? 128 : blockSize) {}

bool PendingBlocks::readBlock() {
  std::string block = input_.read(blockSize_);
  if (block.empty()) return false;
  // Consumed bytes go only once a new block has arrived; at end of file the buffer stays
  // unchanged.
  pending_.erase(0, head_);
  head_ = 0;
  pending_ += block;
  ++blocksRead_;
  return true;
}

// Clamped to what is left, so head_ never passes the end of pending_.
void PendingBlocks::consume(size_t n) { head_ += std::min(n, pending_.size() - head_); }

}  // namespace ridu2
