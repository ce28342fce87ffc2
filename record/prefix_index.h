// The prefix table's entries bucketed by their first two characters, so the
// look-up of a callsign reads only the entries that can match it: those with
// its first two characters, its first alone, or none (an empty prefix). Built
// once when the table is read; the table itself stays as it is.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace ridu2 {

class PrefixIndex {
 public:
  // `prefixes[i]` is the prefix of entry i + 1.
  void build(const std::vector<std::string_view>& prefixes);
  bool empty() const { return offsets_.empty(); }

  // The entry numbers (from 1, ascending) whose prefix may be a prefix of
  // `text`: none, its first character, its first two characters (each list
  // holds the entries of exactly that length class: 0, 1, or 2 and more).
  std::array<std::span<const int32_t>, 3> candidates(std::string_view text) const;

 private:
  static constexpr size_t kBuckets = 1 + 256 + 256 * 256;
  std::span<const int32_t> bucket(size_t key) const;
  std::vector<int32_t> offsets_;  // bucket k holds entries_[offsets_[k] .. offsets_[k + 1])
  std::vector<int32_t> entries_;
};

}  // namespace ridu2
