// Where the record loop hands an accepted contact: the store pipeline of a real
// import, or a store that only counts (a dry run), or a filter in front of
// either (the duplicate check). Every store empties the record's contact after
// taking it, and leaves the abort sentinel "zzzzz" in `call` when the operator
// declined the confirmation.
#pragma once

namespace ridu2 {

struct TransferRecord;

class ContactStore {
 public:
  virtual ~ContactStore() = default;
  virtual void store(TransferRecord& record) = 0;
  // The record form and the code description alone, storing nothing.
  virtual void showContact(TransferRecord& record) = 0;
};

}  // namespace ridu2
