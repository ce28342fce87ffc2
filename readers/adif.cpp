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
#include <array>
#include <bit>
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
#include "suite/byte_words.h"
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

// Whether the frequency reads as a number above 0. Up to 15 digits and
// points, the first of them 1-9, as files write a frequency, are one at once
// (the leading-number rule reads them as 1 or more); the rest go by the rule.
bool positiveFrequency(std::string_view text) {
  if (!text.empty() && text.size() <= 15 && text[0] >= '1' && text[0] <= '9' &&
      std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; }))
    return true;
  return leadingNumber(text) > 0;
}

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

// A tag's name as the scanner keeps it: upper case, packed into three words
// (zero past its end), hashed and compared a word at a time. The words are
// separate members, so that a name being read stays in registers: packing it
// into memory and reading it back at once stalls the reading. A longer name
// is no field of the table.
struct PackedName {
  uint64_t w0 = 0, w1 = 0, w2 = 0;
  static_assert(kLongestName == 24);

  // Up to eight characters (byte j of `bytes` the character at i + j), those
  // from position kLongestName on dropped.
  constexpr void putWord(size_t i, uint64_t bytes) {
    const size_t shift = i % 8 * 8;
    const uint64_t low = bytes << shift, high = shift != 0 ? bytes >> (64 - shift) : 0;
    if (i < 8) {
      w0 |= low;
      w1 |= high;
    } else if (i < 16) {
      w1 |= low;
      w2 |= high;
    } else if (i < kLongestName) {
      w2 |= low;
    }
  }
  constexpr void put(size_t i, char c) { putWord(i, static_cast<unsigned char>(c)); }
  static constexpr PackedName of(std::string_view name) {
    PackedName packed;
    for (size_t i = 0; i < name.size() && i < kLongestName; ++i) packed.put(i, name[i]);
    return packed;
  }
  constexpr bool operator==(const PackedName&) const = default;
};

// What a tag's name stands for: a field of the table (or none), the end of a
// record or the end of the header.
enum class TagMark : uint8_t { field, endOfRecord, endOfHeader };

struct NameEntry {
  const FieldRule* rule = nullptr;  // for a field
  TagMark mark = TagMark::field;
  size_t length = 0;  // 0 for a free slot
  PackedName name;
};

// The names the reader knows, by a hash of their words: every tag's name is
// looked up with one probe, seldom more, and one comparison of three words.
class NameTable {
 public:
  NameTable() {
    for (const FieldRule& rule : kRules) add({&rule, TagMark::field, rule.name.size(), PackedName::of(rule.name)});
    add({nullptr, TagMark::endOfRecord, adif_field::kEndOfRecord.size(), PackedName::of(adif_field::kEndOfRecord)});
    add({nullptr, TagMark::endOfHeader, adif_field::kEndOfHeader.size(), PackedName::of(adif_field::kEndOfHeader)});
  }
  static constexpr size_t kSize = 128;  // a power of two, well over the names: a free slot ends every probe

  // Where an upper-case name of `length` characters (1 to kLongestName) is
  // found: its entry, or the free slot that ends the search for it.
  size_t placeOf(const PackedName& name, size_t length) const {
    size_t i = hash(name, length);
    for (; entries_[i].length != 0; i = (i + 1) % kSize)
      if (entries_[i].length == length && entries_[i].name == name) break;
    return i;
  }
  // The entry at a place, or nullptr for a free slot.
  const NameEntry* at(size_t place) const { return entries_[place].length != 0 ? &entries_[place] : nullptr; }
  const NameEntry* find(const PackedName& name, size_t length) const { return at(placeOf(name, length)); }

 private:
  static_assert((std::size(kRules) + 2) * 3 <= kSize);
  void add(const NameEntry& entry) {
    if (entry.length == 0 || entry.length > kLongestName) return;
    size_t i = hash(entry.name, entry.length);
    while (entries_[i].length != 0) i = (i + 1) % kSize;
    entries_[i] = entry;
  }
  static size_t hash(const PackedName& name, size_t length) {
    // The words are only joined: names that join alike are told apart by the comparison.
    const uint64_t mixed = (name.w0 ^ name.w1 ^ name.w2 ^ length) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(mixed >> 57);  // the top 7 bits: 0 to kSize - 1
  }
  std::array<NameEntry, kSize> entries_{};
};

const NameTable kNameTable;

bool isLineEnd(char c) { return c == '\n' || c == '\r'; }

// Eight bytes of a tag's name added to `name` at `length`, up to the first
// that ends a name (">", ":", a line end): true when one of them does.
[[gnu::always_inline]] inline bool addNameWord(uint64_t word, PackedName& name, size_t& length) {
  using namespace byte_words;
  const uint64_t ends = bytesEqual(word, '>') | bytesEqual(word, ':') | bytesEqual(word, '\n') | bytesEqual(word, '\r');
  const size_t n = ends ? firstMarked(ends) : 8;
  name.putWord(length, upperCase(word) & firstBytes(n));
  length += n;
  return ends != 0;
}

// The first line end in [p, limit), or limit; `high` is nonzero when a byte
// before it is not ASCII. The buffer holds the bytes up to `end` (at or past
// limit): they are looked at sixteen at a time where sixteen lie before it.
[[gnu::always_inline]] inline const char* lineEndIn(const char* p, const char* limit, const char* end, uint32_t& high) {
  using namespace byte_words;
  for (; p < limit && end - p >= 16; p += 16) {
    const uint32_t range = firstOf16(static_cast<size_t>(limit - p));
    const uint32_t ends = bytesAmong16<'\n', '\r'>(p) & range;
    if (ends) {
      const auto at = static_cast<size_t>(std::countr_zero(ends));
      high |= highBytes16(p) & firstOf16(at);
      return p + at;
    }
    high |= highBytes16(p) & range;
  }
  if (p >= limit) return limit;
  for (; p < limit; ++p) {
    if (isLineEnd(*p)) return p;
    high |= static_cast<unsigned char>(*p) & 0x80u;
  }
  return limit;
}

// Whether the `n` bytes at `p` (n at least 1) hold no line end, where the
// buffer holds sixteen bytes past them; `high` is nonzero when one of them is
// not ASCII.
[[gnu::always_inline]] inline bool withoutLineEnd(const char* p, size_t n, uint32_t& high) {
  using namespace byte_words;
  for (;; p += 16, n -= 16) {
    const uint32_t range = firstOf16(n);
    if (bytesAmong16<'\n', '\r'>(p) & range) return false;
    high |= highBytes16(p) & range;
    if (n <= 16) return true;
  }
}

// The next "<" from `p` on, before `end`, or nullptr: the first bytes are
// looked at one by one (a tag follows a value directly, or after a line end).
[[gnu::always_inline]] inline const char* nextOpening(const char* p, const char* end) {
  for (int i = 0; i < 3 && p < end; ++i, ++p)
    if (*p == '<') return p;
  return p < end ? static_cast<const char*>(std::memchr(p, '<', static_cast<size_t>(end - p))) : nullptr;
}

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
    for (size_t i = 0; i < std::size(kRules); ++i)
      targets_[i] = kRules[i].slot == 0 ? &extras_[kRules[i].extra] : &record_.slots[static_cast<size_t>(kRules[i].slot)];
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
          for (;;) {
            // Fields mostly follow each other directly: the next byte is "<".
            p = nextOpening(p, end);
            if (!p) return;
            const char* const next = wholeTag(p, end);
            if (!next) break;
            p = next;
            if (contactEnded_) {
              unscanned_ = std::string_view(p, static_cast<size_t>(end - p));
              return;
            }
            if (p == end) return;
          }
          ++p;
          startTag();
          [[fallthrough]];
        }
        case State::name:
          p = readName(p, end);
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
        case State::type: {
          const bool inLength = state_ == State::length;
          size_t size = lengthSize_;
          for (; p < end; ++p) {
            const char c = *p;
            if (c == '>' || isLineEnd(c) || (c == ':' && inLength)) break;
            if (inLength && size < kLengthText && (size > 0 || c != ' ')) lengthText_[size++] = c;
          }
          lengthSize_ = size;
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
        }
        case State::blanks: {
          // The blanks after a tag are skipped up to the value; blanks that
          // run up to the next tag or the line's end are an empty value.
          const char* const blanks = p;
          while (p < end && *p == ' ') ++p;
          if (p != blanks) blanksSkipped_ = true;
          if (p == end) return;
          if (isLineEnd(*p) || (*p == '<' && blanksSkipped_)) {
            state_ = State::text;
            break;
          }
          if (rule_) p = valueInPlace(p, end);  // which leaves the value state unless it must read on
          else state_ = State::value;
          if (state_ != State::value) break;
          [[fallthrough]];
        }
        case State::value: {
          const size_t take = static_cast<size_t>(end - p) < remaining_ ? static_cast<size_t>(end - p) : remaining_;
          uint32_t high = 0;
          const char* const stop = lineEndIn(p, p + take, end, high);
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

  // A tag and its value read in one go, where the buffer holds them, in the
  // forms nearly every file writes: a name of at most 31 characters and ">",
  // or a name, ":", digits, ">" and a value that begins with no blank and
  // holds no line end. Returns where the scan goes on, or nullptr when the
  // tag is to be read by the states (which read these forms the same way).
  const char* wholeTag(const char* p, const char* end) {
    using namespace byte_words;
    if (end - p < 1 + 32 + 1 + 8) return nullptr;  // the name's bytes looked at, its end, a length
    const char* const name = p + 1;
    size_t length = 0;
    if (const uint32_t ends = bytesAmong16<'>', ':', '\n', '\r'>(name)) {
      length = static_cast<size_t>(std::countr_zero(ends));
    } else if (const uint32_t later = bytesAmong16<'>', ':', '\n', '\r'>(name + 16)) {
      length = 16 + static_cast<size_t>(std::countr_zero(later));
    } else {
      return nullptr;
    }
    // The name as written, packed into words as it stands.
    PackedName written;
    written.w0 = load(name) & firstBytes(length);
    if (length > 8) written.w1 = load(name + 8) & firstBytes(length - 8);
    if (length > 16) written.w2 = load(name + 16) & firstBytes(length - 16);
    const char* const stop = name + length;
    if (*stop == '>') {
      writtenNameEnded(written, length);
      endOfTagWithoutLength();
      return stop + 1;
    }
    if (*stop != ':') return nullptr;
    // The length: of one or two digits, as nearly every value's, read at once;
    // a longer one from a word (within the bytes checked above).
    size_t digits = 0, valueLength = 0;
    const auto first = static_cast<unsigned>(static_cast<unsigned char>(stop[1]) - '0');
    const auto second = static_cast<unsigned>(static_cast<unsigned char>(stop[2]) - '0');
    if (first < 10 && stop[2] == '>') {
      digits = 1;
      valueLength = first;
    } else if (first < 10 && second < 10 && stop[3] == '>') {
      digits = 2;
      valueLength = first * 10 + second;
    } else {
      const uint64_t lengthWord = load(stop + 1);
      digits = firstMarked(~digitBytes(lengthWord) & kHigh);
      if (digits == 0 || digits == 8 || static_cast<char>(lengthWord >> (8 * digits)) != '>') return nullptr;
      valueLength = digitsValue(lengthWord, digits);
    }
    const char* const value = stop + 1 + digits + 1;
    if (valueLength == 0) return value;  // a tag of no field
    writtenNameEnded(written, length);
    const FieldRule* const rule = named_ ? named_->rule : nullptr;
    if (static_cast<size_t>(end - value) < valueLength + 16 || (rule && valueLength > kKeptValue) || *value == ' ')
      return nullptr;
    uint32_t high = 0;
    if (!withoutLineEnd(value, valueLength, high)) return nullptr;
    if (rule) {
      rule_ = rule;
      nonBlankDropped_ = false;
      takeValue(std::string_view(value, valueLength), high == 0);
    }
    return value + valueLength;
  }

  // A mapped value that lies whole in the buffer is taken from there, with no
  // copy: the same as reading it byte by byte (up to its length or its line's
  // end). Otherwise it is read in the value state.
  const char* valueInPlace(const char* p, const char* end) {
    state_ = State::value;
    const size_t available = static_cast<size_t>(end - p);
    const size_t take = remaining_ < kKeptValue ? remaining_ : kKeptValue;
    if (take > available) return p;
    uint32_t high = 0;
    const char* const stop = lineEndIn(p, p + take, end, high);
    if (stop == p + take && take < remaining_) return p;  // longer than what is kept: read on
    remaining_ -= static_cast<size_t>(stop - p);
    takeValue(std::string_view(p, static_cast<size_t>(stop - p)), high == 0);
    state_ = State::text;
    return stop;
  }

  // Reads a tag's name on from `p` up to the character that ends it (not
  // consumed) or the buffer's end: a word at a time while eight bytes are
  // left, the name kept in registers meanwhile.
  const char* readName(const char* p, const char* end) {
    using namespace byte_words;
    PackedName name = name_;
    size_t length = nameLength_;
    while (end - p >= 8) {
      const size_t before = length;
      const bool ended = addNameWord(load(p), name, length);
      p += length - before;
      if (ended) return nameEnded(name, length, p);
    }
    for (; p < end; ++p) {
      const auto c = static_cast<unsigned char>(*p);
      if (kNameCharacters.ends[c]) return nameEnded(name, length, p);
      name.put(length, kNameCharacters.upper[c]);
      ++length;
    }
    name_ = name;  // read on in the next buffer
    nameLength_ = length;
    return p;
  }
  // The name is whole: what it stands for is looked up at once, while it is
  // still in registers.
  const char* nameEnded(const PackedName& name, size_t length, const char* p) {
    if (length > 0 && length <= kLongestName) {
      place_ = kNameTable.placeOf(name, length);
      named_ = kNameTable.at(place_);
    } else {
      named_ = nullptr;
    }
    return p;
  }

  // The same for a name read whole from the buffer, packed as it is written
  // (not upper-cased): a file writes its fields in the same order, in the
  // same case, contact after contact, so the name that followed the last one
  // the last time is tried first, compared as written, before it is
  // upper-cased and looked up. What it stands for is the same either way.
  void writtenNameEnded(const PackedName& written, size_t length) {
    using namespace byte_words;
    if (length == 0 || length > kLongestName) {
      named_ = nullptr;
      return;
    }
    FollowingName& following = following_[place_];
    if (following.length == length && following.written == written) {
      place_ = following.place;
      named_ = following.named;
      return;
    }
    nameEnded({upperCase(written.w0), upperCase(written.w1), upperCase(written.w2)}, length, nullptr);
    following = {written, length, place_, named_};
  }

  void startTag() {
    state_ = State::name;
    name_ = {};
    nameLength_ = 0;
    lengthSize_ = 0;
  }

  void endOfTagWithoutLength() {
    state_ = State::text;
    const TagMark mark = named_ ? named_->mark : TagMark::field;
    if (mark == TagMark::endOfRecord) {
      endOfContact();
    } else if (mark == TagMark::endOfHeader) {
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
    rule_ = named_ ? named_->rule : nullptr;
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
    takeValue(value_, false);
  }

  // The value of a mapped field, read whole (`nonBlankDropped_` says whether
  // text was left out of it), into its slot or extra; `ascii` when it is
  // known to be ASCII, which is the same in the code page.
  [[gnu::always_inline]] void takeValue(std::string_view value, bool ascii) {
    if (!nonBlankDropped_)
      while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
    if (value.empty()) return;
    if (!begun_) beginContact();
    // The rule's parts are read before the slot is written: the compiler
    // cannot tell that the write leaves the rule alone.
    const FieldRule& rule = *rule_;
    const Convert convert = rule.convert;
    const int slotNumber = rule.slot;
    const bool asStored = rule.asStored;
    std::string& slot = *targets_[static_cast<size_t>(&rule - kRules)];
    std::string_view text = value;
    if (!ascii) {
      converted_.clear();
      appendAsCp437(converted_, value);
      text = converted_;
    }
    // Emptied and appended to: lighter than an assignment, which allows for
    // a text that overlaps the string.
    slot.clear();
    switch (convert) {
      case Convert::none: slot.append(text); break;
      case Convert::date: appendDateFromDigitsYyyymmdd(slot, text); break;
      case Convert::time: appendTimeFromHhmm(slot, text); break;
      case Convert::firstWord: slot.append(text.substr(0, text.find(' '))); break;
    }
    if (slotNumber == kFrequency) frequencyAsStored_ = asStored;
    else if (slotNumber == kMode) modeAsStored_ = asStored;
    else if (slotNumber == kFlags) flagsGiven_ = true;
  }

  // The first field of a contact: the record loop emptied the record, the
  // reader empties what it keeps beside it.
  void beginContact() {
    for (std::string& extra : extras_) extra.clear();
    frequencyAsStored_ = modeAsStored_ = flagsGiven_ = false;
    begun_ = true;
  }

  void endOfContact() {
    if (begun_) completeContact();
    begun_ = false;
    contactEnded_ = true;
  }

  // What the contact's other fields add to its slots.
  void completeContact() {
    // A band without a frequency that is a number: the band's lower edge.
    if (!frequencyAsStored_ && !positiveFrequency(record_.frequency()))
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
  PackedName name_;  // of a name that a buffer's end splits, and its length
  size_t nameLength_ = 0;
  const NameEntry* named_ = nullptr;  // what the last whole name stands for
  // Of each place of the name table, the name read whole that followed the
  // last name found there (or missing there) and where that one is found.
  struct FollowingName {
    PackedName written;
    size_t length = 0;  // 0: none yet (a name of no characters has no place)
    size_t place = 0;
    const NameEntry* named = nullptr;
  };
  size_t place_ = 0;  // of the last name looked up
  std::array<FollowingName, NameTable::kSize> following_{};
  char lengthText_[kLengthText];
  size_t lengthSize_ = 0;
  const FieldRule* rule_ = nullptr;  // of the value being read; nullptr when it is skipped
  size_t remaining_ = 0;
  std::string value_;
  std::string converted_;  // a value that is not ASCII, in the code page
  bool nonBlankDropped_ = false, blanksSkipped_ = false;

  // The contact being read: whether a field reached it yet, its extras, and
  // where its frequency, mode and flags came from.
  bool begun_ = false;
  std::string extras_[kExtras];
  std::array<std::string*, std::size(kRules)> targets_;  // the slot or extra of each rule
  bool frequencyAsStored_ = false, modeAsStored_ = false, flagsGiven_ = false;
};

}  // namespace

void readAdif(ImportContext& context) { AdifReader(context).run(); }

}  // namespace ridu2
