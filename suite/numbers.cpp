#include "suite/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace ridu2 {

double leadingNumber(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  const size_t start = i;
  const bool negative = i < s.size() && s[i] == '-';
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  // The digits are added up as they are scanned: up to 15 of them without an
  // exponent need no text copy and no strtod (the readers take several a
  // contact). They are a whole number exact in a double, and dividing it by
  // the power of ten of its decimals, exact too, is one correctly rounded
  // operation, so the value is the one strtod gives.
  uint64_t whole = 0;  // exact while digits <= 19; used only up to 15
  size_t digits = 0, decimals = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++digits) whole = whole * 10 + static_cast<uint64_t>(s[i] - '0');
  if (i < s.size() && s[i] == '.') {
    for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++digits, ++decimals)
      whole = whole * 10 + static_cast<uint64_t>(s[i] - '0');
  }
  if (digits == 0) return 0;
  size_t end = i;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    size_t j = i + 1;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
    size_t expDigits = 0;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j, ++expDigits;
    if (expDigits > 0) end = j;
  }
  if (end == i && digits <= 15) {
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const double value = static_cast<double>(whole) / kPowersOfTen[decimals];
    return negative ? -value : value;
  }
  std::string text(s.substr(start, end - start));
  for (char& c : text)
    if (c == 'd' || c == 'D') c = 'e';
  double value = std::strtod(text.c_str(), nullptr);
  return std::isfinite(value) ? value : 0;
}

double roundHalfEven(double x) {
  if (!std::isfinite(x)) return 0;
  double r = std::round(x);
  if (std::fabs(x - std::trunc(x)) == 0.5) r = 2.0 * std::round(x / 2.0);
  return r;
}

int16_t clampToInt16(double x) {
  if (std::isnan(x)) return 0;
  if (x <= -32768.0) return -32768;
  if (x >= 32767.0) return 32767;
  return static_cast<int16_t>(x);
}

int32_t clampToInt32(double x) {
  if (std::isnan(x)) return 0;
  if (x <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  if (x >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(x);
}

float toSingle(double x) {
  constexpr float kMax = std::numeric_limits<float>::max();
  if (x > kMax) return std::numeric_limits<float>::infinity();
  if (x < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(x);  // NaN stays NaN
}

std::string numberText(int64_t n) {
  return n < 0 ? std::to_string(n) : " " + std::to_string(n);
}

namespace {

template <typename Real>
std::string shortestText(Real x) {
  if (std::isnan(x) || std::isinf(x)) return "0";
  if (x == 0) return "0";
  char buffer[400];
  Real magnitude = std::fabs(x);
  std::to_chars_result result;
  if (magnitude >= Real(1e-5) && magnitude < Real(1e16))
    result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed);
  else
    result = std::to_chars(buffer, buffer + sizeof buffer, x);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string singleText(float x) { return shortestText(x); }
std::string doubleText(double x) { return shortestText(x); }

std::string groupedCount(int64_t n, size_t width) {
  std::string digits = std::to_string(n < 0 ? -n : n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  if (n < 0) out.insert(out.begin(), '-');
  if (out.size() < width) out.insert(0, width - out.size(), ' ');
  return out;
}

std::string zeroPadded(int64_t n, size_t width) {
  std::string digits = std::to_string(n < 0 ? -n : n);
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return n < 0 ? "-" + digits : digits;
}

}  // namespace ridu2
