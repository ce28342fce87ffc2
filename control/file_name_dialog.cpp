// The file-name dialog. The typed name is shown and reported in capitals, as
// the suite writes file names; on a file system that tells cases apart the file
// is still found when it was typed in small letters.
#include "control/file_name_dialog.h"

#include <vector>

#include "control/import_choices.h"
#include "record/run_state.h"
#include "suite/dialogs.h"
#include "suite/errors.h"
#include "suite/files.h"
#include "suite/suite.h"
#include "suite/text.h"
#include "suite/text_settings.h"

namespace ridu2 {

namespace {

// True when the file can be opened for reading.
bool opens(const std::filesystem::path& file) {
  if (file.empty()) return false;
  try {
    InputFile probe(file);
    return true;
  } catch (const RunTimeError&) {
    return false;
  }
}

}  // namespace

std::filesystem::path openableSourceFile(const std::string& typed) {
  for (const std::string& name : {trimRight(typed), trimRight(toUpper(typed))}) {
    std::filesystem::path found = findFileNoCase(name);
    if (opens(found)) return found;
  }
  return {};
}

bool fileNameDialog(Suite& suite, const ImportChoices& choices, RunState& run) {
  const std::string& sourceName = choices.at(run.sourceKind, ImportChoices::kSourceName);
  std::string defaultFile = choices.at(run.sourceKind, ImportChoices::kDefaultFile);
  if (defaultFile.empty()) defaultFile = " ";
  for (;;) {
    run.cancelFlag = 0;
    suite.text(setting::kSubTitle) = "Import " + sourceName + " Log";
    DrawTitleScreen(suite);
    std::vector<std::string> lines = {" File Name Entry ", "< OK >", "< Cancel >", " ", defaultFile, " ",
                                      "{40} Enter " + sourceName + " file name"};
    std::vector<std::string> answers(lines.size());
    std::vector<std::string> list(2);
    int result = RunDialog(suite, lines, answers, list, 0, 11, 112);
    std::string typed = answers.at(6);
    std::string name = trimRight(toUpper(typed));
    if (name.empty() || result != kDialogOk) {
      run.cancelFlag = 1;
      return false;
    }
    std::filesystem::path file = openableSourceFile(typed);
    if (!file.empty()) {
      run.sourceFile = file.string();
      return true;
    }
    ShowMessage(suite, "File Named " + name + " Not Found");
  }
}

}  // namespace ridu2
