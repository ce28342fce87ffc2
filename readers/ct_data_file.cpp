// The CT data-file reader (source kinds 5 and 6, reader variants "8" and "9"):
// a header of 8 (version 8) or 32 (version 9) blocks of 128 bytes naming the
// program version and the contest, then 50-byte contact records back to back
// until a blank callsign. The contest decides where the exchange goes; the
// California QSO Party asks where the county goes, and version 9 files ask once,
// on the first accepted contact, whether the recorded hours must be shifted.
#include <string>
#include <string_view>
#include <vector>

#include "readers/block_stream.h"
#include "readers/fields.h"
#include "readers/import_context.h"
#include "readers/record_loop.h"
#include "readers/timestamp.h"
#include "record/contact_store.h"
#include "record/transfer_record.h"
#include "suite/dialogs.h"
#include "suite/files.h"
#include "suite/numbers.h"
#include "suite/suite.h"
#include "suite/text.h"

namespace ridu2 {

namespace {

// Header, positions counted from the start of the file (zero bytes past its end).
enum class H { version, contest, count };
constexpr FieldLayout<H> kHeader{{
    {H::version, 33, 12},         // block 1; zero bytes shown as blanks
    {H::contest, 257, Kind::byte},  // block 3, byte 1: the contest code
}};

// Contact record, 50 bytes, numbers little-endian:
//  1               17    22  25 26 27 28 29 30 31 33 34 35    39    43    47 48
// +----------------+-----+---+--+--+--+--+--+--+--+--+--+-----+-----+-----+--+--+
// | callsign       |exch |   |bd|md|fs|  |number|  |tx|cl|freq1|freq2|stamp|ck|  |
// +----------------+-----+---+--+--+--+--+--+--+--+--+--+-----+-----+-----+--+--+
// Byte 30, the number's high byte, is also the Field Day class letter.
enum class F {
  callsign, exchange, band, mode, selector, number, classLetter, transmitters, classLetter2, frequency1, frequency2,
  stamp, check, count
};
constexpr FieldLayout<F> kContact{{
    {F::callsign, 1, 16},
    {F::exchange, 17, 5, Take::cleaned},
    {F::band, 25, Kind::byte},
    {F::mode, 26, Kind::byte},                 // 2 SSB, 3 RTTY, else CW
    {F::selector, 27, Kind::byte},             // frequency 1 or 2; Sweepstakes precedence 0 Q, 4 A, 64 B
    {F::number, 29, Kind::le16},               // report or serial number
    {F::classLetter, 30, 1, Take::cleaned},    // Field Day class letter, first place
    {F::transmitters, 33, Kind::byte},         // Field Day transmitter count
    {F::classLetter2, 34, 1, Take::cleaned},   // Field Day class letter, second place
    {F::frequency1, 35, Kind::le32},           // hertz
    {F::frequency2, 39, Kind::le32},
    {F::stamp, 43, Kind::le32},                // seconds
    {F::check, 47, Kind::byte},                // Sweepstakes check
}};
constexpr size_t kRecordLength = 50;
static_assert(kContact.length() <= kRecordLength);
constexpr size_t kTextBytes = 24;  // zero bytes among these read as blanks

constexpr uint64_t kVersion8DataStart = 8 * 128, kVersion9DataStart = 32 * 128;
constexpr int64_t kStampOffset = 28800;  // the stamps count from 08:00

constexpr int kCqWorldWide160 = 1, kArrlDxDxSide = 4, kArrl10 = 5, kSweepstakes = 7, kArrlVhf = 8, kFieldDay = 9,
              kDxpedition = 11, kCaliforniaQsoParty = 12;

// Contest names by contest code; code 15 has none.
const char* const kContestNames[] = {
    "CQ World Wide",         "CQ 160 Meter",      "CQ Prefix Test",        "ARRL DX Test, W/VE Side",
    "ARRL DX Test, DX Side", "ARRL 10 Meter",     "ARRL 160 Meter",        "ARRL Sweepstakes",
    "ARRL VHF QSO Party",    "Field Day",         "Worked All Europe",     "DX'pedition",
    "Cal QSO Party",         "HF World Championship", "All Asia, DX Side", "",
};

// Band names of the VHF contest by band code; code 0 has none.
const char* const kVhfBands[] = {"", "50", "144", "222", "432", "903", "1.2G", "2.3G", "3.4G", "5.7G", "10G", "24G"};

template <size_t N>
std::string entryOf(const char* const (&table)[N], size_t code) {
  return code < N ? table[code] : "";
}

enum CountyOption { kCountyInQth = 1, kCountyInFlags = 2, kExchangeInQth = 3, kNoQth = 4 };

class CtDataFileReader {
 public:
  explicit CtDataFileReader(ImportContext& context)
      : context_(context), suite_(context.suite), bands_(context.tables.bands), loop_(context) {}

  void run() {
    const int version = context_.arguments.variant;
    const bool asksHours = version == 9;
    loop_.start();
    showHeader();
    countyOption_ = contest_ == kCaliforniaQsoParty ? askCountyOption() : 0;

    StreamLayout layout;
    layout.start = DataStart::atByte(version == 8 ? kVersion8DataStart : kVersion9DataStart);
    layout.recordLength = kRecordLength;
    layout.endAtEofCharacter = false;
    layout.padLastRecordWithZeros = true;
    BlockStream stream(context_.sourceFile, layout);
    std::string_view raw;
    while (stream.next(raw) && !endOfData(raw)) {
      // The hours asked about the first accepted contact change how it reads.
      const bool goOn = loop_.contact([&](TransferRecord& record) { parse(raw, record); },
                                      [&] {
                                        if (!asksHours || warned_) return false;
                                        context_.pipeline.showContact(context_.record);
                                        hours_ = hourWarning();
                                        warned_ = true;
                                        return true;
                                      });
      if (!goOn) break;
    }
    loop_.finish({4, 5});
  }

 private:

  void showHeader() {
    RandomFile file(context_.sourceFile, kHeader.length(), false);
    const std::string header = file.read(1);
    const ByteRecord h(header);
    const auto code = static_cast<int>(kHeader.integer(h, H::contest));
    contest_ = code;
    suite_.normalColours();
    suite_.screen.printAt(4, 29, "Q7ZT Version " + zerosToBlanks(kHeader.text(h, H::version)));
    const std::string name = entryOf(kContestNames, static_cast<size_t>(code));
    if (!name.empty()) suite_.screen.printAt(5, 29, "Contest: " + name);
  }

  // The data end at a callsign field that is blank or sixteen zero bytes.
  static bool endOfData(std::string_view raw) {
    const std::string call = kContact.text(ByteRecord::over(raw), F::callsign);
    return trim(call).empty() || call == std::string(kContact.width(F::callsign), '\0');
  }

  static int number(const ByteRecord& r, F name) { return static_cast<int>(kContact.integer(r, name)); }

  void parse(std::string_view raw, TransferRecord& record) {
    const std::string_view text = raw.substr(0, kTextBytes);
    const ByteRecord r(zerosToBlanks(text) + std::string(raw.substr(text.size())));

    std::string call = trim(kContact.text(r, F::callsign));
    record.call() = fitWidth(call.substr(0, call.find(' ')), 12);
    const StampTexts stamp = timeStampTexts(number(r, F::stamp), kStampOffset, hours_, bands_);
    record.date() = stamp.date;
    record.time() = stamp.time.substr(0, 5);

    const std::string exchange = kContact.text(r, F::exchange);
    const std::string serial = std::to_string(number(r, F::number));
    const int modeCode = number(r, F::mode);
    record.mode() = modeCode == 3 ? "RTTY" : modeCode == 2 ? "SSB" : "CW";
    record.reportSent() = modeCode == 2 ? "59" : "599";
    record.reportReceived() = fitWidth(serial + " " + exchange, 12);

    const int selector = number(r, F::selector);
    const int band = number(r, F::band);
    if (selector == 1) {
      record.frequency() = frequencyText(number(r, F::frequency1));
    } else if (selector == 2) {
      record.frequency() = frequencyText(number(r, F::frequency2));
    } else if (contest_ == kFieldDay) {
      record.frequency() = bandCodeFrequency(bands_, 50, 10, band, record.mode());
    } else if (contest_ == kDxpedition) {
      record.frequency() = bandCodeFrequency(bands_, 40, 9, band, record.mode());
    } else {
      record.frequency() = bandCodeFrequency(bands_, 30, 6, band, record.mode());
    }
    record.frequency() = singleText(toSingle(leadingNumber(record.frequency())));

    switch (contest_) {
      case kCqWorldWide160:
      case kArrlDxDxSide: record.qth() = exchange; break;
      case kArrl10: record.frequency() = modeCode == 2 ? "28.5" : "28"; break;
      case kSweepstakes: {
        const char* precedence = selector == 0 ? " Q" : selector == 4 ? " A" : selector == 64 ? " B" : "";
        record.reportReceived() = std::string(modeCode == 2 ? "59" : "599") + " " + serial + precedence + " " +
                                  std::to_string(number(r, F::check));
        record.qth() = exchange;
        break;
      }
      case kArrlVhf:
        record.frequency() = entryOf(kVhfBands, static_cast<size_t>(band));
        if (exchange.size() > 3 && isUpperLetter(exchange[0]) && isUpperLetter(exchange[1]) &&
            isDigit(exchange[2]) && isDigit(exchange[3]))
          record.flags() = "/g" + exchange.substr(0, 4);
        break;
      case kFieldDay: {
        std::string letter = kContact.text(r, F::classLetter);
        if (letter.empty()) letter = kContact.text(r, F::classLetter2);
        const std::string count = std::to_string(number(r, F::transmitters)) + letter;
        record.reportReceived() = fitWidth((record.mode() == "SSB" ? "59 " : "599 ") + count, 12);
        record.qth() = exchange;
        if (band == 11) record.flags() = "Novice QSO";
        if (band == 12) record.flags() = "Satelite QSO";
        if (band == 13) record.flags() = "Packet QSO";
        break;
      }
      case kDxpedition: record.reportReceived() = fitWidth(serial, 12); break;
      case kCaliforniaQsoParty: {
        const std::string county = exchange.size() > 2 ? exchange + " County" : exchange;
        if (countyOption_ == kCountyInQth) record.qth() = county;
        if (countyOption_ == kCountyInFlags) record.flags() = county;
        if (countyOption_ == kExchangeInQth) record.qth() = exchange;
        break;
      }
      default: break;
    }
  }

  // Where the county of the California QSO Party goes, 1 to 4.
  int askCountyOption() {
    const std::vector<std::string> lines = {
        " California QSO Party Option ",
        "< OK >",
        "< Cancel >",
        " ",
        "Here you may choose how you would like the QTH handeled   ",
        "for importing this file.                                  ",
        " ",
        "( ) Add the word 'county' to the end, place in QTH field",
        "( ) Add the word 'county' to the end, place in Flags field",
        "( ) Leave alone, place in QTH field",
        "( ) Do not place QTH anywhere",
    };
    const int option = askOption(suite_, lines, kCountyInQth).option;
    return option >= kCountyInQth && option <= kNoQth ? option : kCountyInQth;
  }

  // The whole hours, -4 to +4, to add to every time from the first accepted contact on.
  int hourWarning() {
    suite_.screen.locate(3, 45);
    Alert(suite_);
    const std::vector<std::string> lines = {
        " WARNING ",
        "< Ok >",
        "< Cancel >",
        " ",
        "\\CT 9.?? BIN files can record",
        "\\the hour different between  ",
        "\\versions and computers.     ",
        "\\Check the time of the first ",
        "\\QSO displayed and adjust    ",
        "\\hour below if necessary.    ",
        " ",
        "( ) Subtract 4 hours       ",
        "( ) Subtract 3 hours       ",
        "( ) Subtract 2 hours       ",
        "( ) Subtract 1 hour        ",
        "( ) Leave the time alone   ",
        "( ) Add 1 hour             ",
        "( ) Add 2 hours            ",
        "( ) Add 3 hours            ",
        "( ) Add 4 hours            ",
    };
    constexpr int kLeaveAloneOption = 5;
    const int option = askOption(suite_, lines, kLeaveAloneOption, -1, 1, 74).option;
    return option >= 1 && option <= 9 ? option - kLeaveAloneOption : 0;
  }

  ImportContext& context_;
  Suite& suite_;
  BandTables& bands_;
  RecordLoop loop_;
  int contest_ = 0;       // the contest code of the file's header
  int countyOption_ = 0;  // where a California QSO Party county goes, 0 for other contests
  int hours_ = 0;
  bool warned_ = false;
};

}  // namespace

void readCtDataFile(ImportContext& context) { CtDataFileReader(context).run(); }

}  // namespace ridu2
