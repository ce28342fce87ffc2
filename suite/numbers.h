// Number parsing and formatting, written once for every layer.
// The leading-number rule: leading blanks skipped, the longest numeric prefix
// taken (sign, digits, a decimal point, an exponent), 0 when there is none.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ridu2 {

double leadingNumber(std::string_view s);

// Rounds to the nearest whole number, halves to the even neighbour.
double roundHalfEven(double x);

// A whole number clamped into the signed 16-bit range (NaN gives 0).
int16_t clampToInt16(double x);
int32_t clampToInt32(double x);

// A value as single precision; one beyond its range becomes infinity of its
// sign (a plain cast of such a value is undefined behaviour).
float toSingle(double x);

// Decimal text the way the suite writes numbers into settings and totals:
// a leading blank for zero and positive values, a minus sign otherwise (" 25", "-3").
std::string numberText(int64_t n);

// The shortest text that reads back as the same single-precision value, in plain
// decimal notation within the normal range, without trailing zeros ("28.5", "1.8", "7").
std::string singleText(float x);
// The same for a double-precision value.
std::string doubleText(double x);

// `n` in decimal, right-aligned in `width` positions, with commas between groups
// of three digits ("#,###,###,###" for width 13).
std::string groupedCount(int64_t n, size_t width);

// `n` as decimal digits padded on the left with zeros to `width` ("07").
std::string zeroPadded(int64_t n, size_t width);

}  // namespace ridu2
