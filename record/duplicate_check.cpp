// The duplicate check: fingerprints of call, band and mode by the minute.
#include "record/duplicate_check.h"

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>

#include "record/run_state.h"
#include "record/transfer_record.h"
#include "suite/bands.h"
#include "suite/bytes.h"
#include "suite/files.h"
#include "suite/keys.h"
#include "suite/logfiles.h"
#include "suite/numbers.h"
#include "suite/text.h"

namespace ridu2 {

namespace {

// The amateur band of a frequency (its place in the band table, from 1); a
// frequency outside every band stands for itself to the kHz, none (0 or no
// number) for "no band".
int64_t bandOf(std::string_view frequency) {
  const double mhz = leadingNumber(frequency);
  if (!(mhz > 0) || !std::isfinite(mhz)) return 0;
  if (const AmateurBand* band = bandOfFrequency(mhz)) return band - amateurBands().data() + 1;
  return 1000 + static_cast<int64_t>(std::min(mhz * 1000.0, 1e15));
}

// FNV-1a, then a finalising mix, so that near keys spread over the table.
uint64_t mix(uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}

void hashBytes(uint64_t& h, std::string_view bytes) {
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ULL;
  }
  h ^= 0xff;  // the end of a part, so "AB"+"C" differs from "A"+"BC"
  h *= 0x100000001b3ULL;
}

// A field as the log record stores it: cut to its width, trailing blanks
// removed (the leading ones too, and in capitals, so that small differences of
// writing do not hide a duplicate).
std::string asStored(std::string_view text, size_t width) { return toUpper(trim(cut(trimRight(text), width))); }

constexpr size_t kCallWidth = 12, kDateWidth = 8, kTimeWidth = 5, kFrequencyWidth = 8, kModeWidth = 4;
constexpr int64_t kMinutesPerDay = 1440;
constexpr int64_t kLogRecordsPerRead = 512;

}  // namespace

DuplicateSet::Key DuplicateSet::keyOf(std::string_view call, std::string_view date, std::string_view time,
                                      std::string_view frequency, std::string_view mode) {
  Key key;
  uint64_t h = 0xcbf29ce484222325ULL;
  hashBytes(h, asStored(call, kCallWidth));
  hashBytes(h, asStored(mode, kModeWidth));
  key.contact = mix(h ^ static_cast<uint64_t>(bandOf(asStored(frequency, kFrequencyWidth))));
  const int64_t day = DayNumber(asStored(date, kDateWidth));
  key.minute = day * kMinutesPerDay + std::llround(TimeNumber(asStored(time, kTimeWidth)) * kMinutesPerDay);
  return key;
}

DuplicateSet::Key DuplicateSet::keyOf(const TransferRecord& record) {
  return keyOf(record[kCall], record[kDate], record[kTime], record[kFrequency], record[kMode]);
}

DuplicateSet::Key DuplicateSet::keyOfLogRecord(std::string_view bytes) {
  auto at = [&](size_t from, size_t width) { return from < bytes.size() ? bytes.substr(from, width) : std::string_view(); };
  // Field positions of the 128-byte log record: call 1-12, date 13-20, time
  // 21-25, frequency 26-29 and 121-124, mode 88-91.
  std::string frequency = trimRight(at(25, 4)) + std::string(trimRight(at(120, 4)));
  return keyOf(at(0, 12), at(12, 8), at(20, 5), frequency, at(87, 4));
}

DuplicateSet::DuplicateSet(int windowMinutes)
    : window_(std::clamp(windowMinutes, 0, kLongestDuplicateWindow)), slots_(1024, 0) {}

uint64_t DuplicateSet::slotValue(uint64_t contact, int64_t minute) {
  uint64_t value = mix(contact ^ (static_cast<uint64_t>(minute) * 0x9e3779b97f4a7c15ULL));
  return value == 0 ? 1 : value;
}

bool DuplicateSet::holds(uint64_t value) const {
  const size_t mask = slots_.size() - 1;
  for (size_t i = value & mask;; i = (i + 1) & mask) {
    if (slots_[i] == value) return true;
    if (slots_[i] == 0) return false;
  }
}

bool DuplicateSet::contains(const Key& key) const {
  for (int64_t m = key.minute - window_; m <= key.minute + window_; ++m)
    if (holds(slotValue(key.contact, m))) return true;
  return false;
}

void DuplicateSet::insert(uint64_t value) {
  const size_t mask = slots_.size() - 1;
  size_t i = value & mask;
  for (; slots_[i] != 0; i = (i + 1) & mask)
    if (slots_[i] == value) return;
  slots_[i] = value;
  ++count_;
}

void DuplicateSet::add(const Key& key) {
  if ((count_ + 1) * 4 > slots_.size() * 3) grow();
  insert(slotValue(key.contact, key.minute));
}

void DuplicateSet::grow() {
  std::vector<uint64_t> old(slots_.size() * 2, 0);
  old.swap(slots_);
  count_ = 0;
  for (uint64_t value : old)
    if (value != 0) insert(value);
}

void DuplicateSet::addLogContacts(const std::filesystem::path& dataDirectory) {
  static const std::regex logName("LOG[0-9]{3}\\.DAT", std::regex::icase);
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(dataDirectory, error)) {
    const std::string name = entry.path().filename().string();
    if (!std::regex_match(name, logName)) continue;
    RandomFile log(entry.path(), kLogRecordLength, false);
    // Header bytes 13-16: the last contact number; contact n is record n + 1.
    const int32_t last = ByteRecord(log.read(1)).le32(13);
    const int64_t contacts = std::min<int64_t>(std::max<int32_t>(last, 0), log.recordCount() - 1);
    for (int64_t first = 2; first <= contacts + 1; first += kLogRecordsPerRead) {
      const int64_t count = std::min(kLogRecordsPerRead, contacts + 2 - first);
      const std::string block = log.readRecords(first, count);
      for (int64_t k = 0; k < count; ++k)
        add(keyOfLogRecord(std::string_view(block).substr(static_cast<size_t>(k) * kLogRecordLength,
                                                          kLogRecordLength)));
    }
  }
}

void DuplicateFilter::store(TransferRecord& record) {
  const DuplicateSet::Key key = DuplicateSet::keyOf(record);
  if (set_.contains(key)) {
    ++run_.duplicatesSkipped;
    if (list_) list_(record);
    record.clearContact();
    return;
  }
  const int32_t before = run_.recordsImported;
  store_.store(record);
  if (run_.recordsImported != before) set_.add(key);
}

}  // namespace ridu2
