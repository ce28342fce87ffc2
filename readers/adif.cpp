// The ADIF reader (source kind 1): tagged fields <NAME:LENGTH[:TYPE]>value,
// each contact closed by <EOR>, a header closed by <EOH>. Tags are read in any
// case, values by their length in bytes and from their own line only; the
// fields listed below go into the transfer record, all others are skipped.
// Fields before <EOH> and after the last <EOR> belong to no contact.
//
// The file streams through a fixed buffer and the scanner is a state machine
// over its bytes: a tag is never copied (its name is matched while it is
// read, its length parsed digit by digit), a value is kept only for a field
// the reader maps, and at most its first kKeptValue bytes, so neither a line
// without end nor an absurd length takes memory. A mapped value goes straight
// into its slot of the transfer record as it is read (a later field of the
// same slot wins); nothing is allocated per contact.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "readers/adif_fields.h"
#include "readers/date_forms.h"
#include "readers/import_context.h"
#include "readers/record_loop.h"
#include "record/transfer_record.h"
#include "suite/bands.h"
#include "suite/code_page.h"
#include "suite/files.h"
#include "suite/keys.h"
#include "suite/numbers.h"
#include "suite/suite.h"
#include "suite/text.h"

namespace ridu2 {

namespace {

// More than any mapped field needs: the widest slot is 22 characters, of up
// to four bytes each in UTF-8.
constexpr size_t kKeptValue = 256;
constexpr size_t kLongestName = 24;   // longer names are no field of the table
constexpr size_t kLengthText = 40;    // of a length, the first characters decide
constexpr size_t kFlagsWidth = 22;    // the log's flags field
constexpr size_t kModeWidth = 4;      // the log's mode field
constexpr size_t kFrequencyWidth = 8;  // the log's frequency, fields 4 and 15 joined

enum class Convert { none, date, time, firstWord };

// What the contact carries beyond its slots, decided at its end.
enum Extra { kNoExtra = -1, kBand, kSubmode, kLotwReceived, kDxcc, kCqZone, kItuZone, kGrid, kExtras };

struct FieldRule {
  std::string_view name;
  int slot;  // 0 for an extra
  Convert convert;
  Extra extra;
  bool asStored;  // this program's own copy of a stored text: never replaced by BAND or SUBMODE
};

constexpr FieldRule kRules[] = {
    {adif_field::kCall, kCall, Convert::none, kNoExtra, false},
    {adif_field::kQsoDate, kDate, Convert::date, kNoExtra, false},  // YYYYMMDD -> MM/DD/YY
    {adif_field::kTimeOn, kTime, Convert::time, kNoExtra, false},   // HHMM or HHMMSS -> HH:MM
    {adif_field::kFreq, kFrequency, Convert::none, kNoExtra, false},  // megahertz
    {adif_field::kRstSent, kReportSent, Convert::none, kNoExtra, false},
    {adif_field::kRstRcvd, kReportReceived, Convert::none, kNoExtra, false},
    {adif_field::kName, kName, Convert::firstWord, kNoExtra, false},  // the first name only
    {adif_field::kQth, kQth, Convert::none, kNoExtra, false},
    {adif_field::kQslSent, kQslSent, Convert::none, kNoExtra, false},
    {adif_field::kQslRcvd, kQslReceived, Convert::none, kNoExtra, false},
    {adif_field::kMode, kMode, Convert::none, kNoExtra, false},
    {adif_field::kTxPwr, kPower, Convert::none, kNoExtra, false},
    {adif_field::kCatNum, kCode, Convert::none, kNoExtra, false},
    {adif_field::kFlags, kFlags, Convert::none, kNoExtra, false},
    // This program's export keeps here, as stored, what ADIF's own fields
    // cannot carry; written after them, they win.
    {adif_field::kStoredQsoDate, kDate, Convert::none, kNoExtra, true},
    {adif_field::kStoredTimeOn, kTime, Convert::none, kNoExtra, true},
    {adif_field::kStoredFreq, kFrequency, Convert::none, kNoExtra, true},
    {adif_field::kStoredMode, kMode, Convert::none, kNoExtra, true},
    {adif_field::kStoredTxPwr, kPower, Convert::none, kNoExtra, true},
    // Fields of today's programs the log has a place for.
    {adif_field::kBand, 0, Convert::none, kBand, false},
    {adif_field::kSubmode, 0, Convert::none, kSubmode, false},
    {adif_field::kLotwQslRcvd, 0, Convert::none, kLotwReceived, false},
    {adif_field::kDxcc, 0, Convert::none, kDxcc, false},
    {adif_field::kCqz, 0, Convert::none, kCqZone, false},
    {adif_field::kItuz, 0, Convert::none, kItuZone, false},
    {adif_field::kGridsquare, 0, Convert::none, kGrid, false},
};

// A tag's name as the scanner keeps it: upper case, packed a byte at a time
// into three words (zero past its end), so that it is hashed and compared a
// word at a time without reading back the bytes just written. A longer name
// is no field of the table.
struct PackedName {
  std::array<uint64_t, 3> words{};
  static_assert(kLongestName == 24);

  constexpr void put(size_t i, char c) {
    words[i / 8] |= uint64_t{static_cast<unsigned char>(c)} << (i % 8 * 8);
  }
  static constexpr PackedName of(std::string_view name) {
    PackedName packed;
    for (size_t i = 0; i < name.size() && i < kLongestName; ++i) packed.put(i, name[i]);
    return packed;
  }
  constexpr bool operator==(const PackedName&) const = default;
};

// The rules by a hash of their names: every tag's name is looked up with one
// probe, seldom more, and one comparison of three words.
class RuleTable {
 public:
  RuleTable() {
    for (const FieldRule& rule : kRules) {
      if (rule.name.size() > kLongestName) continue;
      const Entry entry{&rule, rule.name.size(), PackedName::of(rule.name)};
      size_t i = hash(entry.name, entry.length);
      while (entries_[i].rule) i = (i + 1) % kSize;
      entries_[i] = entry;
    }
  }
  // The rule of an upper-case field name of `length` characters, or nullptr.
  const FieldRule* find(const PackedName& name, size_t length) const {
    for (size_t i = hash(name, length); entries_[i].rule; i = (i + 1) % kSize)
      if (entries_[i].length == length && entries_[i].name == name) return entries_[i].rule;
    return nullptr;
  }

 private:
  static constexpr size_t kSize = 128;  // a power of two, well over the rules: a free slot ends every probe
  static_assert(std::size(kRules) * 3 <= kSize);
  struct Entry {
    const FieldRule* rule = nullptr;
    size_t length = 0;
    PackedName name;
  };
  static size_t hash(const PackedName& name, size_t length) {
    const auto& w = name.words;
    const uint64_t mixed = (w[0] ^ (w[1] * 31) ^ (w[2] * 131) ^ length) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(mixed >> 57);  // the top 7 bits: 0 to kSize - 1
  }
  std::array<Entry, kSize> entries_{};
};

const RuleTable kRuleTable;

bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

// What ends a tag's name (">", ":", a line end) and the name's characters in
// upper case: one look-up per character of a name.
struct NameCharacters {
  std::array<bool, 256> ends{};
  std::array<char, 256> upper{};
  constexpr NameCharacters() {
    for (int c = 0; c < 256; ++c) upper[static_cast<size_t>(c)] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    ends['>'] = ends[':'] = ends['\n'] = ends['\r'] = true;
  }
};
constexpr NameCharacters kNameCharacters;

// A zone or entity number as digits without leading zeros, when it is one
// from 1 to `last`; else empty.
std::string_view numberIn(std::string_view text, int last, char (&out)[8]) {
  if (!allDigits(text) || text.size() > 4) return {};
  int value = 0;
  for (char c : text) value = value * 10 + (c - '0');
  if (value < 1 || value > last) return {};
  const int written = std::snprintf(out, sizeof out, "%d", value);
  return std::string_view(out, static_cast<size_t>(written));
}

// A band's lower edge as the log's frequency holds it: the shortest decimal
// from the edge up that fits, so that it lies in the band (the 5 m band
// begins at 54.000001 MHz, which cut would be 54, the top of 6 m).
std::string bandEdgeText(const AmateurBand& band) {
  std::string text = doubleText(band.low);
  for (int decimals = 6; text.size() > kFrequencyWidth && decimals >= 0; --decimals) {
    const double scale = std::pow(10.0, decimals);
    text = doubleText(std::ceil(band.low * scale) / scale);
  }
  return text;
}

class AdifReader {
 public:
  explicit AdifReader(ImportContext& context) : context_(context), record_(context.record), loop_(context) {
    value_.reserve(kKeptValue);
    converted_.reserve(kKeptValue * 2);
    for (std::string& extra : extras_) extra.reserve(kKeptValue);
  }

  void run() {
    InputFile input(context_.sourceFile, FileEnd::atEofCharacter);
    loop_.start();
    while (loop_.contact([&](TransferRecord&) { return readContact(input); })) {
    }
    loop_.finish({5});
  }

 private:
  enum class State { text, name, length, type, blanks, value };

  // Scans on to the next end of record, reading buffers as it goes: the
  // contact it ends, or the end of the data.
  RecordHolds readContact(InputFile& input) {
    contactEnded_ = false;
    while (!contactEnded_) {
      if (unscanned_.empty()) unscanned_ = input.readBuffered();
      if (unscanned_.empty()) {
        // Fields after the last end of record belong to no contact.
        if (begun_) record_.clearContact();
        return RecordHolds::end;
      }
      scan();
    }
    return RecordHolds::contact;
  }

  // Scans the unscanned bytes of the buffer up to the end of a record or to
  // their end; what follows the end of a record stays unscanned.
  void scan() {
    const char* const end = unscanned_.data() + unscanned_.size();
    const char* p = unscanned_.data();
    unscanned_ = {};  // the scan returns only where the buffer is read to its end
    // The states follow each other in the order of the cases: a tag's parts
    // fall through from one to the next without going round the loop.
    while (p < end && !contactEnded_) {
      switch (state_) {
        case State::text: {
          // Fields mostly follow each other directly: the next byte is "<".
          const void* open = *p == '<' ? p : std::memchr(p, '<', static_cast<size_t>(end - p));
          if (!open) return;
          p = static_cast<const char*>(open) + 1;
          startTag();
          [[fallthrough]];
        }
        case State::name:
          for (; p < end; ++p) {
            const auto c = static_cast<unsigned char>(*p);
            if (kNameCharacters.ends[c]) break;
            if (nameLength_ < kLongestName) name_.put(nameLength_, kNameCharacters.upper[c]);
            ++nameLength_;
          }
          if (p == end) return;
          if (*p != ':') {
            if (*p == '>') endOfTagWithoutLength();
            else state_ = State::text;  // without a ">" on its line a tag adds nothing
            ++p;
            break;
          }
          state_ = State::length;
          ++p;
          [[fallthrough]];
        case State::length:
        case State::type:
          for (; p < end; ++p) {
            const char c = *p;
            if (c == '>' || isLineEnd(c) || (c == ':' && state_ == State::length)) break;
            if (state_ == State::length && lengthSize_ < kLengthText && (lengthSize_ > 0 || c != ' '))
              lengthText_[lengthSize_++] = c;
          }
          if (p == end) return;
          if (*p != '>') {
            state_ = *p == ':' ? State::type : State::text;  // a type letter is ignored
            ++p;
            break;
          }
          endOfTag();
          ++p;
          if (state_ != State::blanks) break;
          [[fallthrough]];
        case State::blanks:
          // The blanks after a tag are skipped up to the value; blanks that
          // run up to the next tag or the line's end are an empty value.
          while (p < end && *p == ' ') ++p, blanksSkipped_ = true;
          if (p == end) return;
          if (isLineEnd(*p) || (*p == '<' && blanksSkipped_)) {
            state_ = State::text;
            break;
          }
          if (rule_) p = valueInPlace(p, end);  // which leaves the value state unless it must read on
          else state_ = State::value;
          if (state_ != State::value) break;
          [[fallthrough]];
        case State::value: {
          const size_t take = static_cast<size_t>(end - p) < remaining_ ? static_cast<size_t>(end - p) : remaining_;
          const char* stop = p;
          const char* const limit = p + take;
          while (stop < limit && !isLineEnd(*stop)) ++stop;
          keep(p, static_cast<size_t>(stop - p));
          remaining_ -= static_cast<size_t>(stop - p);
          p = stop;
          // A value never runs past its own line.
          if (remaining_ == 0 || (p < end && isLineEnd(*p))) {
            endOfValue();
            state_ = State::text;
          }
          break;
        }
      }
    }
    unscanned_ = std::string_view(p, static_cast<size_t>(end - p));
  }

  // A mapped value that lies whole in the buffer is taken from there, with no
  // copy: the same as reading it byte by byte (up to its length or its line's
  // end). Otherwise it is read in the value state.
  const char* valueInPlace(const char* p, const char* end) {
    state_ = State::value;
    const size_t available = static_cast<size_t>(end - p);
    const size_t take = remaining_ < kKeptValue ? remaining_ : kKeptValue;
    if (take > available) return p;
    const char* stop = p;
    while (stop < p + take && !isLineEnd(*stop)) ++stop;
    if (stop == p + take && take < remaining_) return p;  // longer than what is kept: read on
    remaining_ -= static_cast<size_t>(stop - p);
    takeValue(std::string_view(p, static_cast<size_t>(stop - p)));
    state_ = State::text;
    return stop;
  }

  void startTag() {
    state_ = State::name;
    name_ = {};
    nameLength_ = 0;
    lengthSize_ = 0;
  }

  bool nameIs(std::string_view word, const PackedName& packed) const {
    return nameLength_ == word.size() && name_ == packed;
  }

  void endOfTagWithoutLength() {
    state_ = State::text;
    static constexpr PackedName kEndOfRecord = PackedName::of(adif_field::kEndOfRecord);
    static constexpr PackedName kEndOfHeader = PackedName::of(adif_field::kEndOfHeader);
    if (nameIs(adif_field::kEndOfRecord, kEndOfRecord)) {
      endOfContact();
    } else if (nameIs(adif_field::kEndOfHeader, kEndOfHeader)) {
      // The header's fields belong to no contact. What follows on the same
      // line is read on: a file written as one line holds its contacts there.
      if (begun_) record_.clearContact();
      begun_ = false;
    }
  }

  void endOfTag() {
    state_ = State::text;
    const size_t length = valueLength();
    if (length == 0) return;
    rule_ = nameLength_ > 0 && nameLength_ <= kLongestName ? kRuleTable.find(name_, nameLength_) : nullptr;
    remaining_ = length;
    value_.clear();
    nonBlankDropped_ = false;
    blanksSkipped_ = false;
    state_ = State::blanks;
  }

  // The number at the start of the length text (a negative one or none is no
  // length); a whole number, as nearly every file writes it, is read digit by
  // digit, anything else by the leading-number rule, rounded.
  size_t valueLength() const {
    const std::string_view text(lengthText_, lengthSize_);
    size_t digits = 0;
    uint64_t length = 0;
    while (digits < text.size() && digits < 18 && text[digits] >= '0' && text[digits] <= '9')
      length = length * 10 + static_cast<uint64_t>(text[digits++] - '0');
    if (digits > 0 && (digits == text.size() || text[digits] == ' ')) return static_cast<size_t>(length);
    const double number = roundHalfEven(leadingNumber(text));
    if (!(number > 0)) return 0;
    return number >= 1e18 ? static_cast<size_t>(1e18) : static_cast<size_t>(number);
  }

  void keep(const char* bytes, size_t n) {
    if (!rule_) return;
    const size_t room = kKeptValue - value_.size();
    value_.append(bytes, n < room ? n : room);
    for (size_t i = room; i < n && !nonBlankDropped_; ++i) nonBlankDropped_ = bytes[i] != ' ';
  }

  void endOfValue() {
    if (!rule_) return;
    takeValue(value_);
  }

  // The value of a mapped field, read whole (`nonBlankDropped_` says whether
  // text was left out of it), into its slot or extra.
  void takeValue(std::string_view value) {
    if (!nonBlankDropped_)
      while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
    if (value.empty()) return;
    if (!begun_) {  // the record loop emptied the record
      for (std::string& extra : extras_) extra.clear();
      frequencyAsStored_ = modeAsStored_ = flagsGiven_ = false;
      begun_ = true;
    }
    if (rule_->slot == 0) {
      std::string& extra = extras_[rule_->extra];
      extra.clear();
      appendAsCp437(extra, value);
      return;
    }
    std::string& slot = record_[rule_->slot];
    slot.clear();
    switch (rule_->convert) {
      case Convert::none: appendAsCp437(slot, value); break;
      case Convert::date:
        converted_.clear();
        appendAsCp437(converted_, value);
        appendDateFromDigitsYyyymmdd(slot, converted_);
        break;
      case Convert::time:
        converted_.clear();
        appendAsCp437(converted_, value);
        appendTimeFromHhmm(slot, converted_);
        break;
      case Convert::firstWord:
        appendAsCp437(slot, value);
        slot.resize(std::min(slot.size(), slot.find(' ')));
        break;
    }
    if (rule_->slot == kFrequency) frequencyAsStored_ = rule_->asStored;
    if (rule_->slot == kMode) modeAsStored_ = rule_->asStored;
    if (rule_->slot == kFlags) flagsGiven_ = true;
  }

  void endOfContact() {
    if (begun_) completeContact();
    begun_ = false;
    contactEnded_ = true;
  }

  // What the contact's other fields add to its slots.
  void completeContact() {
    // A band without a frequency that is a number: the band's lower edge.
    if (!frequencyAsStored_ && !(leadingNumber(record_.frequency()) > 0))
      if (const AmateurBand* band = bandNamed(extras_[kBand])) record_.frequency() = bandEdgeText(*band);
    // The mode operators name: the submode (FT4 of MFSK, C4FM of
    // DIGITALVOICE) when it fits the field, but SSB rather than USB or LSB.
    const std::string& submode = extras_[kSubmode];
    std::string& mode = record_.mode();
    if (!modeAsStored_ && !submode.empty() &&
        (mode.empty() || (submode.size() <= kModeWidth && !equalsNoCase(mode, "SSB"))))
      mode = submode;
    // A confirmation by LoTW is a confirmation.
    const std::string& lotw = extras_[kLotwReceived];
    if (!lotw.empty() && (lotw[0] == 'Y' || lotw[0] == 'y')) record_.qslReceived() = "Y";
    if (!flagsGiven_) addAwardItems();
  }

  // The entity, zones and locator as the award items of the flags, the
  // entity first (the award summary counts it), as many as the field holds;
  // a locator that does not fit whole is shortened to 6 or 4 characters.
  void addAwardItems() {
    std::string& flags = record_.flags();
    flags.clear();
    char number[8];
    const auto add = [&](std::string_view item, std::string_view value) {
      if (value.empty() || flags.size() + item.size() + value.size() > kFlagsWidth) return;
      flags.append(item).append(value);
    };
    add("/D", numberIn(extras_[kDxcc], 999, number));
    add("/q", numberIn(extras_[kCqZone], 40, number));
    add("/i", numberIn(extras_[kItuZone], 90, number));
    std::string_view grid = extras_[kGrid];
    if (!isGridSquare(grid)) return;
    while (grid.size() > 4 && flags.size() + 2 + grid.size() > kFlagsWidth) grid.remove_suffix(2);
    add("/g", grid);
  }

  ImportContext& context_;
  TransferRecord& record_;
  RecordLoop loop_;
  std::string_view unscanned_;  // of the buffer last read
  bool contactEnded_ = false;

  State state_ = State::text;
  PackedName name_;
  size_t nameLength_ = 0;
  char lengthText_[kLengthText];
  size_t lengthSize_ = 0;
  const FieldRule* rule_ = nullptr;  // of the value being read; nullptr when it is skipped
  size_t remaining_ = 0;
  std::string value_;
  std::string converted_;  // a date or time in the code page, before it is formed
  bool nonBlankDropped_ = false, blanksSkipped_ = false;

  // The contact being read: whether a field reached it yet, its extras, and
  // where its frequency, mode and flags came from.
  bool begun_ = false;
  std::string extras_[kExtras];
  bool frequencyAsStored_ = false, modeAsStored_ = false, flagsGiven_ = false;
};

}  // namespace

void readAdif(ImportContext& context) { AdifReader(context).run(); }

}  // namespace ridu2
