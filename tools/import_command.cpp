// `ridu2 import` and the interactive program: both lock the data directory and
// run the one main flow (control/main_flow.h); they differ in the screen and
// the keys. The headless import types its choice and file name into the same
// dialogs an operator sees.
#include "tools/import_command.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "control/data_lock.h"
#include "control/file_name_dialog.h"
#include "control/import_choices.h"
#include "control/import_history.h"
#include "control/main_flow.h"
#include "readers/dispatch.h"
#include "record/duplicate_check.h"
#include "record/run_state.h"
#include "suite/errors.h"
#include "suite/files.h"
#include "suite/keyboard.h"
#include "suite/suite.h"
#include "suite/terminal.h"
#include "tools/command_line.h"
#include "tools/identify.h"

namespace ridu2 {

namespace {

namespace fs = std::filesystem;

// A data directory made by `ridu2 setup`; anything else is refused before the
// main flow could write settings into it.
void requireDataDirectory(const fs::path& directory) {
  if (LocateDataFile(directory, "SETTINGS.DAT").empty())
    throw RunTimeError(kFileNotFound, directory.string() + " is not a data directory (ridu2 setup " +
                                          directory.string() + " makes one)");
}

int highestKind() { return dispatchTable().back().kind; }

constexpr int kAutoKind = 0;  // --kind auto: the kind identify ranks first

int kindFrom(const ParsedArguments& parsed) {
  if (!parsed.has("--kind")) throw UsageError("--kind N is required");
  const std::string& text = parsed.options.at("--kind");
  if (text == "auto") return kAutoKind;
  const std::string range = "--kind is auto or a number from 1 to " + std::to_string(highestKind());
  if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos)
    throw UsageError(range + ", not '" + text + "'");
  int kind = std::stoi(text);
  if (kind < 1 || !dispatchRow(kind)) throw UsageError(range + ", not " + text + " (import --help lists them)");
  return kind;
}

// Choice `kind` must be a line of the import menu that the chooser can tell
// from the lines after it; `lines` is set to the number of its lines.
ImportChoices requireChoice(const fs::path& directory, int kind, int& lines) {
  ImportChoices choices;
  loadImportChoices(LocateDataFile(directory, "IMPORT.DAT"), choices);
  std::vector<std::string> list = chooserList(choices);
  lines = static_cast<int>(list.size()) - 1;
  if (kind >= static_cast<int>(list.size()))
    throw RunTimeError(kIllegalFunctionCall, "the import menu has no choice " + std::to_string(kind) + " (it has " +
                                                 std::to_string(list.size() - 1) + ")");
  if (kindOfAnswer(list, list[static_cast<size_t>(kind)]) != kind)
    throw RunTimeError(kIllegalFunctionCall, "choice " + std::to_string(kind) +
                                                 " of the import menu reads like a later one and cannot be chosen");
  return choices;
}

// The keys of the chooser (list line `kind` of `lines`) and of the file-name
// dialog, put in front of the script so that the reader's questions keep their
// order. The chooser starts on line 1 and is walked to its line from whichever
// end is nearer (End, then Up), as every key redraws it. The field may start
// with the default file name: it is rubbed out first.
void typeChoiceAndFile(ScriptedKeyboard& keys, int kind, int lines, const std::string& defaultFile,
                       const std::string& file) {
  std::vector<std::string> typed;
  if (kind - 1 > 1 + lines - kind) {
    typed.push_back(key::kEnd);
    typed.insert(typed.end(), static_cast<size_t>(lines - kind), key::kUp);
  } else {
    typed.insert(typed.end(), static_cast<size_t>(kind - 1), key::kDown);
  }
  typed.push_back(key::kEnter);
  typed.push_back(key::kEnd);
  typed.insert(typed.end(), defaultFile.size(), key::kBackspace);
  for (char c : file) typed.emplace_back(1, c);
  typed.push_back(key::kEnter);
  for (auto k = typed.rbegin(); k != typed.rend(); ++k) keys.pushFront(*k);
}

ScriptedKeyboard scriptFrom(const ParsedArguments& parsed) {
  try {
    return ScriptedKeyboard(parsed.has("--keys") ? parsed.options.at("--keys") : std::string());
  } catch (const RunTimeError& error) {
    throw UsageError(error.what());
  }
}

// --duplicates keep|skip and --window MINUTES.
void duplicateOptionsFrom(const ParsedArguments& parsed, ImportOptions& options) {
  if (parsed.has("--duplicates")) {
    const std::string& policy = parsed.options.at("--duplicates");
    if (policy != "keep" && policy != "skip") throw UsageError("--duplicates is keep or skip, not '" + policy + "'");
    options.skipDuplicates = policy == "skip";
  }
  if (parsed.has("--window")) {
    const std::string& text = parsed.options.at("--window");
    const std::string range = "--window is a number of minutes from 0 to " + std::to_string(kLongestDuplicateWindow);
    if (text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos) throw UsageError(range);
    options.duplicateWindow = std::stoi(text);
    if (options.duplicateWindow > kLongestDuplicateWindow) throw UsageError(range);
    if (!options.skipDuplicates) throw UsageError("--window goes with --duplicates skip");
  }
}

// A folder of its own for a dry run's reports, so the data directory stays as it was.
fs::path dryRunReportFolder() {
  std::string pattern = (fs::temp_directory_path() / "ridu2-dry-run-XXXXXX").string();
  if (!mkdtemp(pattern.data()))
    throw RunTimeError(kPermissionDenied, "cannot make a folder for the dry run's reports in " +
                                              fs::temp_directory_path().string());
  return pattern;
}

std::string kindName(const KindReading& reading) {
  return "kind " + std::to_string(reading.kind) + " (" + reading.reader + ")";
}

std::string plausibleCount(const KindReading& reading) {
  return std::to_string(reading.plausible) + " of " + std::to_string(reading.read) + " contacts plausible";
}

// The kind identify ranks first, named on standard output; none plausible is an error.
int chooseKind(const fs::path& source, const std::string& file, const fs::path& directory) {
  const std::vector<KindReading> ranked = rankKinds(source, directory);
  if (ranked.empty() || !ranked.front().isPlausible())
    throw RunTimeError(kIllegalFunctionCall, "no kind reads " + file + " as a log of contacts (ridu2 identify " +
                                                 file + " lists what each kind reads)");
  std::printf("%s chosen: %s\n", kindName(ranked.front()).c_str(), plausibleCount(ranked.front()).c_str());
  return ranked.front().kind;
}

// The first contacts of the file as the chosen kind reads them: when they do
// not look like contacts, say so, and which kind reads them better.
// A file that no kind reads, and of which the chosen kind reads nothing, is
// left to the import to say so.
void warnWhenImplausible(const fs::path& source, const std::string& file, int kind, bool yes,
                         const fs::path& directory) {
  std::error_code error;
  if (fs::file_size(source, error) == 0) return;
  const KindLook look = lookAtKind(source, kind, directory);
  const KindReading& chosen = look.chosen;
  if (chosen.isPlausible()) return;
  const std::vector<KindReading>& ranked = look.ranked;
  const bool better = !ranked.empty() && ranked.front().isPlausible() && ranked.front().kind != kind;
  if (chosen.read == 0 && !better) return;
  std::string warning = "ridu2 import: the first contacts of " + file + " do not look like " + kindName(chosen) +
                        ": " + plausibleCount(chosen);
  if (better)
    warning += "; " + kindName(ranked.front()) + " reads " + plausibleCount(ranked.front());
  else
    warning += "; no kind reads them plausibly";
  if (!yes) warning += "; nothing is stored without --yes";
  std::fprintf(stderr, "%s\n", warning.c_str());
}

}  // namespace

std::string importHelp() {
  std::string help =
      "\noptions:\n"
      "  --data DIR     the data directory (default: $RIDU2_DATA, else ./data)\n"
      "  --kind N|auto  the source kind, a number of the list below (no default);\n"
      "                 auto: the kind that reads FILE best (ridu2 identify FILE)\n"
      "  --yes          answer Y to \"Is everything OK\" (default: N, nothing is stored)\n"
      "  --keys SCRIPT  answers to the reader's questions, e.g. '{Down}{Enter}'\n"
      "                 (default: each question's preselected answer)\n"
      "  --duplicates keep|skip\n"
      "                 skip: a contact with the call, band and mode of one in the\n"
      "                 log or earlier in FILE, within the window, is listed in\n"
      "                 _TXDUPES.RPT, not stored (default: keep, as contest logs need)\n"
      "  --window MINUTES  the duplicate window, 0 to 60 (default: 2)\n"
      "  --again        import a file this data directory has imported before\n"
      "                 (default: such a file is refused, exit status 1)\n"
      "  --dry-run      read FILE and count what would be stored, rejected and\n"
      "                 skipped; write nothing in the data directory\n"
      "\nsource kinds:\n";
  const auto rows = dispatchTable();
  const size_t half = (rows.size() + 1) / 2;
  char line[128];
  for (size_t i = 0; i < half; ++i) {
    std::snprintf(line, sizeof line, "  %2d %-34s", rows[i].kind, rows[i].reader);
    help += line;
    if (i + half < rows.size()) {
      std::snprintf(line, sizeof line, " %2d %s", rows[i + half].kind, rows[i + half].reader);
      help += line;
    }
    while (!help.empty() && help.back() == ' ') help.pop_back();
    help += "\n";
  }
  help +=
      "\nIt prints \"<n> Records Imported\" and \"<r> Rejected, listed in <report>\", and\n"
      "with --duplicates skip \"<d> Duplicates skipped, listed in <report>\"; a dry run\n"
      "says \"would be imported\" and lists them in a folder of its own. When the\n"
      "first contacts do not look like contacts of kind N, a warning on standard\n"
      "error names the kind that reads them better.\n"
      "exit status: 0 when the run ended normally (declined or stopped too), 1 on an\n"
      "error it reports (on standard error), 2 on a usage error.\n";
  return help;
}

int interactiveCommand(const std::vector<std::string>& args) {
  ParsedArguments parsed = parseArguments(args, {"--data"});
  if (!parsed.positional.empty()) throw UsageError("unexpected " + parsed.positional[0]);
  fs::path directory = dataDirectoryFrom(parsed);
  requireDataDirectory(directory);
  DataDirectoryLock lock(directory);

  Suite suite;
  suite.dataDirectory = directory;
  RunOutcome outcome;
  {
    TerminalSession terminal(suite.screen);
    if (std::string problem = terminal.sizeProblem(); !problem.empty()) {
      terminal.end();
      throw RunTimeError(kIllegalFunctionCall, problem);
    }
    suite.keyboard = &terminal.keyboard();
    terminal.keyboard().setIdle([&suite] { TimerTick(suite); });
    ImportProgram program(suite);
    outcome = program.run();
    terminal.end();
  }
  if (!outcome.error.empty()) std::fprintf(stderr, "ridu2: %s\n", outcome.error.c_str());
  std::printf("next program: %s\n", outcome.nextProgram.c_str());
  return outcome.exitStatus;
}

int importCommand(const std::vector<std::string>& args) { return importCommand(args, ImportCommandSteps{}); }

int importCommand(const std::vector<std::string>& args, const ImportCommandSteps& steps) {
  ParsedArguments parsed = parseArguments(args, {"--data", "--kind", "--keys", "--duplicates", "--window"},
                                          {"--yes", "--again", "--dry-run"});
  if (parsed.positional.size() != 1) throw UsageError("one FILE to import");
  const std::string& file = parsed.positional[0];
  int kind = kindFrom(parsed);
  ScriptedKeyboard keys = scriptFrom(parsed);
  fs::path directory = dataDirectoryFrom(parsed);
  ImportOptions options;
  duplicateOptionsFrom(parsed, options);
  options.dryRun = parsed.has("--dry-run");
  options.askBeforeImportingAgain = false;  // decided here, before anything is read

  requireDataDirectory(directory);
  DataDirectoryLock lock(directory);
  const fs::path source = openableSourceFile(file);
  if (source.empty()) throw RunTimeError(kFileNotFound, "file " + file + " not found");
  if (kind == kAutoKind)
    kind = chooseKind(source, file, directory);
  else if (steps.warnWhenImplausible)
    try {
      warnWhenImplausible(source, file, kind, parsed.has("--yes"), directory);
    } catch (const std::exception&) {
      // The look at the first contacts is advice: where it cannot be taken
      // (no room for its sample), the import goes on without it.
    }
  int chooserLines = 0;
  ImportChoices choices = requireChoice(directory, kind, chooserLines);
  if (!parsed.has("--again")) {
    options.sourceIdentity = std::make_shared<const SourceIdentityInProgress>(source);
    const ImportHistory history(directory);
    if (history.holdsFileOfSize(options.sourceIdentity->size()))
      if (std::optional<ImportEntry> earlier = history.find(options.sourceIdentity->get()))
        throw RunTimeError(kIllegalFunctionCall, describeEarlierImport(*earlier) + "; --again imports it again");
  }
  if (options.dryRun) options.reportFolder = dryRunReportFolder();

  Suite suite;
  suite.dataDirectory = directory;
  suite.keyboard = &keys;
  typeChoiceAndFile(keys, kind, chooserLines, choices.at(kind, ImportChoices::kDefaultFile), file);
  options.importChoices = std::move(choices);
  ImportProgram program(suite);
  program.setOptions(options);
  const std::string answer = parsed.has("--yes") ? "Y" : "N";
  program.beforeConfirmation([&] { keys.pushFront(answer); });
  RunOutcome outcome = program.run();
  if (outcome.exitStatus != 0) {
    std::fprintf(stderr, "ridu2 import: %s\n", outcome.error.c_str());
    return outcome.exitStatus;
  }
  const RunState& run = program.runState();
  const bool dry = options.dryRun;
  std::printf("%d Records %s\n", static_cast<int>(run.recordsImported), dry ? "would be imported" : "Imported");
  std::printf("%d Rejected, listed in %s\n", static_cast<int>(run.recordsRejected), program.reportPath().c_str());
  if (options.skipDuplicates)
    std::printf("%d Duplicates %s, listed in %s\n", static_cast<int>(run.duplicatesSkipped),
                dry ? "would be skipped" : "skipped", program.duplicateReportPath().c_str());
  if (dry) std::printf("dry run: nothing was written in %s\n", directory.c_str());
  return 0;
}

}  // namespace ridu2
