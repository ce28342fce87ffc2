// The file-name dialog that follows the import menu: " File Name Entry " with
// the chosen entry's default file name, asked again until a file opens or the
// operator backs out.
#pragma once

#include <filesystem>
#include <string>

namespace ridu2 {

struct Suite;
struct RunState;
struct ImportChoices;

// The file a typed name stands for: the name as typed when it is a readable
// file, else its capital form, else a file in the same folder whose name
// matches without regard to case. Empty when none opens (a folder never does).
std::filesystem::path openableSourceFile(const std::string& typed);

// Runs the dialog for `run.sourceKind`. On success `run.sourceFile` is the file
// that opened and the result is true; OK with an empty name, or Cancel, set the
// cancel flag and give false. A missing file shows "File Named NAME Not Found"
// and the dialog again.
bool fileNameDialog(Suite& suite, const ImportChoices& choices, RunState& run);

}  // namespace ridu2
