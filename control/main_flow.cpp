// The main flow of one import and the error trap around it. The program owns
// the run state, the transfer record and the start-up tables for the whole run
// and lends them to the reader through the import context.
#include "control/main_flow.h"

#include <new>

#include "control/error_report.h"
#include "control/file_name_dialog.h"
#include "control/import_choices.h"
#include "control/progress.h"
#include "control/screen_control.h"
#include "readers/dispatch.h"
#include "readers/import_context.h"
#include "readers/startup_tables.h"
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

struct ImportProgram::Parts {
  explicit Parts(Suite& s)
      : suite(s), database(s), report(s), control(s, run, report), pipeline(s, database, control, run) {
    control.beforeQuestion([this] { pipeline.drawPending(); });
  }

  bool startUp();
  void mainFlow();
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
  ScreenControl control;
  StorePipeline pipeline;
};

bool ImportProgram::Parts::startUp() {
  suite.text(setting::kProgramName) = kProgramName;
  LoadSettings(suite.settingsFile(), suite.settings);
  PrepareSettings(suite.settings);

  LoadCharacterSets(suite);
  loadImportChoices(LocateDataFile(suite.dataDirectory, "IMPORT.DAT"), choices);
  tables = makeStartupTables();
  loadStateTable(suite, states);
  LoadFieldLabels(suite);
  LoadFieldWidths(suite);
  LoadLookupTable(suite);

  if (!database.open()) return false;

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
  // Nothing is imported without the report; the reason goes to the trap, so
  // the operator sees it and the run does not pass as a success.
  if (!report.open()) throw report.failure();

  run.recordsRead = 0;
  run.recordsImported = 0;
  ImportContext context{suite, run.sourceFile, record, run, tables, states, counties, pipeline, control};
  runKind(run.sourceKind, context);  // a kind without a reader imports nothing
  pipeline.drawPending();  // the last stored contact and the count, whenever they were due

  if (run.leaveWithoutSummary) return;
  showSummary(suite, run, report, [this] {
    database.checkpoint();
    database.flushToDisk();
  });
}

void ImportProgram::Parts::closeAll() {
  report.finish();
  counties.close();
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
  SaveSettings(suite.settingsFile(), suite.settings);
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
  quietly([&] { counties.close(); });
  quietly([&] { database.close(); });
  suite.screen.locate(1, 1);
  RunOutcome outcome;
  outcome.nextProgram = escapedBytes(suite.text(setting::kProgramFolder) + kSuiteMenu, "");
  outcome.exitStatus = 1;
  outcome.error = number == kIndexEngineMissing ? std::string(kIndexEngineMessage) : message;
  return outcome;
}

ImportProgram::ImportProgram(Suite& suite) : parts_(std::make_unique<Parts>(suite)) {}
ImportProgram::~ImportProgram() = default;

void ImportProgram::beforeConfirmation(std::function<void()> hook) {
  parts_->control.beforeConfirmation(std::move(hook));
}

RunOutcome ImportProgram::run() {
  Parts& p = *parts_;
  try {
    if (p.startUp()) p.mainFlow();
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

}  // namespace ridu2
