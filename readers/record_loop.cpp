/*
 * Carries the import context's one transfer record from contact to contact: emptied, filled by the
 * reader, normalised, then checked and either reported or stored. Readers call start() first and
 * finish() last. Once a declined confirmation or the Escape check has set stopped_, each further
 * contact, skip or block check returns false at once.
 */
#include "readers/record_loop.h"

#include <string>
#include <string_view>

#include "readers/import_context.h"
#include "record/callsign_check.h"
#include "record/import_control.h"
#include "record/normaliser.h"
#include "record/run_state.h"
#include "record/contact_store.h"
#include "record/transfer_record.h"
#include "suite/keys.h"
#include "suite/suite.h"

namespace ridu2 {

void RecordLoop::start() { context_.control.startProgress(context_.run.recordsImported); }

TransferRecord& RecordLoop::emptied() {
  // Without this, a field the next record does not fill would keep the previous contact's value.
  context_.record.clearContact();
  return context_.record;
}

void RecordLoop::normalise() { normaliseRecord(context_.suite.settings, context_.record); }

bool RecordLoop::handle(FunctionRef<bool()> filledAgain) {
  if (stopped_) return false;
  TransferRecord& record = context_.record;
  RunState& run = context_.run;
  ++run.recordsRead;
  BaseCallsignInPlace(record.call());
  if (checkCallsign(std::string_view(record.call()), context_.control) != 0) {
    context_.control.reportRejected(record);
    ++run.recordsRejected;
  } else {
    // Runs after the call check, which is not repeated for a refilled record.
    if (filledAgain()) {
      normalise();
      BaseCallsignInPlace(record.call());  // the call in the form the check saw it
    }
    context_.pipeline.store(record);
    // Unlike escapeCheck(), this stop leaves run.abortFlag as it is.
    if (record.aborted()) {
      stopped_ = true;
      return false;
    }
  }
  // A rejected contact reaches this check too; a per-block loop leaves it to blockCheck().
  if (escape_ != Escape::perBlock && escapeCheck()) return false;
  return true;
}

bool RecordLoop::skipped() {
  if (stopped_) return false;
  if (escape_ == Escape::perRecord && escapeCheck()) return false;
  return true;
}

bool RecordLoop::blockCheck() {
  if (stopped_) return false;
  if (escape_ == Escape::perBlock && escapeCheck()) return false;
  return true;
}

bool RecordLoop::escapeCheck() {
  if (!context_.control.escapeCheck()) return false;
  context_.run.abortFlag = 1;
  stopped_ = true;
  return true;
}

void RecordLoop::finish(std::initializer_list<int> infoRows) {
  Suite& suite = context_.suite;
  suite.normalColours();
  for (int row : infoRows) suite.screen.printAt(row, 29, std::string(32, ' '));
}

}  // namespace ridu2
