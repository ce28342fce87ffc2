// Test helpers of the record pipeline: a fake import control that records its
// calls, and a small data directory written byte by byte (log files, totals,
// prefix table, award summary, index table), so the tests state the layouts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "record/import_control.h"
#include "record/log_database.h"
#include "record/run_state.h"
#include "record/store_pipeline.h"
#include "record/transfer_record.h"
#include "suite/bytes.h"
#include "suite/errors.h"
#include "suite/index_table.h"
#include "suite/suite.h"
#include "suite/text.h"
#include "tests/test_support.h"

namespace ridu2::test {

class FakeControl : public ImportControl {
 public:
  bool answerYes = true;
  int confirmations = 0;
  std::vector<std::string> statuses;
  std::vector<int32_t> counts;

  void showStatus(const std::string& message) override { statuses.push_back(message); }
  bool confirmTransfer() override {
    ++confirmations;
    return answerYes;
  }
  void startProgress(int32_t) override {}
  void showCount(int32_t count) override { counts.push_back(count); }
  bool escapeCheck() override { return false; }
  void reportRejected(const TransferRecord&) override {}
  bool lineEditor(LineEntry&) override { return false; }
  bool yesNo(const std::string&, int) override { return answerYes; }
};

// A log header: bytes 1-12 the kind text, 13-16 the last contact number,
// 21-24 the second header number; the rest of it carries marks the import
// must keep.
inline std::string logHeader(const std::string& kind, int32_t lastContact, int32_t secondNumber) {
  std::string header(128, '#');
  putBytes(header, 1, fitWidth(kind, 12));
  putBytes(header, 13, le32Bytes(lastContact) + "xxxx");
  putBytes(header, 21, le32Bytes(secondNumber) + "x");
  return header;
}

// A prefix entry of LOGP.INX (21 bytes).
struct Prefix {
  std::string prefix, country, date;
  char flag = ' ';
};

inline std::string prefixRecord(const Prefix& p) {
  return fitWidth(p.prefix, 6) + fitWidth(p.country, 6) + fitWidth(p.date, 8) + std::string(1, p.flag);
}

// LOGM.DAT records: 44 and 45 hold the totals 10 and 20; bytes 21-128 carry
// marks the import must keep.
inline std::string totalsRecord(int n) {
  std::string total = n == 44 ? " 10" : n == 45 ? " 20" : "";
  return fitWidth(total, 20) + fitWidth("mark" + std::to_string(n), 108);
}

struct DataDirectory {
  TempDir dir;
  std::vector<Prefix> prefixes;  // entries 1, 2, ... of LOGP.INX

  std::filesystem::path path(const std::string& name) const { return dir / name; }

  // Writes every file; numeric settings 0..37 of `suite` become the class
  // start table of `prefixes` (which must be sorted by class).
  void write(Suite& suite, int32_t lastContact1 = 0, int32_t lastContact2 = 0) {
    writeFile(path("LOG001.DAT"), logHeader("DX", lastContact1, 7));
    writeFile(path("LOG002.DAT"), logHeader("US", lastContact2, -2));
    std::string totals;
    for (int n = 1; n <= 45; ++n) totals += totalsRecord(n);
    writeFile(path("LOGM.DAT"), totals);
    std::string table;
    for (int n = 1; n <= 37; ++n) table += fitWidth("head" + std::to_string(n), 21);
    for (const auto& p : prefixes) table += prefixRecord(p);
    writeFile(path("LOGP.INX"), table);
    writeFile(path("DXCC.INX"), "");
    IndexedTable::create(path("LOGINDEX.INX"));

    suite.dataDirectory = dir.path();
    for (int c = 0; c <= 37; ++c) {
      int start = 1;
      while (start <= static_cast<int>(prefixes.size()) && classOf(prefixes[static_cast<size_t>(start - 1)].prefix) < c)
        ++start;
      suite.settings.numeric[static_cast<size_t>(c)] = static_cast<int16_t>(start);
    }
  }

  static int classOf(const std::string& prefix) {
    int c = prefix.empty() ? 0 : static_cast<unsigned char>(prefix[0]) - 47;
    return c > 10 ? c - 7 : c;
  }
};

// The display widths of the record form: the stored widths of the log record.
inline void setFormWidths(Suite& suite) {
  for (int i = 1; i <= 16; ++i) suite.fieldWidths[static_cast<size_t>(i)] = kLogFieldWidths[static_cast<size_t>(i)];
}

// Log record of contact n (record n + 1) of a log file.
inline std::string logRecord(const std::filesystem::path& file, int32_t n) {
  std::string all = readFile(file);
  size_t offset = static_cast<size_t>(n) * 128;
  return offset + 128 <= all.size() ? all.substr(offset, 128) : std::string();
}

inline int32_t lastContactOf(const std::filesystem::path& file) {
  std::string all = readFile(file);
  return ByteRecord(all).le32(13);
}

struct StoredRow {
  std::string callbook, alpha;
  double chron;
  int file;
  int64_t record;
};

// Every committed row of the index table, in insertion order.
inline std::vector<StoredRow> indexRows(const std::filesystem::path& file) {
  std::vector<StoredRow> rows;
  try {
    for (const IndexRow& row : IndexedTable::readRows(file))
      rows.push_back({row.callbook, row.alpha, row.chron, row.file, row.record});
  } catch (const RunTimeError&) {
  }
  return rows;
}

// A contact that passes the check and has an award slot (20 m CW).
inline TransferRecord sampleContact(const std::string& call = "DL1ABC") {
  TransferRecord record;
  record.call() = call;
  record.date() = "07/04/95";
  record.time() = "23:05";
  record.frequency() = "14.025";
  record.reportSent() = "599";
  record.reportReceived() = "579";
  record.name() = "Hans";
  record.qth() = "Berlin";
  record.qslSent() = "Yes";
  record.qslReceived() = "No";
  record.mode() = "CW";
  record.power() = "100";
  record.code() = "";
  record.flags() = "";
  return record;
}

}  // namespace ridu2::test
