// Fixtures of random-access sources: records of fields laid back to back by a
// width list (column lists B and C, the log record's widths), filled from
// {field number, value} pairs; and the calls of the contacts read back.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "readers/fields.h"
#include "suite/bytes.h"
#include "suite/text.h"
#include "tests/reader_test_support.h"

namespace ridu2::test {

// A record of `length` bytes of `filler` with each value cut or padded with
// blanks to the width of its field.
inline std::string laidRecord(const LaidFields& fields, size_t length,
                              std::initializer_list<std::pair<size_t, std::string_view>> values, char filler = ' ') {
  std::string record(length, filler);
  for (const auto& [k, value] : values) putBytes(record, fields.position(k), fitWidth(value, fields.width(k)));
  return record;
}

// The calls of stored contacts, in the order they were stored.
inline std::vector<std::string> callsOf(const std::vector<StoredContact>& stored) {
  std::vector<std::string> calls;
  for (const StoredContact& c : stored) calls.push_back(c.call);
  return calls;
}

// A source file and the calls of the contacts it must store, in order.
struct CallsCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> calls;
};

// Each file imported as source kind `kind` on a fresh harness stores
// contacts of exactly its calls.
inline void expectStoredCalls(int kind, const std::vector<CallsCase>& cases) {
  for (const CallsCase& c : cases) {
    ReaderHarness h;
    EXPECT_EQ(callsOf(h.importedContacts(kind, c.bytes)), c.calls) << c.what << " (kind " << kind << ")";
  }
}

}  // namespace ridu2::test
