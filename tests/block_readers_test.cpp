// What the readers of block streams and zero-ended fields share: each kind
// reached through `ridu2 import`, and damaged or foreign bytes never crash a
// reader nor lose what it stored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "suite/bytes.h"
#include "tests/block_fixture.h"
#include "tests/reader_test_support.h"

namespace ridu2 {
namespace {

using test::KindFile;
using test::recordWithCall;

// Builds the smallest useful input for each kind, one header and one contact, which all three
// tests below share; a kind without a row here goes untested by them.
std::vector<KindFile> oneContactFiles() {
  // The header is 128 + 60 = 188 bytes, so the CR is at offset 186 and the record starts at 188;
  // even 78 bytes then cross the block boundary at 256.
  const std::string crLf = test::headerEndingWith("\r\n");
  const std::string threeAfterCr = test::headerEndingWith("\r\n\n");
  // Two blocks hold a CR here, and the data follow the second one, at offset 128 + 128 + 8 = 264.
  const std::string twoCrBlocks = test::firstBlock() + test::wholeBlock("TITLE\r\n") + "FIELDS\r\n";
  // The zero byte is appended as a counted string, because a literal would end at it.
  std::string markerItems = "\x80" + std::string(1, '\0');
  for (int k = 1; k <= 39; ++k) markerItems += (k == 8 ? "W1AW" : "") + std::string(1, '\0');
  std::string fields;
  for (int k = 1; k <= 46; ++k) fields += (k == 8 ? "W1AW" : "") + std::string(1, '\0');
  // The 46 fields take 46 zero bytes plus the 4 of the call, 50 in all, so the leading word is
  // 65536 - 50 = 65486, or -50 as a signed 16-bit number.
  const uint16_t negative = static_cast<uint16_t>(65536 - fields.size());
  // Low byte first: 65486 is 0xFFCE, stored as CE FF.
  const std::string lengthItems =
      std::string{static_cast<char>(negative & 0xff), static_cast<char>(negative >> 8)} + fields;
  return {
      {8, crLf + recordWithCall(78, 2)},
      {9, crLf + recordWithCall(93, 2)},
      {10, crLf + recordWithCall(126, 2)},
      {14, markerItems},
      {15, lengthItems},
      {18, threeAfterCr + recordWithCall(263, 13)},
      {19, threeAfterCr + recordWithCall(278, 13)},
      {20, twoCrBlocks + recordWithCall(91, 24)},
      {21, twoCrBlocks + recordWithCall(126, 17)},
      {22, twoCrBlocks + recordWithCall(180, 17)},
      {23, twoCrBlocks + recordWithCall(196, 17)},
      {25, threeAfterCr + recordWithCall(75, 19)},
      {26, threeAfterCr + recordWithCall(99, 24)},
      {27, threeAfterCr + recordWithCall(109, 24)},
      {28, threeAfterCr + recordWithCall(137, 24)},
      {36, threeAfterCr + recordWithCall(119, 1)},
      {37, threeAfterCr + recordWithCall(117, 1)},
      {50, test::headerEndingWith("\r ") + recordWithCall(205, 11)},
      {51, test::headerEndingWith(std::string("\r\0 ", 3)) + recordWithCall(272, 23)},
  };
}

TEST(BlockReaders, EachKindIsReachedThroughTheImportCommand) {
  test::expectEachKindImportsOneContact(oneContactFiles());
}

TEST(BlockReaders, EveryContactIsNormalisedOnce) { test::expectEachContactNormalisedOnce(oneContactFiles()); }

TEST(BlockReaders, DamagedAndForeignBytesNeverCrash) { test::expectDamagedInputsNeverCrash(oneContactFiles()); }

}  // namespace
}  // namespace ridu2
