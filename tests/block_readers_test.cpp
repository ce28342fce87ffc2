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

// A record of `length` blanks with `call` at position `pos`.
std::string withCall(size_t length, size_t pos, const std::string& call = "W1AW") {
  std::string r(length, ' ');
  putBytes(r, pos, call);
  return r;
}

std::vector<KindFile> oneContactFiles() {
  const std::string crLf = test::headerEndingWith("\r\n");
  const std::string threeAfterCr = test::headerEndingWith("\r\n\n");
  const std::string twoCrBlocks = test::firstBlock() + test::wholeBlock("TITLE\r\n") + "FIELDS\r\n";
  std::string markerItems = "\x80" + std::string(1, '\0');
  for (int k = 1; k <= 39; ++k) markerItems += (k == 8 ? "W1AW" : "") + std::string(1, '\0');
  std::string fields;
  for (int k = 1; k <= 46; ++k) fields += (k == 8 ? "W1AW" : "") + std::string(1, '\0');
  const uint16_t negative = static_cast<uint16_t>(65536 - fields.size());
  const std::string lengthItems =
      std::string{static_cast<char>(negative & 0xff), static_cast<char>(negative >> 8)} + fields;
  return {
      {8, crLf + withCall(78, 2)},
      {9, crLf + withCall(93, 2)},
      {10, crLf + withCall(126, 2)},
      {14, markerItems},
      {15, lengthItems},
      {18, threeAfterCr + withCall(263, 13)},
      {19, threeAfterCr + withCall(278, 13)},
      {20, twoCrBlocks + withCall(91, 24)},
      {21, twoCrBlocks + withCall(126, 17)},
      {22, twoCrBlocks + withCall(180, 17)},
      {23, twoCrBlocks + withCall(196, 17)},
      {25, threeAfterCr + withCall(75, 19)},
      {26, threeAfterCr + withCall(99, 24)},
      {27, threeAfterCr + withCall(109, 24)},
      {28, threeAfterCr + withCall(137, 24)},
      {36, threeAfterCr + withCall(119, 1)},
      {37, threeAfterCr + withCall(117, 1)},
      {50, test::headerEndingWith("\r ") + withCall(205, 11)},
      {51, test::headerEndingWith(std::string("\r\0 ", 3)) + withCall(272, 23)},
  };
}

TEST(BlockReaders, EachKindIsReachedThroughTheImportCommand) {
  test::expectEachKindImportsOneContact(oneContactFiles());
}

TEST(BlockReaders, DamagedAndForeignBytesNeverCrash) { test::expectDamagedInputsNeverCrash(oneContactFiles()); }

}  // namespace
}  // namespace ridu2
