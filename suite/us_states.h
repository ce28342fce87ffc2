// The 50 US states and the District of Columbia in the order of the county
// table's state headers: alphabetical by two-letter code, so state number k
// (header record k of COUNTY.DAT) is entry k - 1. Shared by the lookup table
// and by `ridu2 setup`, which writes COUNTY.DAT in this order.
#pragma once

#include <array>

namespace ridu2 {

struct UsState {
  const char* code;  // postal code, upper case
  const char* name;
};

inline constexpr int kUsStateCount = 51;

extern const std::array<UsState, kUsStateCount> kUsStates;

}  // namespace ridu2
