// The main flow of one import and the error trap around it. The program owns
// the run state, the transfer record and the start-up tables for the whole run
// and lends them to the reader through the import context.
#include "control/main_flow.h"

#include <new>
#include <optional>

#include "control/error_report.h"
#include "control/file_name_dialog.h"
#include "control/import_choices.h"
#include "control/import_history.h"
#include "control/progress.h"
#include "control/screen_control.h"
#include "readers/dispatch.h"
#include "readers/import_context.h"
#include "readers/startup_tables.h"
#include "record/dry_run_store.h"
#include "record/duplicate_check.h"
#include "record/log_database.h"
#include "record/run_state.h"
#include "record/state_tables.h"
#include "record/store_pipeline.h"
#include "record/transfer_record.h"
#include "suite/dialogs.h"
#include "suite/errors.h"
#include "suite/files.h"
#include "suite/numbers.h"
#include "suite/report_output.h"
#include "suite/suite.h"
#include "suite/text.h"
#include "suite/text_settings.h"

namespace ridu2 {

namespace {

// Runs `step`, swallowing a second error on a way out that is already taken.
template <typename Step>
void quietly(Step step) {
  try {
    step();
  } catch (...) {
  }
}
}  // namespace

// Text settings of the terminal program's duplicate check.
constexpr int kSkipDuplicatesSetting = 191;  // "SKIP" skips duplicates
constexpr int kDuplicateWindowSetting = 192;  // minutes, when not empty

struct ImportProgram::Parts {
  explicit Parts(Suite& s)
      : suite(s),
        database(s),
        report(s),
        duplicateReport(s, kDuplicateReportName),
        control(s, run, report),
        pipeline(s, database, control, run) {
    control.beforeQuestion([this] { pipeline.drawPending(); });
  }

  bool startUp();
  void mainFlow();
  void readSettingOptions();
  bool importAgainIfKnown();
  void recordInHistory();
  void closeAll();
  std::string leave();
  RunOutcome trap(int number, const std::string& message);

  Suite& suite;
  RunState run;
  TransferRecord record;
  ImportChoices choices;
  StartupTables tables;
  StateTable states;
  CountyTable counties;
  LogDatabase database;
  ErrorReport report;
  ErrorReport duplicateReport;
  ScreenControl control;
  StorePipeline pipeline;
  ImportOptions options;
  std::shared_ptr<const SourceIdentityInProgress> source;  // the source file as the history knows it
};

void ImportProgram::Parts::readSettingOptions() {
  if (trim(suite.text(kSkipDuplicatesSetting)) == "SKIP") options.skipDuplicates = true;
  const std::string window = trim(suite.text(kDuplicateWindowSetting));
  if (!window.empty()) options.duplicateWindow = static_cast<int>(clampToInt32(leadingNumber(window)));
}

// The history's question: false when the operator leaves the file alone.
bool ImportProgram::Parts::importAgainIfKnown() {
  source = options.sourceIdentity ? options.sourceIdentity
                                  : std::make_shared<const SourceIdentityInProgress>(run.sourceFile);
  if (!options.askBeforeImportingAgain) return true;
  const ImportHistory history(suite.dataDirectory);
  if (!history.holdsFileOfSize(source->size())) return true;
  std::optional<ImportEntry> earlier = history.find(source->get());
  if (!earlier) return true;
  const std::string bullet(1, kOptionMark);
  std::vector<std::string> lines = {"Imported Before",
                                    "< OK >",
                                    "",
                                    "\\" + cut(earlier->file, 56),
                                    "\\was imported on " + earlier->when + " (" + std::to_string(earlier->imported) +
                                        " contacts stored).",
                                    "\\",
                                    "( ) No, leave it",
                                    "( ) Yes, import it again"};
  std::vector<std::string> answers(lines.size());
  answers[6] = bullet;  // No preselected
  const int result = RunDialog(suite, lines, answers, {}, 0, 11, 112);
  return result == kDialogOk && trim(answers[6]) == "2";
}

void ImportProgram::Parts::recordInHistory() {
  if (options.dryRun || !source || run.recordsImported == 0) return;
  ImportEntry entry;
  entry.kind = run.sourceKind;
  entry.source = source->get();
  entry.imported = run.recordsImported;
  entry.rejected = run.recordsRejected;
  entry.duplicates = run.duplicatesSkipped;
  entry.file = run.sourceFile;
  ImportHistory(suite.dataDirectory).record(entry);
}

bool ImportProgram::Parts::startUp() {
  suite.text(setting::kProgramName) = kProgramName;
  LoadSettings(suite.settingsFile(), suite.settings);
  PrepareSettings(suite.settings);

  LoadCharacterSets(suite);
  if (options.importChoices)
    choices = *options.importChoices;
  else
    loadImportChoices(LocateDataFile(suite.dataDirectory, "IMPORT.DAT"), choices);
  tables = makeStartupTables();
  loadStateTable(suite, states);
  LoadFieldLabels(suite);
  LoadFieldWidths(suite);
  LoadLookupTable(suite);

  if (!database.open()) return false;
  // The checkpoints' writes and commits overlap with the reading, and so
  // does the store work of each contact.
  database.startStorageThread();
  pipeline.useStoreStage();

  suite.text(setting::kTitle) = "TRANSFER FILES";
  suite.text(setting::kSubTitle) = "Import Menu";
  suite.normalColours();
  suite.screen.clear();
  DrawTitleScreen(suite);
  DrawScreenExtras(suite);
  drawRecordForm(suite);
  return true;
}

void ImportProgram::Parts::mainFlow() {
  run.abortFlag = 0;
  run.sourceKind = static_cast<int16_t>(chooseImportKind(suite, choices));
  control.statusLine().clearIfShowing();
  if (run.sourceKind == 0) return;
  if (!fileNameDialog(suite, choices, run)) return;
  if (!importAgainIfKnown()) return;
  // A dry run's reports go elsewhere; its settings are never saved.
  if (options.dryRun && !options.reportFolder.empty())
    suite.text(setting::kDataFolder) = (options.reportFolder / "").string();
  // Nothing is imported without the report; the reason goes to the trap, so
  // the operator sees it and the run does not pass as a success.
  if (!report.open()) throw report.failure();

  run.recordsRead = 0;
  run.recordsImported = 0;
  run.duplicatesSkipped = 0;
  // The store the readers hand their contacts to: the pipeline, or a count
  // of what it would store, behind the duplicate check when it is on.
  DryRunStore counted(pipeline.form(), run);
  ContactStore* store = options.dryRun ? static_cast<ContactStore*>(&counted) : &pipeline;
  std::optional<DuplicateSet> seen;
  std::optional<DuplicateFilter> duplicates;
  if (options.skipDuplicates) {
    if (!duplicateReport.open()) throw duplicateReport.failure();
    seen.emplace(options.duplicateWindow);
    seen->addLogContacts(suite.dataDirectory);
    duplicates.emplace(*store, *seen, run, [this](const TransferRecord& r) { duplicateReport.writeContact(r); });
    store = &*duplicates;
  }
  ImportContext context{suite, run.sourceFile, record, run, tables, states, counties, *store, control};
  runKind(run.sourceKind, context);  // a kind without a reader imports nothing
  pipeline.drawPending();  // the last stored contact and the count, whenever they were due

  duplicateReport.finish();
  if (run.leaveWithoutSummary) {
    recordInHistory();
    return;
  }
  showSummary(
      suite, run, report,
      [this] {
        if (options.dryRun) return;
        pipeline.checkpoint();
        database.flushToDisk();
        recordInHistory();
      },
      options.skipDuplicates ? duplicateReport.path() : std::filesystem::path());
}

void ImportProgram::Parts::closeAll() {
  report.finish();
  duplicateReport.finish();
  counties.close();
  pipeline.finish();
  database.close();
}

std::string ImportProgram::Parts::leave() {
  closeAll();
  std::string next = kNextProgram;
  std::string& named = suite.text(setting::kNextProgram);
  if (!named.empty()) {
    suite.text(setting::kProgramName) = kProgramName;
    next = named;
    named.clear();
  }
  if (!options.dryRun) SaveSettings(suite.settingsFile(), suite.settings);
  suite.screen.locate(1, 1);
  return escapedBytes(next, "");
}

RunOutcome ImportProgram::Parts::trap(int number, const std::string& message) {
  quietly([&] { pipeline.drawPending(); });
  quietly([&] {
    if (number == kIndexEngineMissing)
      ShowMessage(suite, kIndexEngineMessage);
    else
      suite.text(setting::kErrorNumber) = numberText(number);
    ReportError(suite, message);
  });
  // Everything stored so far stays stored and indexed; no settings are saved.
  quietly([&] { report.finish(); });
  quietly([&] { duplicateReport.finish(); });
  quietly([&] { counties.close(); });
  quietly([&] { pipeline.finish(); });  // the contacts handed over are stored first
  quietly([&] { database.close(); });
  // What was stored before the error stays stored: the history keeps it too,
  // with the count of what the files now hold (a failed write takes the
  // contacts no checkpoint committed with it).
  if (!options.dryRun) run.recordsImported = pipeline.storedThisRun();
  quietly([&] { recordInHistory(); });
  suite.screen.locate(1, 1);
  RunOutcome outcome;
  outcome.nextProgram = escapedBytes(suite.text(setting::kProgramFolder) + kSuiteMenu, "");
  outcome.exitStatus = 1;
  // The engine's message first, as the screen shows it, then which file and why.
  outcome.error = number == kIndexEngineMissing ? std::string(kIndexEngineMessage) + ": " + message : message;
  return outcome;
}

ImportProgram::ImportProgram(Suite& suite) : parts_(std::make_unique<Parts>(suite)) {}
ImportProgram::~ImportProgram() = default;

void ImportProgram::beforeConfirmation(std::function<void()> hook) {
  parts_->control.beforeConfirmation(std::move(hook));
}

void ImportProgram::setOptions(const ImportOptions& options) { parts_->options = options; }

RunOutcome ImportProgram::run() {
  Parts& p = *parts_;
  try {
    if (p.startUp()) {
      p.readSettingOptions();
      p.mainFlow();
    }
    RunOutcome outcome;
    outcome.nextProgram = p.leave();
    return outcome;
  } catch (const RunTimeError& error) {
    return p.trap(error.number(), error.what());
  } catch (const std::bad_alloc&) {
    return p.trap(kOutOfMemory, describeError(kOutOfMemory));
  } catch (const std::exception& error) {
    return p.trap(kIllegalFunctionCall, error.what());
  }
}

const RunState& ImportProgram::runState() const { return parts_->run; }
const ImportChoices& ImportProgram::choices() const { return parts_->choices; }
std::filesystem::path ImportProgram::reportPath() const { return parts_->suite.text(setting::kReportFile); }
std::filesystem::path ImportProgram::duplicateReportPath() const {
  return parts_->options.skipDuplicates ? parts_->duplicateReport.path() : std::filesystem::path();
}

}  // namespace ridu2
