/*
 * Turns raw field text from foreign logs into the forms a transfer record uses. The functions do
 * not call one another and keep no state; month names come from tables the caller passes in. Input
 * that matches nothing comes back unchanged, empty or as 0, depending on the function.
 */
#include "readers/field_conversions.h"

#include "readers/startup_tables.h"
#include "record/normaliser.h"
#include "suite/numbers.h"
#include "suite/text.h"

namespace ridu2 {

namespace {

constexpr size_t kNameWidth = 12, kQthWidth = 20;
constexpr double kFirstZone = 1, kLastZone = 40;

}  // namespace

std::string qslFromLetter(std::string_view text) {
  if (text.empty()) return {};
  switch (text[0]) {
    case 'T':
    case 't':
      return "Y";
    case 'F':
    case 'f':
      return "N";
    default:
      return std::string(text);
  }
}

std::string cutAtSecondSlash(std::string call) {
  size_t first = call.find('/');
  if (first == std::string::npos) return call;
  size_t second = call.find('/', first + 1);
  if (second != std::string::npos) call.erase(second);
  return call;
}

std::string cqZoneItem(std::string_view zoneText) {
  double zone = roundHalfEven(leadingNumber(trimRight(zoneText)));
  if (zone < kFirstZone || zone > kLastZone) return {};
  // Written from the number, not the text, so "05" gives "/q5 ".
  return "/q" + std::to_string(static_cast<int>(zone)) + " ";
}

std::string bandFrequencyText(double bandMetres, const std::string& mode) {
  return singleText(bandToFrequency(toSingle(bandMetres), mode));
}

int monthOfName(const StartupTables& tables, std::string_view name, MonthName form) {
  for (int m = 1; m <= 12; ++m) {
    const std::string& known = tables.monthNames[static_cast<size_t>(m)];
    if ((form == MonthName::inCapitals ? toUpper(known) : known) == name) return m;
  }
  return 0;
}

NameAndQth splitNameAndQth(std::string_view text) {
  size_t p = text.find_first_of(" ,-");
  // p counts from 0, so a separator standing as the 12th character (p = 11) still splits. Just one
  // separator is dropped: "JOHN, OHIO" gives JOHN and OHIO, but "JOHN - OHIO" gives "- OHIO" as
  // QTH.
  if (p != std::string_view::npos && p < kNameWidth)
    return {std::string(text.substr(0, p)), cut(trimLeft(text.substr(p + 1)), kQthWidth)};
  return {cut(text, kNameWidth), trimLeft(mid(text, kNameWidth + 1))};
}

}  // namespace ridu2
