// The CT data-file reader for the older layout (source kind 4): 199-byte
// blocks, a header of two blocks that names the version and the contest by a
// short code, then 37-byte contact records back to back from block 3 until a
// blank callsign. Shares the time stamps and frequency texts of the newer layout.
#include <string>
#include <string_view>

#include "readers/block_stream.h"
#include "readers/fields.h"
#include "readers/import_context.h"
#include "readers/record_loop.h"
#include "readers/timestamp.h"
#include "record/transfer_record.h"
#include "suite/files.h"
#include "suite/keys.h"
#include "suite/suite.h"
#include "suite/text.h"

namespace ridu2 {

namespace {

constexpr size_t kBlockSize = 199;

// Header: block 1, every character below code 32 read as a blank.
enum class H { version, contest, count };
constexpr FieldLayout<H> kHeader{{
    {H::version, 13, 8, Take::trimmed},
    {H::contest, 163, 5, Take::trimmed},  // "FD", "DXPN", "AR10", "SS", "CQWW", ...
}};
static_assert(kHeader.length() <= kBlockSize);

// Contact record, 37 bytes, numbers little-endian:
//  1     3       7         11        15 16 17             31    36
// +-----+-------+---------+---------+--+--+--------------+-----+--+
// |numbr|       |frequency| stamp   |  |mb| callsign     |exch |  |
// +-----+-------+---------+---------+--+--+--------------+-----+--+
// Field Day: byte 1 the transmitter count, byte 2 the class letter.
// Byte 16: the high hexadecimal digit the mode code, the low one the band code.
enum class F { number, transmitters, classLetter, frequency, stamp, modeAndBand, callsign, exchange, count };
constexpr FieldLayout<F> kContact{{
    {F::number, 1, Kind::le16},
    {F::transmitters, 1, Kind::byte},  // Field Day
    {F::classLetter, 2, 1, Take::cleaned},
    {F::frequency, 7, Kind::le32},  // hertz
    {F::stamp, 11, Kind::le32},     // seconds from 1 January 1970
    {F::modeAndBand, 16, Kind::byte},
    {F::callsign, 17, 14},
    {F::exchange, 31, 5, Take::cleaned},
}};
constexpr size_t kRecordLength = 37;
static_assert(kContact.length() <= kRecordLength);
constexpr uint64_t kDataStart = 2 * kBlockSize;

struct Contest {
  std::string_view code, name;
};
constexpr Contest kContests[] = {
    {"FD", "Field Day"},       {"DXPN", "DXPedition"},       {"AR10", "ARRL 10 Meter"},
    {"SS", "Sweepstakes"},     {"CQWW", "CQ World-Wide"},
};

std::string contestName(std::string_view code) {
  for (const Contest& c : kContests)
    if (c.code == code) return std::string(c.name);
  return {};
}

// A hexadecimal digit A to F counts as 0.
int decimalDigit(int digit) { return digit <= 9 ? digit : 0; }

class CtOlderDataFileReader {
 public:
  explicit CtOlderDataFileReader(ImportContext& context) : context_(context), loop_(context) {}

  void run() {
    loop_.start();
    showHeader();
    StreamLayout layout;
    layout.start = DataStart::atByte(kDataStart);
    layout.recordLength = kRecordLength;
    layout.blockSize = kBlockSize;
    layout.endAtEofCharacter = false;
    layout.padLastRecordWithZeros = true;
    BlockStream stream(context_.sourceFile, layout);
    std::string_view raw;
    while (stream.next(raw) && !endOfData(raw)) {
      if (!loop_.contact([&](TransferRecord& record) { parse(ByteRecord(raw), record); })) break;
    }
    loop_.finish({4, 5});
  }

 private:
  void showHeader() {
    RandomFile file(context_.sourceFile, kBlockSize, false);
    std::string block = file.read(1);
    for (char& c : block)
      if (static_cast<unsigned char>(c) < 32) c = ' ';
    const ByteRecord header(block);
    contest_ = kHeader.text(header, H::contest);
    Suite& suite = context_.suite;
    suite.normalColours();
    suite.screen.printAt(4, 29, "Q7ZT CT Version " + kHeader.text(header, H::version));
    const std::string name = contestName(contest_);
    if (!name.empty()) suite.screen.printAt(5, 29, "Contest: " + name);
  }

  // The data end at a callsign field that is blank or fourteen zero bytes.
  static bool endOfData(std::string_view raw) {
    const std::string call = kContact.text(ByteRecord::over(raw), F::callsign);
    return trim(call).empty() || call == std::string(kContact.width(F::callsign), '\0');
  }

  void parse(const ByteRecord& r, TransferRecord& record) {
    record.call() = fitWidth(CleanField(kContact.text(r, F::callsign)), 12);
    const StampTexts stamp = timeStampTexts(kContact.integer(r, F::stamp), 0, 0, context_.tables.bands);
    record.date() = stamp.date;
    record.time() = stamp.time.substr(0, 5);

    const int64_t modeAndBand = kContact.integer(r, F::modeAndBand);
    const int mode = decimalDigit(modeAndBand >> 4), band = decimalDigit(modeAndBand & 15);
    record.mode() = mode == 3 ? "RTTY" : mode == 2 ? "SSB" : "CW";

    record.frequency() = frequencyText(kContact.integer(r, F::frequency));
    if (record.frequency().empty()) {
      if (contest_ == "AR10")
        record.frequency() = mode == 2 ? "28.3" : "28";
      else if (contest_ == "DXPN")
        record.frequency() = bandCodeFrequency(context_.tables.bands, 40, 9, band, record.mode());
      else
        record.frequency() = bandCodeFrequency(context_.tables.bands, 30, 6, band, record.mode());
    }

    const std::string number = std::to_string(kContact.integer(r, F::number));
    const std::string exchange = trimLeft(kContact.text(r, F::exchange));
    record.reportSent() = "599";
    record.reportReceived() = number;
    if (contest_ == "SS") {
      record.reportReceived() = "599  SS#" + number;
      record.qth() = exchange;
    } else if (contest_ == "AR10") {
      record.qth() = exchange;
    } else if (contest_ == "FD") {
      record.reportReceived() =
          "599 " + std::to_string(kContact.integer(r, F::transmitters)) + kContact.text(r, F::classLetter);
      record.qth() = exchange;
    }
  }

  ImportContext& context_;
  RecordLoop loop_;
  std::string contest_;
};

}  // namespace

void readCtOlderDataFile(ImportContext& context) { CtOlderDataFileReader(context).run(); }

}  // namespace ridu2
