// The store pipeline: the one road of an accepted contact into the log
// database. Shows it on the record form, asks the confirmation once per run,
// stores it (log file, index row, totals, award summary), counts it, empties
// the record and checkpoints every 100 stored contacts. With the store stage
// (useStoreStage) the storing runs on a thread of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "record/contact_store.h"
#include "record/record_form.h"
#include "record/transfer_record.h"

namespace ridu2 {

struct Suite;
struct RunState;
class ImportControl;
class LogDatabase;

class StoreStage;

class StorePipeline : public ContactStore {
 public:
  StorePipeline(Suite& suite, LogDatabase& database, ImportControl& control, RunState& run);
  // Ends the store stage once it has taken what was handed over.
  ~StorePipeline() override;
  StorePipeline(const StorePipeline&) = delete;
  StorePipeline& operator=(const StorePipeline&) = delete;

  // From now on the contacts are stored on a thread of their own, started at
  // the first accepted contact of a run (a run that stores nothing starts
  // none). The reading thread then hands each contact over and goes on.
  void useStoreStage() { useStage_ = true; }

  // Stores the contact; on a declined confirmation leaves "zzzzz" in `call`,
  // sets the cancel flag and stores nothing.
  void store(TransferRecord& record) override;
  // The record form and the code description alone, storing nothing.
  void showContact(TransferRecord& record) override;
  // The record form and count of the last stored contact, when not yet drawn:
  // at the end of a transfer and before a question.
  void drawPending();
  // Stores what is pending (the summary's checkpoint) and shows its count.
  void checkpoint();
  // Once every contact handed over is stored: before the log database closes.
  void finish();
  RecordForm& form() { return form_; }
  // Contacts of this run that a checkpoint has stored: once the database is
  // closed, what its files hold of the run.
  int32_t storedThisRun() const;
  // Whether the store stage's thread has been started.
  bool storeStageStarted() const { return stage_ != nullptr; }

 private:
  // The store work of one contact, on the store stage or in store itself.
  void take(TransferRecord& record);
  void drain();
  // Runs `step`; when it throws (the stage has ended, or a write failed), the
  // run's count becomes what was really taken before the failure goes on.
  template <typename Step>
  void countingWhatWasTaken(Step&& step);

  Suite& suite_;
  LogDatabase& database_;
  ImportControl& control_;
  RunState& run_;
  RecordForm form_;
  int32_t checkpointed_ = 0;  // contacts of this run the last checkpoint stored
  int64_t storedBefore_ = 0;  // the database's contacts before this run's first
  bool useStage_ = false;
  std::unique_ptr<StoreStage> stage_;
  // Contacts of this run taken into the database (by the stage, when it
  // runs, for every contact): on a cache line of its own, away from what the
  // reading thread reads for every contact.
  alignas(64) int32_t taken_ = 0;
};

}  // namespace ridu2
