// The word-at-a-time byte tests agree with the same tests made byte by byte,
// for every byte value in every position of a word and whatever its
// neighbours are (a carry or borrow from one byte must not reach the next).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "suite/byte_words.h"

namespace ridu2 {
namespace {

using namespace byte_words;

// Eight bytes as a word, byte i of the text as byte i of the word.
uint64_t wordOf(const unsigned char (&bytes)[8]) {
  char text[8];
  std::memcpy(text, bytes, 8);
  return load(text);
}

unsigned char byteOf(uint64_t word, size_t i) { return static_cast<unsigned char>(word >> (8 * i)); }

TEST(ByteWords, EveryByteInEveryPositionAsByteByByte) {
  // Neighbours that provoke carries and borrows: all zero, all 0xFF, the
  // letters' edges and bytes with the top bit set.
  const unsigned char neighbours[] = {0x00, 0xFF, 0x01, 0x7F, 0x80, 'a', 'z', 'A', '`', '{', 0xE1};
  for (unsigned char around : neighbours)
    for (size_t at = 0; at < 8; ++at)
      for (int value = 0; value < 256; ++value) {
        unsigned char bytes[8];
        std::memset(bytes, around, sizeof bytes);
        bytes[at] = static_cast<unsigned char>(value);
        const uint64_t word = wordOf(bytes);
        const uint64_t upper = upperCase(word);
        const uint64_t equalToValue = bytesEqual(word, static_cast<unsigned char>(value));
        const uint64_t zeros = zeroBytes(word), high = highBytes(word), digits = digitBytes(word);
        for (size_t i = 0; i < 8; ++i) {
          const unsigned char b = bytes[i];
          const std::string where = "byte " + std::to_string(value) + " at " + std::to_string(at) + " among " +
                                    std::to_string(around) + ", position " + std::to_string(i);
          const unsigned char upperOfB = b >= 'a' && b <= 'z' ? static_cast<unsigned char>(b - 32) : b;
          EXPECT_EQ(byteOf(upper, i), upperOfB) << where;
          EXPECT_EQ(byteOf(equalToValue, i), b == value ? 0x80 : 0) << where;
          EXPECT_EQ(byteOf(zeros, i), b == 0 ? 0x80 : 0) << where;
          EXPECT_EQ(byteOf(high, i), b & 0x80) << where;
          EXPECT_EQ(byteOf(digits, i), b >= '0' && b <= '9' ? 0x80 : 0) << where;
        }
      }
}

TEST(ByteWords, FirstBytesAndTheFirstMarkedByte) {
  for (size_t n = 0; n <= 8; ++n) {
    const uint64_t mask = firstBytes(n);
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(byteOf(mask, i), i < n ? 0xFF : 0) << n << " " << i;
  }
  for (size_t at = 0; at < 8; ++at) {
    unsigned char bytes[8] = {'C', 'A', 'L', 'L', 'S', 'I', 'G', 'N'};
    bytes[at] = ':';
    if (at < 7) bytes[7] = '>';  // a later stop does not count
    const uint64_t word = wordOf(bytes);
    EXPECT_EQ(firstMarked(bytesEqual(word, ':') | bytesEqual(word, '>')), at);
  }
}

// Sixteen bytes at once, by SSE2 where the machine has it and by words: each
// bit stands for its byte, in every position and among any neighbours.
// The first n bytes of a text of exactly n bytes (the sanitizer sees any
// read past them) as a word, zeros after them; and stored back.
TEST(ByteWords, TheFirstBytesOfAShortTextAndBack) {
  std::mt19937 random(8);
  for (size_t n = 0; n <= 9; ++n)
    for (int round = 0; round < 50; ++round) {
      const auto text = std::make_unique<char[]>(n);
      uint64_t expected = 0;
      for (size_t i = 0; i < n; ++i) {
        text[i] = static_cast<char>(random());
        if (i < 8) expected |= uint64_t{static_cast<unsigned char>(text[i])} << (8 * i);
      }
      const uint64_t word = loadFirst(text.get(), std::min<size_t>(n, 8));
      ASSERT_EQ(word, expected) << n;
      char back[10];
      std::memset(back, '#', sizeof back);
      storeFirst(back, word, std::min<size_t>(n, 8));
      EXPECT_EQ(std::string(back, std::min<size_t>(n, 8)), std::string(text.get(), std::min<size_t>(n, 8))) << n;
      EXPECT_EQ(back[std::min<size_t>(n, 8)], '#') << n;
    }
}

TEST(ByteWords, SixteenBytesAtOnceAsByteByByte) {
  std::mt19937 random(7);
  for (int round = 0; round < 20000; ++round) {
    char block[16];
    for (char& c : block) {
      // Mostly the bytes looked for, their neighbours and bytes above 0x80.
      const char likely[] = {'\n', '\r', '>', ':', '<', ' ', 'A', '\x80', '\xFF', '\x0B', '\x3B', '\x3F'};
      c = random() % 2 ? likely[random() % sizeof likely] : static_cast<char>(random());
    }
    uint32_t ends = 0, tags = 0, high = 0;
    for (size_t i = 0; i < 16; ++i) {
      const auto b = static_cast<unsigned char>(block[i]);
      ends |= (b == '\n' || b == '\r' ? 1u : 0u) << i;
      tags |= (b == '>' || b == ':' || b == '\n' || b == '\r' ? 1u : 0u) << i;
      high |= (b >= 0x80 ? 1u : 0u) << i;
    }
    EXPECT_EQ((bytesAmong16<'\n', '\r'>(block)), ends);
    EXPECT_EQ((bytesAmong16ByWords<'\n', '\r'>(block)), ends);
    EXPECT_EQ((bytesAmong16<'>', ':', '\n', '\r'>(block)), tags);
    EXPECT_EQ((bytesAmong16ByWords<'>', ':', '\n', '\r'>(block)), tags);
    EXPECT_EQ(highBytes16(block), high);
    EXPECT_EQ(highBytes16ByWords(block), high);
  }
  for (size_t n = 0; n <= 16; ++n) EXPECT_EQ(firstOf16(n), n == 16 ? 0xFFFFu : (1u << n) - 1) << n;
}

// Every number of one to five digits, with and without leading zeros, and
// numbers of six to eight digits, followed by what ends a length.
TEST(ByteWords, DigitsValueIsTheNumberTheDigitsWrite) {
  const auto check = [](const std::string& digits, uint64_t expected) {
    std::string text = digits + ">CALLSIGN";
    const uint64_t word = load(text.data());
    EXPECT_EQ(firstMarked(~digitBytes(word) & kHigh), digits.size()) << digits;
    EXPECT_EQ(digitsValue(word, digits.size()), expected) << digits;
  };
  for (uint64_t n = 0; n < 100000; ++n) {
    check(std::to_string(n), n);
    if (n < 1000) check("000" + std::to_string(n), n);
  }
  for (uint64_t n : {100000ull, 123456ull, 999999ull, 1000000ull, 9999999ull, 10000000ull, 87654321ull, 99999999ull})
    check(std::to_string(n), n);
  check("00000000", 0);
  check("00000001", 1);
}

}  // namespace
}  // namespace ridu2
