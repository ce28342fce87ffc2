// The callsign check: a plausible prefix with a digit, followed by a letter.
// The text examined is the longer side of the first "/"; an invalid callsign
// is named on the status line.
#include "record/callsign_check.h"

#include "record/import_control.h"
#include "suite/text.h"

namespace ridu2 {

namespace {

// The longer side of the first "/"; the part before on equal lengths.
void keepLongerSide(std::string& text) {
  size_t slash = text.find('/');
  if (slash == std::string::npos) return;
  std::string before = text.substr(0, slash), after = text.substr(slash + 1);
  text = after.size() > before.size() ? after : before;
}

}  // namespace

bool isInvalidCallsign(std::string& text) {
  keepLongerSide(text);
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

int checkCallsign(std::string& text, ImportControl& control) {
  if (!isInvalidCallsign(text)) return 0;
  control.showStatus("Invalid Callsign <" + text + ">");
  return 1;
}

}  // namespace ridu2
