#include "record/dry_run_store.h"

#include "record/import_control.h"
#include "record/run_state.h"
#include "record/transfer_record.h"

namespace ridu2 {

void DryRunStore::store(TransferRecord& record) {
  form_.showContact(record);
  ++run_.recordsImported;
  control_.showCount(run_.recordsImported);
  record.clearContact();
}

}  // namespace ridu2
