// The store of a dry run: every accepted contact is fitted to the record form
// and counted as the store pipeline would count it (the form drawn as often
// as for a real import), and nothing is written. There is no confirmation to
// ask, as there is nothing to protect.
#pragma once

#include "record/contact_store.h"

namespace ridu2 {

struct RunState;
class RecordForm;

class DryRunStore : public ContactStore {
 public:
  DryRunStore(RecordForm& form, RunState& run) : form_(form), run_(run) {}
  void store(TransferRecord& record) override;
  void showContact(TransferRecord& record) override;

 private:
  RecordForm& form_;
  RunState& run_;
};

}  // namespace ridu2
