// Start-up tables of the suite library: the character sets of the line editor,
// and the labels and display widths of the 14 contact fields of the record form.
#include "suite/suite.h"

#include <cstddef>

namespace ridu2 {

namespace {

constexpr size_t kYearKeys = 1;
constexpr size_t kFileNameKeys = 4;

const char* const kDigits = "0123456789";
// Letters of both cases, digits, the punctuation that file names may hold, the
// separators of paths (/ \ :) and the blank.
const char* const kFileNameCharacters =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
    "._-/\\:~+!#$%&'()@^`{},= ";

struct ContactField {
  const char* label;
  int width;  // columns on the record form; at least the stored width
};

// Slots 1 to 14 of the transfer record. The form's values start at column 35
// of 80, so no width exceeds 44.
constexpr ContactField kContactFields[] = {
    {"Call", 12},       {"Date", 8},        {"Time", 5},           {"Frequency", 8},
    {"Report Sent", 12}, {"Report Received", 12}, {"Name", 12},    {"QTH", 20},
    {"QSL Sent", 3},    {"QSL Received", 3}, {"Mode", 4},          {"Power", 4},
    {"Code", 3},        {"Flags", 22},
};

}  // namespace

void LoadCharacterSets(Suite& suite) {
  suite.characterSets.fill({});
  suite.characterSets[kYearKeys] = kDigits;
  suite.characterSets[kFileNameKeys] = kFileNameCharacters;
}

void LoadFieldLabels(Suite& suite) {
  suite.fieldLabels.fill({});
  for (size_t i = 0; i < std::size(kContactFields); ++i) suite.fieldLabels[i + 1] = kContactFields[i].label;
}

void LoadFieldWidths(Suite& suite) {
  suite.fieldWidths.fill(0);
  for (size_t i = 0; i < std::size(kContactFields); ++i) suite.fieldWidths[i + 1] = kContactFields[i].width;
}

}  // namespace ridu2
