// The Q2HM log-file reader (source kind 13): a file in the suite's own log
// record layout, 128-byte records, record 1 the header with the last contact
// number, contact n in record n + 1, cut into 16 fields by the widths handed in.
#include <string>

#include "readers/fields.h"
#include "readers/import_context.h"
#include "readers/random_records.h"
#include "record/transfer_record.h"
#include "suite/keys.h"
#include "suite/text.h"

namespace ridu2 {

namespace {

// +------+------+-----+----+------+------+------+-------+-+-+----+-----+----+-------+-----+------+
// | call | date | time|freq| sent | rcvd | name | QTH   |S|R|mode|power|code| flags |freq2|number|
// +------+------+-----+----+------+------+------+-------+-+-+----+-----+----+-------+-----+------+
//  fields 1 to 16, back to back at the widths handed in (12, 8, 5, 4, 12, 12, 12, 20, 1, 1, 4, 4, 3, 22, 4, 4)
constexpr size_t kRecordLength = 128;
constexpr int64_t kFirstContactRecord = 2;
constexpr size_t kLastContactField = 2;  // header: its first four bytes, a 32-bit number
constexpr size_t kFrequencyRest = 15;     // characters 5 to 8 of the frequency
constexpr size_t kStoredNumber = 16;      // four raw bytes

// The callsign as the suite writes it: K1QQX|W1 stands for W1/K1QQX, "\" for
// "/"; only "/", digits and capitals are kept.
std::string rebuiltCall(const std::string& stored) {
  std::string c = toUpper(stored);
  size_t bar = c.find('|');
  if (bar != std::string::npos) {
    std::string home = c.substr(0, bar);
    c = bar + 1 == c.size() ? home : c.substr(bar + 1) + "/" + home;
  }
  std::string kept;
  for (char ch : c) {
    if (ch == '\\') ch = '/';
    if (ch == '/' || isDigit(ch) || isUpperLetter(ch)) kept.push_back(ch);
  }
  return CleanField(kept);
}

RecordHolds parseContact(const LaidFields& fields, const ByteRecord& r, TransferRecord& record) {
  for (int k = kCall; k <= kFlags; ++k) {
    std::string text = CleanField(fields.text(r, static_cast<size_t>(k)));
    if (!text.empty()) record[k] = text;
  }
  record.frequency() += trimRight(fields.text(r, kFrequencyRest));
  record.storedNumber() = fields.text(r, kStoredNumber);
  record.call() = rebuiltCall(record.call());
  record.qslSent() = toUpper(record.qslSent());
  record.qslReceived() = toUpper(record.qslReceived());
  return RecordHolds::contact;
}

}  // namespace

void readQ2hm(ImportContext& context) {
  const LaidFields fields(context.arguments.table);
  RandomRecords records(context.sourceFile, kRecordLength);
  std::string header;
  records.readPresent(1, header);
  int32_t lastContact = ByteRecord(header).le32(fields.position(kLastContactField));
  importRandomRecords(
      context, records, [&](const ByteRecord& r, TransferRecord& record) { return parseContact(fields, r, record); },
      kFirstContactRecord, int64_t{lastContact} + 1);
}

}  // namespace ridu2
