// The program's run: start-up (settings, start-up tables, log database,
// screen), the import menu, the file-name dialog, the error report, the reader
// of the chosen source kind, the summary and the hand-over to the next program
// of the suite; and the one error trap around all of it.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "control/import_choices.h"
#include "control/import_history.h"

namespace ridu2 {

struct Suite;
struct RunState;

inline constexpr const char* kProgramName = "RIDU2";
inline constexpr const char* kNextProgram = "VORE";
inline constexpr const char* kSuiteMenu = "ZEDADIZ";
inline constexpr const char* kIndexEngineMessage = "Must load PROISAMD TSR before starting this program";

// What a run does beyond the main flow's own steps; the defaults are the
// program as the suite runs it.
struct ImportOptions {
  // Reads and counts everything, writes nothing in the data directory: no
  // contact, no settings, no history; the reports go to `reportFolder`.
  bool dryRun = false;
  std::filesystem::path reportFolder;  // empty: the settings' report folder (text setting 89)
  // Contacts already in the log, or earlier in the file, by call, band, mode
  // and time within the window, are counted and listed instead of stored.
  // The terminal program also turns this on with text setting 191 "SKIP"
  // (and 192 the window in minutes).
  bool skipDuplicates = false;
  int duplicateWindow = 2;
  // A file this data directory imported before: the terminal program says
  // when and asks whether to import it again (No preselected). The headless
  // import decides before the run and turns this off.
  bool askBeforeImportingAgain = true;
  // The source's size and hash when the caller has asked for them already
  // (the headless import's history check), so the file is read once for them.
  std::shared_ptr<const SourceIdentityInProgress> sourceIdentity;
  // The import menu when the caller has read it already (the headless
  // import's check of its choice), so IMPORT.DAT is read once.
  std::optional<ImportChoices> importChoices;
};

struct RunOutcome {
  // VORE, the program named in text setting 137, or the suite menu after the
  // trap; printed on the terminal, so a byte outside 32-126 of a name from the
  // settings is written as \xHH rather than sent raw.
  std::string nextProgram;
  int exitStatus = 0;       // 1 after the error trap
  std::string error;        // what the trap caught, empty otherwise
};

class ImportProgram {
 public:
  // `suite` names the data directory and has its keyboard (and screen backend) set.
  explicit ImportProgram(Suite& suite);
  ~ImportProgram();
  ImportProgram(const ImportProgram&) = delete;
  ImportProgram& operator=(const ImportProgram&) = delete;

  // Called right before the confirmation reads its answer.
  void beforeConfirmation(std::function<void()> hook);
  void setOptions(const ImportOptions& options);

  // One whole run, from start-up to the hand-over. Settings are saved on the
  // normal way out only; a run-time error ends in the trap (exit status 1).
  RunOutcome run();

  const RunState& runState() const;
  const ImportChoices& choices() const;
  // The error report's file (text setting 163), empty before it was named.
  std::filesystem::path reportPath() const;
  // The report of skipped duplicates, empty unless the run skipped them.
  std::filesystem::path duplicateReportPath() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace ridu2
