// Index keys, date and time numbers, award slots and portable prefixes: the
// suite's conversions of contact fields into the numbers and keys it stores.
//
// Day numbers order dates MM/DD/YY inside the signed 16-bit range: days from
// 1 January 2000, with two-digit years 50-99 read as 19xx and 00-49 as 20xx
// (1 January 1950 is day -18262, 31 December 2049 is day 18262). A text that is
// not a date has the day number -32768, before every date.
//
// Date-and-time serials (the convention of most PC programs of the time): days
// since 30 December 1899, with the time of day as the fraction.
#pragma once

#include <cstdint>
#include <string>

namespace ridu2 {

struct TransferRecord;

// The field with control characters replaced by blanks and trailing blanks removed.
std::string CleanField(const std::string& text);

// The callsign the check examines: blanks trimmed, upper case. `callsign` itself
// receives the same form.
std::string BaseCallsign(std::string& callsign);

// 12-character index keys (cut or padded with blanks).
// CallbookKey: the callsign as a callbook files it: the part with the digit
// when the call holds a "/", upper case.
std::string CallbookKey(const std::string& callsign);
// AlphaKey: the callsign as given, upper case, for alphabetical order.
std::string AlphaKey(const std::string& callsign);

// The day number of MM/DD/YY.
int16_t DayNumber(const std::string& date);
// DateNumber + TimeNumber orders contacts: days (as DayNumber) plus the fraction
// of the day of HH:MM.
double DateNumber(const std::string& date);
double TimeNumber(const std::string& time);

// Award slot 1..22 of the contact from its frequency and mode: 11 bands
// (160, 80, 40, 30, 20, 17, 15, 12, 10, 6, 2 m) by 2 mode classes (CW: odd slots;
// phone and every other mode: even slots); 0 outside those bands.
int AwardSlot(const TransferRecord& record);

// The prefix part of a portable call: W1/K9QQX gives W1, K9QQX/4 gives K4,
// K9QQX/P gives K9QQX.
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
