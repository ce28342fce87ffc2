/*
 * Passes contacts through the record form; storing one also counts it, then empties it.
 */
#include "record/dry_run_store.h"

#include "record/record_form.h"
#include "record/run_state.h"
#include "record/transfer_record.h"

namespace ridu2 {

void DryRunStore::store(TransferRecord& record) {
  form_.fit(record);
  // DuplicateFilter adds a contact's key to its set only when this count has changed.
  ++run_.recordsImported;
  form_.stored(record, run_.recordsImported);
  record.clearContact();
}

void DryRunStore::showContact(TransferRecord& record) {
  form_.fit(record);
  form_.show(record);
}

}  // namespace ridu2
