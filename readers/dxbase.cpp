// The DXBASE reader (source kinds 34 and 35): one contact per record of 94
// bytes (version 1) or 129 bytes (version 2), 24 text fields laid back to back
// with the widths of column list B; only version 1 fills the field of the /l item.
#include <string>

#include "readers/date_forms.h"
#include "readers/field_conversions.h"
#include "readers/fields.h"
#include "readers/import_context.h"
#include "readers/random_records.h"
#include "record/transfer_record.h"
#include "suite/numbers.h"
#include "suite/text.h"

namespace ridu2 {

namespace {

// +----+----+--+--+-+-+------+----+---+---+-+----+-+-+---+-+-+-+-+---+--+----+-+-+
// |call|    |CQ|bd|m|R|YYMMDD|HHMM|snt|rcv| |name| | |   | | | | |QSL|QT|item| | |
// +----+----+--+--+-+-+------+----+---+---+-+----+-+-+---+-+-+-+-+---+--+----+-+-+
//  (not to scale) fields 1 to 24, back to back at the widths of column list B (11, 4, 2, 2, 1, 1, 6, 4, 3, 3, 1, 30, 1, ...)
enum DxbaseField : size_t {
  kCallField = 1,
  kZoneField = 3,
  kBandField = 4,
  kModeField = 5,
  kQslReceivedField = 6,
  kDateField = 7,
  kTimeField = 8,
  kSentField = 9,
  kReceivedField = 10,
  kNameField = 12,
  kQslSentField = 20,
  kQthField = 21,
  kItemField = 22,
};

constexpr int kVersion1 = 1, kVersion2 = 2;
constexpr size_t kLength1 = 94, kLength2 = 129;
constexpr double kModeCw = 1, kModeRtty = 2;
constexpr double kFirstZone = 1, kLastZone = 40;
constexpr size_t kNameWidth = 12, kFlagsWidth = 22;

std::string modeOf(const std::string& code) {
  double mode = roundHalfEven(leadingNumber(code));
  return mode == kModeCw ? "CW" : mode == kModeRtty ? "RTTY" : "SSB";
}

RecordHolds parseContact(int version, const LaidFields& fields, const ByteRecord& r, TransferRecord& record) {
  auto text = [&](size_t k) { return trim(fields.text(r, k)); };
  record.call() = text(kCallField);
  record.date() = dateFromDigitsYymmdd(fitWidth(text(kDateField), 6));
  record.time() = timeFromUnpaddedHhmm(text(kTimeField));
  record.mode() = modeOf(text(kModeField));
  record.frequency() = bandFrequencyText(leadingNumber(text(kBandField)), record.mode());
  record.reportSent() = text(kSentField);
  record.reportReceived() = text(kReceivedField);
  record.name() = fitWidth(text(kNameField), kNameWidth);
  record.qth() = text(kQthField);
  record.qslSent() = text(kQslSentField).empty() ? "N" : "Y";
  record.qslReceived() = text(kQslReceivedField);
  // The zone text itself goes into the item (05 gives /q05).
  std::string zone = text(kZoneField);
  double zoneValue = roundHalfEven(leadingNumber(zone));
  std::string flags = zoneValue >= kFirstZone && zoneValue <= kLastZone ? "/q" + zone + " " : "";
  std::string item = text(kItemField);
  if (version != kVersion2 && !item.empty()) flags = "/l" + item + " " + flags;
  record.flags() = trimRight(cut(flags, kFlagsWidth));
  return RecordHolds::contact;
}

}  // namespace

void readDxbase(ImportContext& context) {
  const int version = context.arguments.variant;
  const LaidFields fields(context.arguments.table);
  importRandomRecords(
      context, RandomRecords(context.sourceFile, version == kVersion1 ? kLength1 : kLength2),
      [&](const ByteRecord& r, TransferRecord& record) { return parseContact(version, fields, r, record); });
}

}  // namespace ridu2
