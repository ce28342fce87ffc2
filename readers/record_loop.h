// The record loop every reader shares: the progress box at the start, then
// per record read the one step of every contact (the record emptied, filled
// by the reader, normalised, its base callsign checked, the error-report
// line for a rejected contact or the store pipeline for an accepted one), the
// stop on the abort sentinel "zzzzz", and the Escape check per contact, per
// record read (a skipped one too) or, for block readers, per block.
#pragma once

#include <initializer_list>
#include <type_traits>

#include "suite/function_ref.h"

namespace ridu2 {

struct ImportContext;
struct TransferRecord;

// What a record read holds: a contact, nothing (it is skipped), or the end of
// the data (nothing from it on is read).
enum class RecordHolds { contact, nothing, end };

class RecordLoop {
 public:
  enum class Escape { perContact, perRecord, perBlock };

  explicit RecordLoop(ImportContext& context, Escape escape = Escape::perContact)
      : context_(context), escape_(escape) {}

  // Shows the progress box with the count so far.
  void start();

  // One record read: empties the contact's slots of the transfer record and
  // has `fill(record)` fill them; when the record holds a contact, normalises
  // it and hands it on (handle()), and when it holds nothing, skips it
  // (skipped()). `fill` returns nothing (every record holds a contact), a
  // bool (false: this one holds none) or a RecordHolds. False when reading
  // must stop: the data ended, the operator declined the confirmation or
  // asked to stop at the Escape check.
  template <typename Fill>
  bool contact(Fill&& fill) {
    return contact(fill, [] { return false; });
  }
  // The same, with `readAgain()` asked about an accepted contact just before
  // the store pipeline takes it (a question a reader asks about the first
  // accepted contact): true when the answer changes how the record reads;
  // the record is then emptied, filled and normalised again, and stored.
  template <typename Fill, typename ReadAgain>
  bool contact(Fill&& fill, ReadAgain&& readAgain) {
    if (stopped_) return false;
    const RecordHolds holds = filled(fill);
    if (holds == RecordHolds::end) return false;
    if (holds == RecordHolds::nothing) return skipped();
    normalise();
    return handle([&] {
      if (!readAgain()) return false;
      filled(fill);
      return true;
    });
  }

  // A filled and normalised contact: returns false when reading must stop
  // (the operator declined the confirmation, or asked to stop at the Escape
  // check made per contact or per record). Counts the contact as read, and
  // as rejected when the check rejects it. `filledAgain()` runs on an
  // accepted contact just before the store pipeline takes it: true when it
  // filled the record again, which is then normalised again.
  bool handle(FunctionRef<bool()> filledAgain = [] { return false; });

  // A record read that holds no contact: the Escape check of a per-record
  // loop (nothing for the others). False to stop.
  bool skipped();

  // The Escape check once per block read (block readers call it before each
  // further block; it does nothing for a per-contact loop). False to stop.
  bool blockCheck();

  // Ends the loop: blanks 32 columns from column 29 of each of `infoRows`
  // (where the reader showed what it reads) in the normal colours.
  void finish(std::initializer_list<int> infoRows = {});

  bool stopped() const { return stopped_; }

 private:
  // The record emptied, then filled by `fill`: what it holds.
  template <typename Fill>
  RecordHolds filled(Fill& fill) {
    TransferRecord& record = emptied();
    using Result = decltype(fill(record));
    if constexpr (std::is_void_v<Result>) {
      fill(record);
      return RecordHolds::contact;
    } else if constexpr (std::is_same_v<Result, bool>) {
      return fill(record) ? RecordHolds::contact : RecordHolds::nothing;
    } else {
      return fill(record);
    }
  }
  TransferRecord& emptied();
  void normalise();
  bool escapeCheck();
  ImportContext& context_;
  Escape escape_;
  bool stopped_ = false;
};

}  // namespace ridu2
