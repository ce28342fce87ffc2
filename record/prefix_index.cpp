#include "record/prefix_index.h"

#include <algorithm>
#include <mutex>

namespace ridu2 {

namespace {

size_t bucketOf(std::string_view prefix) {
  if (prefix.empty()) return 0;
  const auto first = static_cast<unsigned char>(prefix[0]);
  if (prefix.size() == 1) return 1 + first;
  return 257 + first * 256 + static_cast<unsigned char>(prefix[1]);
}

}  // namespace

// A counting sort in place: offsets[k + 1] counts bucket k and then, summed,
// is where the bucket ends; the entries are dealt from the last, each moving
// its bucket's end down, so they keep their order inside each bucket and the
// end of bucket k becomes its start, offsets[k + 1]: one place further than
// wanted, so the table moves down by one. No second table of 65,794 numbers.
std::shared_ptr<const PrefixIndex::Buckets> PrefixIndex::bucketsOf(const std::vector<std::string_view>& prefixes) {
  auto built = std::make_shared<Buckets>();
  built->prefixes.assign(prefixes.begin(), prefixes.end());
  std::vector<int32_t>& offsets = built->offsets;
  std::vector<Candidate>& entries = built->entries;
  offsets.assign(kBuckets + 1, 0);
  for (std::string_view prefix : prefixes) ++offsets[bucketOf(prefix) + 1];
  for (size_t k = 1; k <= kBuckets; ++k) offsets[k] += offsets[k - 1];
  entries.assign(prefixes.size(), Candidate{});
  for (size_t i = prefixes.size(); i-- > 0;)
    entries[static_cast<size_t>(--offsets[bucketOf(prefixes[i]) + 1])] = {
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

uint64_t PrefixIndex::pack(std::string_view text) {
  uint64_t packed = 0;
  for (size_t i = 0; i < kPackedLength && i < text.size(); ++i)
    packed |= uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
  return packed;
}

std::span<const PrefixIndex::Candidate> PrefixIndex::bucket(size_t key) const {
  const auto from = static_cast<size_t>(buckets_->offsets[key]), to = static_cast<size_t>(buckets_->offsets[key + 1]);
  return std::span<const Candidate>(buckets_->entries).subspan(from, to - from);
}

std::array<std::span<const PrefixIndex::Candidate>, 3> PrefixIndex::candidates(std::string_view text) const {
  std::array<std::span<const Candidate>, 3> lists{};
  if (!buckets_) return lists;
  lists[0] = bucket(0);
  if (!text.empty()) lists[1] = bucket(bucketOf(text.substr(0, 1)));
  if (text.size() >= 2) lists[2] = bucket(bucketOf(text.substr(0, 2)));
  return lists;
}

}  // namespace ridu2
