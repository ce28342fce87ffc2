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
#include "suite/keys.h"
#include "suite/logfiles.h"

namespace ridu2 {

namespace {
constexpr int kCheckpointEvery = 100;
}  // namespace

void StorePipeline::showContact(TransferRecord& record) {
  form_.fit(record);
  form_.show(record);
}

void StorePipeline::store(TransferRecord& record) {
  form_.fit(record);
  if (run_.recordsImported == 0) {
    checkpointed_ = 0;
    storedBefore_ = database_.indexedContacts();
    form_.show(record);  // the confirmation asks about this contact
    if (!control_.confirmTransfer()) {
      run_.cancelFlag = 1;
      record[kCall] = kAbortSentinel;
      return;
    }
  }

  int code = SelectLogFile(record[kCall]);
  int32_t number = database_.appendContact(code, record);
  const int16_t day = DayNumber(record.date());  // for the index row and the award slot
  database_.insertIndexRow(code, number, record, day);
  ++run_.recordsImported;
  addToAwardSummary(suite_, database_, record, code, number, day);
  if (run_.recordsImported % kCheckpointEvery == 0) {
    database_.handOverCheckpoint();
    const int64_t stored = database_.storedContacts() - storedBefore_;
    checkpointed_ = static_cast<int32_t>(std::max<int64_t>(stored, checkpointed_));
  }
  // The count shown is what a checkpoint has stored: a write that fails takes
  // no contact with it that the screen has counted.
  form_.stored(record, checkpointed_);
  record.clearContact();
}

void StorePipeline::checkpoint() {
  database_.checkpoint();
  checkpointed_ = run_.recordsImported;
  form_.checkpointed(checkpointed_);
}

}  // namespace ridu2
