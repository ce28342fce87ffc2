#include "record/prefix_index.h"

namespace ridu2 {

namespace {

size_t bucketOf(std::string_view prefix) {
  if (prefix.empty()) return 0;
  const auto first = static_cast<unsigned char>(prefix[0]);
  if (prefix.size() == 1) return 1 + first;
  return 257 + first * 256 + static_cast<unsigned char>(prefix[1]);
}

}  // namespace

// A counting sort in place: offsets_[k + 1] counts bucket k and then, summed,
// is where the bucket ends; the entries are dealt from the last, each moving
// its bucket's end down, so they keep their order inside each bucket and the
// end of bucket k becomes its start, offsets_[k + 1]: one place further than
// wanted, so the table moves down by one. No second table of 65,794 numbers.
void PrefixIndex::build(const std::vector<std::string_view>& prefixes) {
  offsets_.assign(kBuckets + 1, 0);
  for (std::string_view prefix : prefixes) ++offsets_[bucketOf(prefix) + 1];
  for (size_t k = 1; k <= kBuckets; ++k) offsets_[k] += offsets_[k - 1];
  entries_.assign(prefixes.size(), Candidate{});
  for (size_t i = prefixes.size(); i-- > 0;)
    entries_[static_cast<size_t>(--offsets_[bucketOf(prefixes[i]) + 1])] = {
        pack(prefixes[i]), static_cast<int32_t>(i + 1), static_cast<uint32_t>(prefixes[i].size())};
  offsets_.erase(offsets_.begin());
  offsets_.push_back(static_cast<int32_t>(prefixes.size()));
}

uint64_t PrefixIndex::pack(std::string_view text) {
  uint64_t packed = 0;
  for (size_t i = 0; i < kPackedLength && i < text.size(); ++i)
    packed |= uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
  return packed;
}

std::span<const PrefixIndex::Candidate> PrefixIndex::bucket(size_t key) const {
  const auto from = static_cast<size_t>(offsets_[key]), to = static_cast<size_t>(offsets_[key + 1]);
  return std::span<const Candidate>(entries_).subspan(from, to - from);
}

std::array<std::span<const PrefixIndex::Candidate>, 3> PrefixIndex::candidates(std::string_view text) const {
  std::array<std::span<const Candidate>, 3> lists{};
  if (offsets_.empty()) return lists;
  lists[0] = bucket(0);
  if (!text.empty()) lists[1] = bucket(bucketOf(text.substr(0, 1)));
  if (text.size() >= 2) lists[2] = bucket(bucketOf(text.substr(0, 2)));
  return lists;
}

}  // namespace ridu2
