// Field conversions that several foreign formats share: QSL letters, calls
// with a portable suffix, the CQ-zone item, a band in metres as frequency text,
// month names, and name and QTH written in one field.
#pragma once

#include <string>
#include <string_view>

namespace ridu2 {

struct StartupTables;

// A QSL letter: a first character "T" or "t" gives "Y", "F" or "f" gives "N";
// any other text stays as it is.
std::string qslFromLetter(std::string_view text);

// A callsign with two slashes loses everything from the second one on
// (W1/K9QQX/P gives W1/K9QQX); one slash or none leaves it whole.
std::string cutAtSecondSlash(std::string call);

// The CQ-zone item "/q" + zone + " " for a zone text whose value, rounded,
// is 1 to 40; empty for any other zone (0, blank, not a number).
std::string cqZoneItem(std::string_view zoneText);

// The frequency of a band in metres on `mode` as megahertz text. Readers
// whose format drops the band's fraction pass it truncated.
std::string bandFrequencyText(double bandMetres, const std::string& mode);

// How a month name is matched against the month-name table ("Jan" .. "Dec"):
// exactly as the table writes it, or against the table's names in capitals
// ("JAN"; "Jan" then matches nothing).
enum class MonthName { asInTable, inCapitals };

// The number 1 to 12 of a month name, or 0 for a name not in the table; each
// reader chooses its own month for 0.
int monthOfName(const StartupTables& tables, std::string_view name, MonthName form = MonthName::asInTable);

// Name and QTH written in one field: the name ends at the first blank, comma
// or dash when that is among the first 12 characters (the QTH is what follows
// it, leading blanks removed, cut to 20); otherwise the name is the first 12
// characters and the QTH the rest, leading blanks removed.
struct NameAndQth {
  std::string name, qth;
};
NameAndQth splitNameAndQth(std::string_view text);

}  // namespace ridu2
