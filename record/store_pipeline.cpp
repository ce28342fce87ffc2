// The store pipeline: fits an accepted contact to the record form, asks the
// confirmation before the first one, and stores it: log file, index row,
// totals, counter, award summary; the form shows it when its drawing is due;
// then the record is emptied.
#include "record/store_pipeline.h"

#include <algorithm>

#include "record/award_summary.h"
#include "record/import_control.h"
#include "record/log_database.h"
#include "record/run_state.h"
#include "record/store_stage.h"
#include "suite/keys.h"
#include "suite/logfiles.h"

namespace ridu2 {

namespace {
constexpr int kCheckpointEvery = 100;
}  // namespace

StorePipeline::StorePipeline(Suite& suite, LogDatabase& database, ImportControl& control, RunState& run)
    : suite_(suite), database_(database), control_(control), run_(run), form_(suite, control) {}

StorePipeline::~StorePipeline() = default;

void StorePipeline::showContact(TransferRecord& record) {
  form_.fit(record);
  form_.show(record);
}

// One owner at a time: while the store stage runs, only it touches the log
// database and the award summary's state (take). The reading thread takes
// them back by draining the stage, here only: at the first contact of a run,
// in drawPending (the end of the transfer, before every question -- a
// reader's question may change settings the stage reads -- and the error
// trap), in checkpoint (the summary) and in finish (before the database
// closes). The count: run_.recordsImported counts the contacts handed over;
// when the stage fails, the next hand-over or drain sets it to what the stage
// really took (taken_) and throws the failure, so the contacts handed over
// after the failing one are not counted, and everything taken before it stays
// stored.
void StorePipeline::store(TransferRecord& record) {
  form_.fit(record);
  if (run_.recordsImported == 0) {
    drain();
    checkpointed_ = 0;
    taken_ = 0;
    storedBefore_ = database_.indexedContacts();
    form_.show(record);  // the confirmation asks about this contact
    if (!control_.confirmTransfer()) {
      run_.cancelFlag = 1;
      record[kCall] = kAbortSentinel;
      return;
    }
    if (useStage_ && !stage_) stage_ = std::make_unique<StoreStage>([this](TransferRecord& taken) { take(taken); });
  }

  // The count shown is what a checkpoint has stored: a write that fails takes
  // no contact with it that the screen has counted. It is looked at once a
  // checkpoint's worth of contacts: the stored count shares its cache line
  // with what the store stage writes for every contact.
  auto shownCount = [&] {
    if (run_.recordsImported % kCheckpointEvery == 0) {
      const int64_t stored = database_.storedContacts() - storedBefore_;
      checkpointed_ = static_cast<int32_t>(std::max<int64_t>(stored, checkpointed_));
    }
    return checkpointed_;
  };
  if (stage_) {
    const int32_t shown = shownCount();
    countingWhatWasTaken([&] { stage_->handOver(record); });
    ++run_.recordsImported;
    form_.handedOver(record, shown);  // its texts stay in the ring until the next one's
  } else {
    countingWhatWasTaken([&] { take(record); });
    run_.recordsImported = taken_;
    form_.stored(record, shownCount());
  }
  record.clearContact();
}

void StorePipeline::take(TransferRecord& record) {
  int code = SelectLogFile(record[kCall]);
  int32_t number = database_.appendContact(code, record);
  const int16_t day = DayNumber(record.date());  // for the index row and the award slot
  database_.insertIndexRow(code, number, record, day);
  ++taken_;
  addToAwardSummary(suite_, database_, record, code, number, day);
  if (taken_ % kCheckpointEvery == 0) database_.handOverCheckpoint();
}

template <typename Step>
void StorePipeline::countingWhatWasTaken(Step&& step) {
  try {
    step();
  } catch (...) {
    run_.recordsImported = taken_;  // after a failure the stage has ended: what it took is seen
    throw;
  }
}

// The form's last contact is taken out of the ring first: every drawing of
// the form after a hand-over comes after a drain, and so does the stage's end.
void StorePipeline::drain() {
  if (!stage_) return;
  if (form_.lastTextsWanted()) stage_->copyLastHandedOver(form_.lastTexts());
  countingWhatWasTaken([&] { stage_->drain(); });
}

void StorePipeline::drawPending() {
  drain();
  form_.drawPending();
}

void StorePipeline::checkpoint() {
  drain();
  database_.checkpoint();
  checkpointed_ = run_.recordsImported;
  form_.checkpointed(checkpointed_);
}

int32_t StorePipeline::storedThisRun() const {
  if (run_.recordsImported == 0) return 0;
  return static_cast<int32_t>(std::max<int64_t>(database_.storedContacts() - storedBefore_, 0));
}

void StorePipeline::finish() {
  try {
    drain();
  } catch (...) {
    stage_.reset();
    throw;
  }
  stage_.reset();
}

}  // namespace ridu2
