#include "record/prefix_index.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "suite/byte_words.h"

namespace ridu2 {

namespace {

constexpr std::array<uint8_t, 256> kSymbolOf = [] {
  std::array<uint8_t, 256> symbols{};
  for (int c = 'A'; c <= 'Z'; ++c) symbols[static_cast<size_t>(c)] = static_cast<uint8_t>(c - 'A' + 1);
  for (int c = '0'; c <= '9'; ++c) symbols[static_cast<size_t>(c)] = static_cast<uint8_t>(c - '0' + 27);
  symbols['/'] = 37;
  return symbols;
}();

size_t symbolOf(char c) { return kSymbolOf[static_cast<unsigned char>(c)]; }

}  // namespace

// The first three characters' symbols as one number.
size_t PrefixIndex::threeKey(std::string_view text) {
  return (symbolOf(text[0]) * kSymbols + symbolOf(text[1])) * kSymbols + symbolOf(text[2]);
}

// Bucket 0 the empty prefix, then those of one and two characters, each
// level in the order of its symbols, then the blocks of the first three.
size_t PrefixIndex::bucketOf(std::string_view prefix, const std::vector<int32_t>& blockOf) {
  switch (prefix.size()) {
    case 0:
      return 0;
    case 1:
      return kOne + symbolOf(prefix[0]);
    case 2:
      return kTwo + symbolOf(prefix[0]) * kSymbols + symbolOf(prefix[1]);
    default: {
      const size_t block = kThree + static_cast<size_t>(blockOf[threeKey(prefix)]) * kBlock;
      return prefix.size() == 3 ? block : block + 1 + symbolOf(prefix[3]);
    }
  }
}

// A counting sort in place: offsets[k + 1] counts bucket k and then, summed,
// is where the bucket ends; the entries are dealt from the last, each moving
// its bucket's end down, so they keep their order inside each bucket and the
// end of bucket k becomes its start, offsets[k + 1]: one place further than
// wanted, so the table moves down by one. No second table of offsets.
std::shared_ptr<const PrefixIndex::Buckets> PrefixIndex::bucketsOf(const std::vector<std::string_view>& prefixes) {
  auto built = std::make_shared<Buckets>();
  built->prefixes.assign(prefixes.begin(), prefixes.end());
  std::vector<int32_t>& blockOf = built->blockOf;
  std::vector<int32_t>& offsets = built->offsets;
  std::vector<Candidate>& entries = built->entries;
  blockOf.assign(kThreeKeys, -1);
  int32_t blocks = 0;
  for (std::string_view prefix : prefixes)
    if (prefix.size() >= 3 && blockOf[threeKey(prefix)] < 0) blockOf[threeKey(prefix)] = blocks++;
  const size_t buckets = kThree + static_cast<size_t>(blocks) * kBlock;
  offsets.assign(buckets + 1, 0);
  for (std::string_view prefix : prefixes) ++offsets[bucketOf(prefix, blockOf) + 1];
  for (size_t k = 1; k <= buckets; ++k) offsets[k] += offsets[k - 1];
  entries.assign(prefixes.size(), Candidate{});
  for (size_t i = prefixes.size(); i-- > 0;)
    entries[static_cast<size_t>(--offsets[bucketOf(prefixes[i], blockOf) + 1])] = {
        pack(prefixes[i]), static_cast<int32_t>(i + 1), static_cast<uint32_t>(prefixes[i].size())};
  offsets.erase(offsets.begin());
  offsets.push_back(static_cast<int32_t>(prefixes.size()));
  return built;
}

void PrefixIndex::build(const std::vector<std::string_view>& prefixes) {
  static std::mutex guard;
  static std::shared_ptr<const Buckets> last;
  {
    std::lock_guard<std::mutex> lock(guard);
    if (last && std::equal(prefixes.begin(), prefixes.end(), last->prefixes.begin(), last->prefixes.end())) {
      buckets_ = last;
      return;
    }
  }
  buckets_ = bucketsOf(prefixes);
  std::lock_guard<std::mutex> lock(guard);
  last = buckets_;
}

// Read from the text in place (bytes moved into a word in memory and read
// back as one would wait for the moves).
uint64_t PrefixIndex::pack(std::string_view text) {
  return byte_words::loadFirst(text.data(), std::min(text.size(), kPackedLength));
}

std::span<const PrefixIndex::Candidate> PrefixIndex::bucket(size_t key) const {
  const auto from = static_cast<size_t>(buckets_->offsets[key]), to = static_cast<size_t>(buckets_->offsets[key + 1]);
  return std::span<const Candidate>(buckets_->entries).subspan(from, to - from);
}

std::array<std::span<const PrefixIndex::Candidate>, PrefixIndex::kLists> PrefixIndex::candidates(
    std::string_view text) const {
  std::array<std::span<const Candidate>, kLists> lists{};
  if (!buckets_) return lists;
  lists[0] = bucket(0);
  if (text.empty()) return lists;
  lists[1] = bucket(kOne + symbolOf(text[0]));
  if (text.size() < 2) return lists;
  lists[2] = bucket(kTwo + symbolOf(text[0]) * kSymbols + symbolOf(text[1]));
  if (text.size() < 3) return lists;
  const int32_t block = buckets_->blockOf[threeKey(text)];
  if (block < 0) return lists;  // no prefix of three characters or more begins so
  const size_t first = kThree + static_cast<size_t>(block) * kBlock;
  lists[3] = bucket(first);
  if (text.size() >= 4) lists[4] = bucket(first + 1 + symbolOf(text[3]));
  return lists;
}

}  // namespace ridu2
