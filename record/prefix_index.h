// The prefix table's entries bucketed by their first two characters, so the
// look-up of a callsign reads only the entries that can match it: those with
// its first two characters, its first alone, or none (an empty prefix). Built
// once when the table is read; the table itself stays as it is. Each bucket
// holds its entries' prefixes packed into a word, so a match is one compare
// and the scan never leaves the bucket.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ridu2 {

class PrefixIndex {
 public:
  // An entry number (from 1) with the first 8 bytes of its prefix, zeros
  // after it, and the prefix's length.
  struct Candidate {
    uint64_t packed = 0;
    int32_t entry = 0;
    uint32_t length = 0;
  };
  static constexpr size_t kPackedLength = 8;

  // The first kPackedLength bytes of `text`, zeros after it.
  static uint64_t pack(std::string_view text);
  // Whether the candidate's prefix is a prefix of `text`, whose packed form is
  // `packedText`; a prefix longer than kPackedLength bytes is compared whole
  // by the caller.
  static bool packedMatch(const Candidate& candidate, std::string_view text, uint64_t packedText) {
    if (candidate.length > text.size()) return false;
    const uint64_t mask = candidate.length >= kPackedLength ? ~uint64_t{0} : (uint64_t{1} << (8 * candidate.length)) - 1;
    return (packedText & mask) == candidate.packed;
  }

  // `prefixes[i]` is the prefix of entry i + 1. The buckets of the prefixes
  // built last in the process are kept and shared by a build of the same
  // prefixes: every open of the log database reads its one prefix table, and
  // counting out the 65,793 buckets again would cost more than the open.
  void build(const std::vector<std::string_view>& prefixes);
  bool empty() const { return !buckets_; }

  // The entries (ascending) whose prefix may be a prefix of `text`: none, its
  // first character, its first two characters (each list holds the entries of
  // exactly that length class: 0, 1, or 2 and more).
  std::array<std::span<const Candidate>, 3> candidates(std::string_view text) const;

 private:
  static constexpr size_t kBuckets = 1 + 256 + 256 * 256;
  struct Buckets {
    std::vector<std::string> prefixes;  // those they were built from
    std::vector<int32_t> offsets;       // bucket k holds entries[offsets[k] .. offsets[k + 1])
    std::vector<Candidate> entries;
  };
  static std::shared_ptr<const Buckets> bucketsOf(const std::vector<std::string_view>& prefixes);
  std::span<const Candidate> bucket(size_t key) const;
  std::shared_ptr<const Buckets> buckets_;
};

}  // namespace ridu2
