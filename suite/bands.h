// The amateur bands by their names (as ADIF names them: "160m", "70cm", ...)
// and edges in MHz, in ascending frequency: the one band table of the
// program, for the ADIF export and import and the award standings.
#pragma once

#include <span>
#include <string_view>

namespace ridu2 {

struct AmateurBand {
  const char* name;
  double low, high;  // MHz, both edges inside the band
};

std::span<const AmateurBand> amateurBands();

// The band whose edges hold `mhz`, or nullptr outside every band.
const AmateurBand* bandOfFrequency(double mhz);

// The band named `name` (in any case), or nullptr.
const AmateurBand* bandNamed(std::string_view name);

}  // namespace ridu2
