// The QJ5SUZ log reader (source kinds 14 and 15): contact records that are
// lists of text fields ended by zero bytes, read in 128-byte blocks from
// block 1 on. Kind 14 starts each record with a one-character marker item;
// kind 15 puts a two-byte length before each record.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "readers/import_context.h"
#include "readers/pending_blocks.h"
#include "readers/record_loop.h"
#include "record/transfer_record.h"
#include "suite/bytes.h"
#include "suite/numbers.h"
#include "suite/suite.h"
#include "suite/text.h"

namespace ridu2 {

namespace {

// Field numbers of each version (0: not in that version).
//   kind 14:  marker(>=128) 0 | f1 0 | f2 0 | ... | f39 0 | (next marker) ...
//   kind 15:  b1 b2 | f1 0 f2 0 ... f46 0 f47 (the rest, zero bytes included)
enum class I {
  month, day, year, hour, minute, call, state, frequency, mode, power, reportSent, reportReceived, name, qth, qslSent,
  qslReceived, comment, grid, count
};
struct ItemField {
  I name;
  int marker;  // kind 14
  int prefix;  // kind 15
};
constexpr ItemField kItemFields[] = {
    {I::month, 1, 1},
    {I::day, 2, 2},
    {I::year, 3, 3},
    {I::hour, 4, 4},
    {I::minute, 5, 5},
    {I::call, 8, 8},
    {I::state, 10, 10},
    {I::frequency, 17, 47},  // kind 15: bytes 25-32 an 8-byte double
    {I::mode, 19, 17},
    {I::power, 20, 18},
    {I::reportSent, 21, 19},
    {I::reportReceived, 22, 20},
    {I::name, 23, 21},
    {I::qth, 25, 23},
    {I::qslSent, 29, 27},
    {I::qslReceived, 32, 30},
    {I::comment, 34, 0},
    {I::grid, 0, 36},
};

// The rows stand in the enum's order, so a field's row is found by its name.
constexpr bool rowsInOrder() {
  for (size_t k = 0; k < std::size(kItemFields); ++k)
    if (static_cast<size_t>(kItemFields[k].name) != k) return false;
  return std::size(kItemFields) == static_cast<size_t>(I::count);
}
static_assert(rowsInOrder());

constexpr int kMarkerFields = 39;     // fields 1-39 follow a marker
constexpr int kSplitFields = 46;      // fields 1-46 end at zero bytes, field 47 is the rest
constexpr size_t kMaxItem = 255;      // longer items are kept cut: no field needs more
constexpr size_t kFewBytes = 10;      // below this many pending bytes another block is read
constexpr int kNegativeFrom = 100;    // a second length byte from 100 on gives the negative form
constexpr size_t kHeaderExtra = 2;    // a header item counts two bytes more than written
constexpr size_t kFrequencyPos = 25;  // of the double in field 47
constexpr size_t kDoubleBytes = 8;
constexpr size_t kShortWidth = 12, kQthWidth = 20;
constexpr float kMaxMegahertz = 30;

enum class Version { marker, prefix };

class Fields {
 public:
  explicit Fields(Version version) : version_(version) {}
  std::string& number(int k) { return texts_[static_cast<size_t>(k)]; }
  // The field of that name; empty when the version has none.
  const std::string& operator[](I name) const {
    const ItemField& f = kItemFields[static_cast<size_t>(name)];
    return texts_[static_cast<size_t>(version_ == Version::marker ? f.marker : f.prefix)];
  }
  void clear() {
    for (std::string& t : texts_) t.clear();
  }

 private:
  Version version_;
  std::array<std::string, 51> texts_;  // entries 1-50; entry 0 stays empty
};

// A double as a single-precision value; 0 for what single precision cannot hold.
float single(double value) {
  if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) return 0;
  return static_cast<float>(value);
}

// The numeric value rounded to a whole number, two digits with a leading zero.
std::string twoDigits(std::string_view text) { return zeroPadded(clampToInt32(roundHalfEven(leadingNumber(text))), 2); }

// Longer than `width`: cut to it and trailing blanks removed.
std::string cutLong(std::string text, size_t width) { return text.size() > width ? trimRight(cut(text, width)) : text; }

void dateAndTime(const Fields& f, TransferRecord& record, bool firstTwo) {
  auto part = [&](I name) { return twoDigits(firstTwo ? fitWidth(f[name], 2) : f[name]); };
  record.date() = part(I::month) + "/" + part(I::day) + "/" + part(I::year);
  record.time() = part(I::hour) + ":" + part(I::minute);
}

void parseMarker(const Fields& f, TransferRecord& record) {
  record.call() = f[I::call];
  dateAndTime(f, record, false);
  // Kilohertz (and 160-metre frequencies written without a point) are
  // divided down below 30.
  float mhz = single(leadingNumber(f[I::frequency]));
  while (mhz > kMaxMegahertz) mhz /= 10;
  record.frequency() = singleText(mhz);
  record.reportSent() = cutLong(f[I::reportSent], kShortWidth);
  record.reportReceived() = cutLong(f[I::reportReceived], kShortWidth);
  record.name() = cutLong(f[I::name], kShortWidth);
  std::string qth = f[I::qth];
  const std::string state = trimRight(f[I::state]);
  if (!state.empty()) qth += (qth.empty() ? "" : ", ") + state;
  record.qth() = cutLong(qth, kQthWidth);
  record.qslSent() = toUpper(f[I::qslSent]);
  record.qslReceived() = toUpper(f[I::qslReceived]);
  record.mode() = f[I::mode];
  record.power() = f[I::power];
  record.flags() = f[I::comment];
}

void parsePrefix(const Fields& f, TransferRecord& record) {
  record.call() = f[I::call];
  dateAndTime(f, record, true);
  const std::string& rest = f[I::frequency];
  double mhz = rest.size() >= kFrequencyPos + kDoubleBytes - 1 ? ByteRecord::over(rest).dbl(kFrequencyPos) : 0;
  record.frequency() = singleText(single(mhz));
  std::string sent = trim(f[I::reportSent]);
  sent = sent.substr(0, sent.find("  "));  // "599  TX" gives 599
  record.reportSent() = trimRight(cut(sent, kShortWidth));
  record.reportReceived() = trimRight(cut(trim(f[I::reportReceived]), kShortWidth));
  record.name() = trimRight(cut(trim(f[I::name]), kShortWidth));
  std::string qth = trim(f[I::qth]);
  const std::string state = trim(f[I::state]);
  if (!state.empty()) qth = qth.empty() ? state : qth + ", " + state;
  record.qth() = trimRight(cut(qth, kQthWidth));
  const std::string sentQsl = toUpper(trim(f[I::qslSent]));
  record.qslSent() = !sentQsl.empty() && (sentQsl[0] == '{' || sentQsl[0] == 'Y') ? "Y" : "N";
  record.qslReceived() = toUpper(trim(f[I::qslReceived]));
  record.mode() = trim(f[I::mode]);
  if (record.mode() == "RY") record.mode() = "RTTY";
  record.power() = trim(f[I::power]);
  const std::string grid = trim(f[I::grid]);
  if (!grid.empty()) record.flags() = "/g" + toUpper(grid);
}

// Items of the marker version: texts ended by a zero byte.
class Items {
 public:
  explicit Items(PendingBlocks& blocks) : blocks_(blocks) {}

  // The next item; false when the file ends before its zero byte.
  bool next(std::string& item) {
    item.clear();
    for (;;) {
      std::string_view pending = blocks_.pending();
      size_t zero = pending.find('\0');
      size_t length = zero == std::string_view::npos ? pending.size() : zero;
      item.append(pending.substr(0, std::min(length, kMaxItem - std::min(item.size(), kMaxItem))));
      if (zero != std::string_view::npos) {
        blocks_.consume(zero + 1);
        return true;
      }
      blocks_.consume(pending.size());
      if (!blocks_.readBlock()) return false;
    }
  }

 private:
  PendingBlocks& blocks_;
};

bool isMarker(const std::string& item) { return item.size() == 1 && static_cast<unsigned char>(item[0]) >= 128; }

// Fields 1-46 end at zero bytes; field 47 is everything after the 46th.
void split(std::string_view bytes, Fields& fields) {
  fields.clear();
  for (int k = 1; k <= kSplitFields; ++k) {
    size_t zero = bytes.find('\0');
    fields.number(k) = bytes.substr(0, zero);
    if (zero == std::string_view::npos) return;
    bytes.remove_prefix(zero + 1);
  }
  fields.number(kSplitFields + 1) = bytes;
}

class Reader {
 public:
  explicit Reader(ImportContext& context) : blocks_(context.sourceFile), loop_(context) {}

  void readMarkerVersion() {
    loop_.start();
    blocks_.readBlock();
    Items items(blocks_);
    Fields fields(Version::marker);
    std::string item;
    while (items.next(item)) {
      if (!isMarker(item)) continue;
      for (int k = 1; k <= kMarkerFields; ++k)
        if (!items.next(fields.number(k))) return finish();  // a record cut short by the end of the file
      if (!loop_.contact([&](TransferRecord& record) { parseMarker(fields, record); })) break;
    }
    finish();
  }

  void readPrefixVersion() {
    loop_.start();
    blocks_.readBlock();
    Fields fields(Version::prefix);
    for (;;) {
      if (blocks_.pending().size() < kFewBytes && !blocks_.readBlock()) break;
      std::string_view pending = blocks_.pending();
      if (pending.size() < 2) break;
      const int b1 = static_cast<unsigned char>(pending[0]), b2 = static_cast<unsigned char>(pending[1]);
      size_t length = static_cast<size_t>(b2 < kNegativeFrom ? b2 * 256 + b1 : (256 - b2) * 256 - b1);
      if (length == 0) break;
      // Items of the file's header lie in block 1 and carry the positive form.
      const bool header = blocks_.blocksRead() == 1 && b2 < kNegativeFrom;
      if (header) length += kHeaderExtra;
      blocks_.consume(2);
      if (!havePending(length)) break;
      if (header) {
        blocks_.consume(length);
        continue;
      }
      split(blocks_.pending().substr(0, length), fields);
      blocks_.consume(length);
      const bool goOn = loop_.contact([&](TransferRecord& record) {
        parsePrefix(fields, record);
        // A contact without a callsign (blanks at most) is no contact: nothing is reported.
        return !trim(record.call()).empty();
      });
      if (!goOn) break;
    }
    finish();
  }

 private:
  // Reads blocks until `length` bytes are pending; false when the file ends first.
  bool havePending(size_t length) {
    while (blocks_.pending().size() < length)
      if (!blocks_.readBlock()) return false;
    return true;
  }

  void finish() { loop_.finish(); }

  PendingBlocks blocks_;
  RecordLoop loop_;
};

}  // namespace

void readQj5suzMarkers(ImportContext& context) { Reader(context).readMarkerVersion(); }

void readQj5suzLengths(ImportContext& context) { Reader(context).readPrefixVersion(); }

}  // namespace ridu2
