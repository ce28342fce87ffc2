// The store of a dry run: every accepted contact is shown on the record form
// and counted as the store pipeline would count it, and nothing is written.
// There is no confirmation to ask, as there is nothing to protect.
#pragma once

#include "record/contact_store.h"

namespace ridu2 {

struct RunState;
class ImportControl;

class DryRunStore : public ContactStore {
 public:
  // `form` shows a contact (the store pipeline's record form).
  DryRunStore(ContactStore& form, ImportControl& control, RunState& run) : form_(form), control_(control), run_(run) {}
  void store(TransferRecord& record) override;
  void showContact(TransferRecord& record) override { form_.showContact(record); }

 private:
  ContactStore& form_;
  ImportControl& control_;
  RunState& run_;
};

}  // namespace ridu2
