// The callsign check: the only test that keeps a contact out of the log. It
// looks at the shape of the callsign only: a plausible prefix with a digit,
// followed by letters.
#pragma once

#include <string>
#include <string_view>

namespace ridu2 {

class ImportControl;

// `text` is BaseCallsign of `call`; the check may shorten it (it keeps the longer
// side of the first "/"). Returns true when the callsign is invalid.
bool isInvalidCallsign(std::string& text);

// The check with its message: an invalid callsign shows
// "Invalid Callsign <" + text + ">" on the status line. Returns the check flag
// (1 invalid, 0 valid).
int checkCallsign(std::string& text, ImportControl& control);
// The same on a base callsign left as it is (the record loop's: no copy).
int checkCallsign(std::string_view base, ImportControl& control);

}  // namespace ridu2
