// The record loop every reader shares: the progress box at the start, then per
// contact (after the reader filled and normalised the transfer record) the base
// callsign, the callsign check, the error-report line for a rejected contact or
// the store pipeline for an accepted one, the stop on the abort sentinel
// "zzzzz", and the Escape check per contact, per record read (a skipped one
// too) or, for block readers, per block.
#pragma once

#include <functional>
#include <initializer_list>

namespace ridu2 {

struct ImportContext;

class RecordLoop {
 public:
  enum class Escape { perContact, perRecord, perBlock };

  explicit RecordLoop(ImportContext& context, Escape escape = Escape::perContact)
      : context_(context), escape_(escape) {}

  // Shows the progress box with the count so far.
  void start();

  // One contact: returns false when reading must stop (the operator declined
  // the confirmation, or asked to stop at the Escape check made per contact
  // or per record).
  // Counts the contact as read, and as rejected when the check rejects it.
  bool handle();
  // The same, with `beforeStore` run on an accepted contact just before the
  // store pipeline takes it (a question a reader asks about the first accepted
  // contact; it may rebuild the record).
  bool handle(const std::function<void()>& beforeStore);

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
  bool escapeCheck();
  ImportContext& context_;
  Escape escape_;
  bool stopped_ = false;
};

}  // namespace ridu2
