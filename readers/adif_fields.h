// The names of the ADIF fields this program reads and writes, declared once
// for the ADIF reader and the export: a field the export writes is the field
// the import reads back. This program's own fields carry the application
// prefix, joined to their names when the program is built.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace ridu2::adif_field {

// The text of `Parts` one after the other, made when the program is built.
template <const std::string_view&... Parts>
struct Joined {
  static constexpr std::array<char, (Parts.size() + ...)> text = [] {
    std::array<char, (Parts.size() + ...)> out{};
    size_t at = 0;
    for (std::string_view part : {Parts...})
      for (char c : part) out[at++] = c;
    return out;
  }();
  static constexpr std::string_view value{text.data(), text.size()};
};

inline constexpr std::string_view kEndOfHeader = "EOH";
inline constexpr std::string_view kEndOfRecord = "EOR";

// The fields of a contact's slots.
inline constexpr std::string_view kCall = "CALL";
inline constexpr std::string_view kQsoDate = "QSO_DATE";
inline constexpr std::string_view kTimeOn = "TIME_ON";
inline constexpr std::string_view kFreq = "FREQ";
inline constexpr std::string_view kRstSent = "RST_SENT";
inline constexpr std::string_view kRstRcvd = "RST_RCVD";
inline constexpr std::string_view kName = "NAME";
inline constexpr std::string_view kQth = "QTH";
inline constexpr std::string_view kQslSent = "QSL_SENT";
inline constexpr std::string_view kQslRcvd = "QSL_RCVD";
inline constexpr std::string_view kMode = "MODE";
inline constexpr std::string_view kTxPwr = "TX_PWR";
inline constexpr std::string_view kCatNum = "CAT_NUM";  // the code
inline constexpr std::string_view kFlags = "FLAGS";

// Fields of today's programs the log has a place for.
inline constexpr std::string_view kBand = "BAND";
inline constexpr std::string_view kSubmode = "SUBMODE";
inline constexpr std::string_view kLotwQslRcvd = "LOTW_QSL_RCVD";
inline constexpr std::string_view kDxcc = "DXCC";
inline constexpr std::string_view kCqz = "CQZ";
inline constexpr std::string_view kItuz = "ITUZ";
inline constexpr std::string_view kGridsquare = "GRIDSQUARE";

// This program's own fields.
inline constexpr std::string_view kAppPrefix = "APP_RIDU2_";
template <const std::string_view& Name>
inline constexpr std::string_view kOwn = Joined<kAppPrefix, Name>::value;

// A stored text that the standard field's form cannot carry, kept as it is
// stored: the import takes it over the standard field.
inline constexpr std::string_view kStoredQsoDate = kOwn<kQsoDate>;
inline constexpr std::string_view kStoredTimeOn = kOwn<kTimeOn>;
inline constexpr std::string_view kStoredFreq = kOwn<kFreq>;
inline constexpr std::string_view kStoredMode = kOwn<kMode>;
inline constexpr std::string_view kStoredTxPwr = kOwn<kTxPwr>;

// Written by the export for other programs, not read back.
inline constexpr std::string_view kCountyName = "COUNTY";
inline constexpr std::string_view kAwardName = "AWARD";
inline constexpr std::string_view kNumberName = "NUMBER";
inline constexpr std::string_view kCounty = kOwn<kCountyName>;
inline constexpr std::string_view kAward = kOwn<kAwardName>;
inline constexpr std::string_view kStoredNumber = kOwn<kNumberName>;

}  // namespace ridu2::adif_field
