// Country resolution and the award summary DXCC.INX (440-byte records, one per
// country, 22 slots of 20 bytes). The country comes from a "/D" award item in
// `flags` or from the callsign's prefix in LOGP.INX (21-byte entries from
// record 38, by leading-character class through the numeric settings 0-37).
#pragma once

#include <cstdint>

namespace ridu2 {

struct Suite;
struct TransferRecord;
class LogDatabase;

// The country number of the contact, 0 when none is known.
int countryNumber(Suite& suite, LogDatabase& database, const TransferRecord& record);

// Puts the contact into its award slot when it is better than the slot's contact.
void addToAwardSummary(Suite& suite, LogDatabase& database, const TransferRecord& record, int logCode,
                       int32_t contactNumber);

}  // namespace ridu2
