// The entries of the text settings that the suite's programs share: what each
// holds, by name. The numbers are those of SETTINGS.DAT and must not change.
#pragma once

namespace ridu2::setting {

inline constexpr int kReportTitle = 1;        // heads the error report ("RIDU2" by setup)
inline constexpr int kTotalOther = 32;        // contacts in logs of any kind but "U..."
inline constexpr int kTotalU = 33;            // contacts in logs of a "U..." kind
inline constexpr int kErrorNumber = 38;       // the trap's error number, with a leading blank
inline constexpr int kProgramName = 41;
inline constexpr int kIndexChannel = 71;      // the index table's channel
inline constexpr int kIndexNumber = 72;       // the index table's current index
inline constexpr int kMenuName = 73;         // the popup menu's name
inline constexpr int kMenuOffered = 74;       // the popup menu's entries on offer ("" is all)
inline constexpr int kMenuPreselected = 75;
inline constexpr int kMenuChosen = 76;
inline constexpr int kMenuCancelled = 78;     // "1" when the popup menu was left without a choice
inline constexpr int kTitle = 79;             // the heading's two lines
inline constexpr int kSubTitle = 80;
inline constexpr int kDataFolder = 89;        // the data directory, with its trailing "/"
inline constexpr int kProgramFolder = 90;
inline constexpr int kNextProgram = 137;      // the program to hand over to when leaving
inline constexpr int kFirstOverride = 140;    // 140 + slot overrides slot 2 .. 14
inline constexpr int kModeOverride = 151;     // the override of slot 11, the mode
inline constexpr int kReportDate = 162;       // the date last printed on the error report
inline constexpr int kReportFile = 163;       // the error report's path
inline constexpr int kReportControl = 167;    // the printer control text of the report
inline constexpr int kReaderVariant = 173;    // which layout a reader takes
inline constexpr int kOverrideManner = 182;   // how the overrides combine with the slot

}  // namespace ridu2::setting
