// The callsign check: a plausible prefix with a digit, followed by a letter.
// The text examined is the longer side of the first "/"; an invalid callsign
// is named on the status line.
#include "record/callsign_check.h"

#include "record/import_control.h"
#include "suite/text.h"

namespace ridu2 {

namespace {

// The longer side of the first "/"; the part before on equal lengths.
std::string_view longerSide(std::string_view text) {
  const size_t slash = text.find('/');
  if (slash == std::string_view::npos) return text;
  const std::string_view before = text.substr(0, slash), after = text.substr(slash + 1);
  return after.size() > before.size() ? after : before;
}

// The shape test on the side examined.
bool isInvalidShape(std::string_view text) {
  if (text.size() < 3) return true;
  if (isDigit(text[0])) return !isUpperLetter(text[1]);
  if (!isUpperLetter(text[0])) return true;

  size_t lastPrefixPosition = text.size() > 3 ? 3 : 2;  // positions 2..4, counted from 0
  size_t digit = 1;
  while (digit <= lastPrefixPosition && !isDigit(text[digit])) ++digit;
  if (digit > lastPrefixPosition) return true;

  // A digit at the very end is accepted (QA1); otherwise a letter must follow it
  // somewhere (Q1-A, A42K, AA10N).
  if (digit + 1 == text.size()) return false;
  for (size_t i = digit + 1; i < text.size(); ++i)
    if (isUpperLetter(text[i])) return false;
  return true;
}

}  // namespace

bool isInvalidCallsign(std::string& text) {
  const std::string_view examined = longerSide(text);
  if (examined.size() != text.size()) text.assign(examined);  // an overlapping copy: assign allows it
  return isInvalidShape(text);
}

int checkCallsign(std::string& text, ImportControl& control) {
  const int flag = checkCallsign(std::string_view(text), control);
  if (const std::string_view examined = longerSide(text); examined.size() != text.size()) text.assign(examined);
  return flag;
}

int checkCallsign(std::string_view base, ImportControl& control) {
  const std::string_view examined = longerSide(base);
  if (!isInvalidShape(examined)) return 0;
  control.showStatus("Invalid Callsign <" + std::string(examined) + ">");
  return 1;
}

}  // namespace ridu2
