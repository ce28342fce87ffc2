// The store pipeline: the one road of an accepted contact into the log
// database. Shows it on the record form, asks the confirmation once per run,
// stores it (log file, index row, totals, award summary), counts it, empties
// the record and checkpoints every 100 stored contacts.
#pragma once

#include <string>

#include "record/contact_store.h"
#include "record/record_form.h"
#include "record/transfer_record.h"

namespace ridu2 {

struct Suite;
struct RunState;
class ImportControl;
class LogDatabase;

class StorePipeline : public ContactStore {
 public:
  StorePipeline(Suite& suite, LogDatabase& database, ImportControl& control, RunState& run)
      : suite_(suite), database_(database), control_(control), run_(run), form_(suite, control) {}

  // Stores the contact; on a declined confirmation leaves "zzzzz" in `call`,
  // sets the cancel flag and stores nothing.
  void store(TransferRecord& record) override;
  // The record form and the code description alone, storing nothing.
  void showContact(TransferRecord& record) override;
  // The record form and count of the last stored contact, when not yet drawn:
  // at the end of a transfer and before a question.
  void drawPending() { form_.drawPending(); }
  // Stores what is pending (the summary's checkpoint) and shows its count.
  void checkpoint();
  RecordForm& form() { return form_; }

 private:

  Suite& suite_;
  LogDatabase& database_;
  ImportControl& control_;
  RunState& run_;
  RecordForm form_;
  int32_t checkpointed_ = 0;  // contacts of this run the last checkpoint stored
  int64_t storedBefore_ = 0;  // the database's contacts before this run's first
};

}  // namespace ridu2
