// Country resolution and the award summary DXCC.INX (one record per country,
// laid out in record/award_record.h). The country comes from a "/D" award item in
// `flags` or from the callsign's prefix in LOGP.INX (21-byte entries from
// record 38, by leading-character class through the numeric settings 0-37).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ridu2 {

struct Suite;
struct TransferRecord;
struct PrefixEntry;
class PrefixIndex;
class LogDatabase;

// What the country resolution reads of the prefix table: its entries (entry e
// at index e - 1) and the class start table (numeric settings 0-37).
struct PrefixTableView {
  std::span<const PrefixEntry> entries;
  std::span<const int16_t, 38> classStart;
  // The entries bucketed by their first characters, when built: the look-up
  // then reads only the entries that can match (the same entry is found).
  const PrefixIndex* index = nullptr;
};

// The country number of a contact of `call` with `flags` on `date` (MM/DD/YY),
// 0 when none is known: the last "/D" item of the flags, else the prefix table.
int countryOf(const PrefixTableView& prefixes, const std::string& call, std::string_view flags,
              const std::string& date);

// The country number of the contact, 0 when none is known.
int countryNumber(Suite& suite, LogDatabase& database, const TransferRecord& record);

// Puts the contact into its award slot when it is better than the slot's contact.
void addToAwardSummary(Suite& suite, LogDatabase& database, const TransferRecord& record, int logCode,
                       int32_t contactNumber);
// The same with the day number of the contact's date (DayNumber), worked out
// once per contact by the caller: the prefix look-up and the slot use it.
void addToAwardSummary(Suite& suite, LogDatabase& database, const TransferRecord& record, int logCode,
                       int32_t contactNumber, int16_t day);

}  // namespace ridu2
