// Country resolution and the award summary. The country comes from the last
// "/D" item of `flags` with digits, else from the prefix table (portable prefix
// first); each band-and-mode slot of a country keeps its best contact:
// confirmed before unconfirmed, then the earliest.
#include "record/award_summary.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "record/award_record.h"
#include "record/log_database.h"
#include "record/prefix_index.h"
#include "record/transfer_record.h"
#include "suite/bytes.h"
#include "suite/keys.h"
#include "suite/numbers.h"
#include "suite/suite.h"
#include "suite/text.h"

namespace ridu2 {

namespace {

using namespace award_record;
// Country numbers the award summary holds a record for.
constexpr int kHighestCountry = 1000;

// The country text of the award items in `flags`: the digits of the last "D"
// item that has any, or empty. Each step takes the first "/" of what is left,
// a "\" only when no "/" is left at all.
std::string_view countryItem(std::string_view flags) {
  std::string_view country;
  for (;;) {
    size_t separator = flags.find('/');
    if (separator == std::string_view::npos) separator = flags.find('\\');
    if (separator == std::string_view::npos || flags.size() - separator - 1 < 2) return country;
    flags.remove_prefix(separator + 1);
    char letter = flags[0];
    flags.remove_prefix(1);
    if (letter != 'D' && letter != 'd') continue;
    size_t digits = 0;
    while (digits < flags.size() && isDigit(flags[digits])) ++digits;
    if (digits > 0) country = flags.substr(0, digits);
    flags.remove_prefix(digits);
  }
}

// Leading-character class of a text: "/" 0, digits 1-10, letters 11-36;
// -1 for any other first character.
int leadingClass(std::string_view text) {
  if (text.empty()) return -1;
  int c = static_cast<unsigned char>(text[0]) - 47;
  if (c > 10) c -= 7;
  return c >= 0 && c <= 36 ? c : -1;
}

// Prefixes are at most six characters and most differ early: a plain loop
// costs less than the call to memcmp behind starts_with.
bool hasPrefix(std::string_view text, const std::string& prefix) {
  if (prefix.size() > text.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (text[i] != prefix[i]) return false;
  return true;
}

bool stillValid(const PrefixEntry& entry, int16_t day) {
  if (!entry.dated) return true;
  return entry.flag == 'D' ? day < entry.day : day > entry.day;
}

// The prefix lookup of `text` for a contact of day `day`: 0 through `country`
// when the lookup matched but no valid entry remains; false without a match.
bool lookUpPrefix(const PrefixTableView& prefixes, std::string_view text, int16_t day, int32_t& country) {
  int c = leadingClass(text);
  if (c < 0) return false;
  const auto& entries = prefixes.entries;
  // Entries of class c are start(c) .. start(c + 1) - 1; only those in the file exist.
  int64_t first = std::max<int64_t>(prefixes.classStart[static_cast<size_t>(c)], 1);
  int64_t last = std::min<int64_t>(int64_t{prefixes.classStart[static_cast<size_t>(c) + 1]} - 1,
                                   static_cast<int64_t>(entries.size()));
  auto entry = [&](int64_t e) -> const PrefixEntry& { return entries[static_cast<size_t>(e - 1)]; };

  // The last entry of the class that is a prefix of the text.
  int64_t a = first - 1;
  if (prefixes.index && !prefixes.index->empty()) {
    const uint64_t packedText = PrefixIndex::pack(text);
    // The longest prefixes first: a match there is mostly the latest entry,
    // and the shorter lists' scans then stop at their first candidate.
    const auto lists = prefixes.index->candidates(text);
    for (size_t n = lists.size(); n-- > 0;) {
      const std::span<const PrefixIndex::Candidate> bucket = lists[n];
      if (bucket.empty() || bucket.back().entry <= a) continue;
      // A bucket mostly lies inside the class: no search then.
      auto e = bucket.end();
      if (bucket.back().entry > last)
        e = std::upper_bound(bucket.begin(), bucket.end(), last,
                             [](int64_t number, const PrefixIndex::Candidate& c) { return number < c.entry; });
      while (e != bucket.begin()) {
        const PrefixIndex::Candidate& candidate = *--e;
        if (candidate.entry <= a) break;  // none later than the match found so far
        const bool match = candidate.length > PrefixIndex::kPackedLength
                               ? hasPrefix(text, entry(candidate.entry).prefix)
                               : PrefixIndex::packedMatch(candidate, text, packedText);
        if (match) {
          a = candidate.entry;
          break;
        }
      }
    }
  } else {
    for (a = last; a >= first && !hasPrefix(text, entry(a).prefix);) --a;
  }
  if (a < first) return false;
  const PrefixEntry& entryA = entry(a);
  const PrefixEntry* entryB = a > 1 && entry(a - 1).prefix == entryA.prefix ? &entry(a - 1) : nullptr;

  bool validA = stillValid(entryA, day);
  bool validB = entryB && stillValid(*entryB, day);
  if (validA && validB) {
    bool useB = !entryA.dated || (entryB->dated && entryA.flag != 'A' && entryB->flag == 'D');
    country = useB ? entryB->country : entryA.country;
  } else if (validA) {
    country = entryA.country;
  } else {
    country = entryB ? entryB->country : 0;
  }
  return true;
}

// A slot's 20 bytes as kept (zero bytes past the end of a short record),
// read in place: every contact in an award band asks.
using SlotBytes = std::array<uint8_t, kSlotLength>;
SlotBytes slotBytes(const std::string& stored, size_t offset) {
  SlotBytes bytes{};
  if (offset < stored.size()) std::memcpy(bytes.data(), stored.data() + offset, std::min(kSlotLength, stored.size() - offset));
  return bytes;
}
// Fields of a slot by their positions (from 1).
int32_t slotLe32(const SlotBytes& slot, size_t pos) {
  return static_cast<int32_t>(uint32_t{slot[pos - 1]} | uint32_t{slot[pos]} << 8 | uint32_t{slot[pos + 1]} << 16 |
                              uint32_t{slot[pos + 2]} << 24);
}
int16_t slotLe16(const SlotBytes& slot, size_t pos) {
  return static_cast<int16_t>(static_cast<uint16_t>(slot[pos - 1] | slot[pos] << 8));
}

bool isEmptySlot(const SlotBytes& slot) { return slot[kCodePos - 1] == ' ' || slot[kCodePos - 1] == 0; }

// Whether the new contact takes the slot.
bool replacesSlot(const SlotBytes& slot, int logCode, int32_t contactNumber, int16_t day, bool confirmed) {
  if (isEmptySlot(slot)) return true;
  if (slot[kCodePos - 1] == static_cast<uint8_t>(logCode) && slotLe32(slot, kContactPos) == contactNumber) return true;
  bool slotConfirmed = slot[kQslPos - 1] == 'Y';
  if (slotLe16(slot, kDayPos) >= day) return !(slotConfirmed && !confirmed);
  return confirmed && !slotConfirmed;
}

// The country of a contact on day `day` (as DayNumber gives it).
int countryOnDay(const PrefixTableView& prefixes, const std::string& call, std::string_view flags, int16_t day) {
  if (call.empty()) return 0;
  const std::string_view country = countryItem(flags);
  if (!country.empty()) return clampToInt32(leadingNumber(country));

  int32_t found = 0;
  size_t slash = call.find('/');
  if (slash != std::string::npos && slash + 1 < call.size() &&
      lookUpPrefix(prefixes, PortablePrefix(call), day, found))
    return found;
  // A call of zero bytes (an empty record field) counts as empty.
  if (call.find_first_not_of('\0') == std::string::npos) return 0;
  lookUpPrefix(prefixes, call, day, found);
  return found;
}

PrefixTableView prefixTable(Suite& suite, LogDatabase& database) {
  return {database.prefixEntries(), suite.settings.numeric, &database.prefixIndex()};
}

}  // namespace

int countryOf(const PrefixTableView& prefixes, const std::string& call, std::string_view flags,
              const std::string& date) {
  // The day is needed only for a look-up in the prefix table.
  if (call.empty() || !countryItem(flags).empty()) return countryOnDay(prefixes, call, flags, 0);
  return countryOnDay(prefixes, call, flags, DayNumber(date));
}

int countryNumber(Suite& suite, LogDatabase& database, const TransferRecord& record) {
  return countryOf(prefixTable(suite, database), record.call(), record.flags(), record.date());
}

void addToAwardSummary(Suite& suite, LogDatabase& database, const TransferRecord& record, int logCode,
                       int32_t contactNumber) {
  addToAwardSummary(suite, database, record, logCode, contactNumber, DayNumber(record.date()));
}

void addToAwardSummary(Suite& suite, LogDatabase& database, const TransferRecord& record, int logCode,
                       int32_t contactNumber, int16_t day) {
  int slotNumber = AwardSlot(record);
  if (slotNumber < 1 || slotNumber > kSlots) return;
  // Country numbers outside 1..1000 would name no record or a record far past
  // the end of the file: such a contact is stored without an award entry.
  int country = countryOnDay(prefixTable(suite, database), record.call(), record.flags(), day);
  if (country < 1 || country > kHighestCountry) return;

  const std::string& stored = database.awardRecord(country);
  size_t offset = static_cast<size_t>(slotNumber - 1) * kSlotLength;
  const SlotBytes slot = slotBytes(stored, offset);
  const std::string& qsl = record.qslReceived();
  bool confirmed = !qsl.empty() && (qsl[0] == 'Y' || qsl[0] == 'y');
  if (!replacesSlot(slot, logCode, contactNumber, day, confirmed)) return;

  // The slot's 20 bytes, formed in place: code, contact number, call, QSL, day.
  char newSlot[kSlotLength];
  newSlot[kCodePos - 1] = static_cast<char>(logCode);
  putLe32(newSlot + kContactPos - 1, static_cast<uint32_t>(contactNumber));
  const std::string& call = record.call();
  for (size_t i = 0; i < kCallWidth; ++i) newSlot[kCallPos - 1 + i] = i < call.size() ? call[i] : ' ';
  newSlot[kQslPos - 1] = confirmed ? 'Y' : 'N';
  putLe16(newSlot + kDayPos - 1, static_cast<uint16_t>(day));
  database.writeAwardSlot(country, offset, std::string_view(newSlot, kSlotLength));
}

}  // namespace ridu2
