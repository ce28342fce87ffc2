// The prefix table's entries bucketed by their first four characters, so the
// look-up of a callsign reads only the entries that can match it: those of an
// empty prefix, of its first character alone, of its first two, of its first
// three, and those of four characters or more that begin with its first four.
// Built once when the table is read; the table itself stays as it is. The
// characters of callsigns (letters, digits, "/") each name their own bucket
// and every other byte shares one, so a text's buckets are found by
// arithmetic (the buckets of three characters and more only for the first
// three that some prefix has); each bucket holds its entries' prefixes packed
// into a word, so a match is one compare (which also tells apart the bytes
// that share a bucket) and the scan never leaves the bucket.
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
  // Candidate lists of a text: prefixes of 0, 1, 2, 3, and 4 or more characters.
  static constexpr size_t kLists = 5;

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
  // counting out the buckets again would cost more than the open.
  void build(const std::vector<std::string_view>& prefixes);
  bool empty() const { return !buckets_; }

  // The entries (ascending) whose prefix may be a prefix of `text`, in lists
  // by the prefix's length: none, one character, two, three, four or more
  // (list n holds entries whose first n characters, or first four, share the
  // text's buckets; those of other bytes in a shared bucket do not match).
  std::array<std::span<const Candidate>, kLists> candidates(std::string_view text) const;

 private:
  // Bucket symbols: 0 any other byte, 1-26 "A"-"Z", 27-36 "0"-"9", 37 "/".
  static constexpr size_t kSymbols = 38;
  // The first bucket of prefixes of one, two, and three characters or more.
  static constexpr size_t kOne = 1, kTwo = kOne + kSymbols, kThree = kTwo + kSymbols * kSymbols;
  static constexpr size_t kThreeKeys = kSymbols * kSymbols * kSymbols;
  // Each first three that a prefix has gets a block of buckets: those of
  // exactly three characters, then those of more by their fourth.
  static constexpr size_t kBlock = 1 + kSymbols;
  struct Buckets {
    std::vector<std::string> prefixes;  // those they were built from
    std::vector<int32_t> blockOf;       // the block of each first three, -1 for none
    std::vector<int32_t> offsets;       // bucket k holds entries[offsets[k] .. offsets[k + 1])
    std::vector<Candidate> entries;
  };
  static size_t threeKey(std::string_view text);
  static size_t bucketOf(std::string_view prefix, const std::vector<int32_t>& blockOf);
  static std::shared_ptr<const Buckets> bucketsOf(const std::vector<std::string_view>& prefixes);
  std::span<const Candidate> bucket(size_t key) const;
  std::shared_ptr<const Buckets> buckets_;
};

}  // namespace ridu2
