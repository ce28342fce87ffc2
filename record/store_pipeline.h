// The store pipeline: the one road of an accepted contact into the log
// database. Shows it on the record form, asks the confirmation once per run,
// stores it (log file, index row, totals, award summary), counts it, empties
// the record and checkpoints every 100 stored contacts.
#pragma once

#include <string>

#include "record/transfer_record.h"
#include "suite/files.h"

namespace ridu2 {

struct Suite;
struct RunState;
class ImportControl;
class LogDatabase;

class StorePipeline {
 public:
  StorePipeline(Suite& suite, LogDatabase& database, ImportControl& control, RunState& run)
      : suite_(suite), database_(database), control_(control), run_(run) {}

  // Stores the contact; on a declined confirmation leaves "zzzzz" in `call`,
  // sets the cancel flag and stores nothing.
  void store(TransferRecord& record);
  // The record form and the code description alone, storing nothing.
  void showContact(TransferRecord& record);

 private:
  RandomFile* codeFile();
  void showCodeDescription(const std::string& code);

  Suite& suite_;
  LogDatabase& database_;
  ImportControl& control_;
  RunState& run_;
  RandomFile codes_;
  bool codesLookedUp_ = false;
  std::string shown_;  // a form value as shown, kept for its buffer
};

}  // namespace ridu2
