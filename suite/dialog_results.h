// What a dialog's caller and its form share: the results a dialog ends with and
// the mark of the chosen option.
#pragma once

namespace ridu2 {

// Dialog results.
inline constexpr int kDialogOk = 1;
inline constexpr int kDialogCancel = 2;
inline constexpr int kDialogEscape = -1;

// The code page 437 bullet: drawn in the chosen option's brackets; in an
// option's answer it preselects that option.
inline constexpr char kOptionMark = '\x07';

}  // namespace ridu2
