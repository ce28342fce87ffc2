// Index keys, date and time numbers, award slots and portable prefixes: the
// suite's conversions of contact fields into the numbers and keys it stores.
//
// Day numbers order dates MM/DD/YY inside the signed 16-bit range: days from
// 1 January 2000, with two-digit years 50-99 read as 19xx and 00-49 as 20xx
// (1 January 1950 is day -18262, 31 December 2049 is day 18262). Month, day and
// year may have one or two digits (7/4/95 is 07/04/95); blanks around the date
// are ignored. A text that is not a date of the calendar (02/30/95, 07-04-95,
// 07/04/1995) has the day number kNoDay, before every date.
//
// Date-and-time serials (the convention of most PC programs of the time): days
// since 30 December 1899, with the time of day as the fraction.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ridu2 {

// Whether `s` is a Maidenhead locator of 2, 4, 6 or 8 characters (letters in
// either case: JO62, jo62qm, FN31pr44).
bool isGridSquare(std::string_view s);

// The field with control characters replaced by blanks and trailing blanks removed.
std::string CleanField(const std::string& text);

// The callsign the check examines: blanks trimmed, upper case. `callsign` itself
// receives the same form.
std::string BaseCallsign(std::string& callsign);
// The same on `callsign` only, with no copy (the record loop's, per contact).
void BaseCallsignInPlace(std::string& callsign);

// 12-character index keys (cut or padded with blanks).
// CallbookKey: the callsign as a callbook files it, upper case: when the call
// holds a "/", its longest part with both a letter and a digit, of two equally
// long the later one (W1/K9QQX, K9QQX/P and DL1AB/K9QQX give K9QQX).
std::string CallbookKey(const std::string& callsign);
// AlphaKey: the callsign as given, upper case, for alphabetical order.
std::string AlphaKey(const std::string& callsign);
// The same keys formed into `key`, a string other than `callsign` (its buffer
// kept: no temporary per contact).
void CallbookKey(std::string& key, const std::string& callsign);
void AlphaKey(std::string& key, const std::string& callsign);
// Both keys of an index row at once (the call trimmed and read once).
void IndexKeys(std::string& callbook, std::string& alpha, const std::string& callsign);

inline constexpr int16_t kNoDay = -32768;

// The day number of MM/DD/YY.
int16_t DayNumber(const std::string& date);
// DateNumber + TimeNumber orders contacts: days (as DayNumber) plus the fraction
// of the day of HH:MM (hours 0-23 and minutes 0-59, one or two digits each; any
// other text gives 0).
double DateNumber(const std::string& date);
double TimeNumber(const std::string& time);

// Award slot 1..22 of the contact from its frequency and mode: 11 bands
// (160, 80, 40, 30, 20, 17, 15, 12, 10, 6, 2 m) by 2 mode classes (CW: odd slots;
// phone and every other mode: even slots); 0 outside those bands. The band is
// taken from the frequency in MHz (leading-number rule) inside the amateur band
// edges, both edges included; a mode beginning with "CW" is CW.
int AwardSlot(const std::string& frequency, const std::string& mode);

// The prefix part of a portable call, upper case: W1/K9QQX gives W1, K9QQX/4
// gives K4, K9QQX/P gives K9QQX. Operating markers (/P, /M, /MM, /AM, /QRP,
// /QRPP, /A, /B) are dropped, so K9QQX/MM gives K9QQX: the suite has no country
// for the sea. Of the parts left the longest is the home call (of two equally
// long the later one: DL1AB/K9QQX gives DL1AB); a single digit replaces the
// home call's area digit (KH6QQX/7 gives KH7), otherwise the first other part
// is the prefix (K9QQX/VE3 gives VE3); a call without other parts gives the
// home call.
std::string PortablePrefix(const std::string& callsign);

// Parts of a date-and-time serial; the minute is rounded, so 14:31:59.99 gives
// 14:32 (and a rounding that reaches 24:00 moves to the next day).
// A serial that is not a finite number in the range of dates gives 0 for each.
int32_t SerialMonth(double serial);
int32_t SerialDay(double serial);
int32_t SerialYear(double serial);
int32_t SerialHour(double serial);
int32_t SerialMinute(double serial);

}  // namespace ridu2
