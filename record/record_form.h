// The record form of a running transfer (the 14 values from column 35 of rows
// 7-20, the code description on row 19) and the count in the progress box.
// A stored contact is drawn when it is the first of the run (the confirmation
// shows it), then at most every 30 ms, and at the end: drawing every one of a
// million contacts would cost more than storing them. Whenever the form is
// drawn it shows the contact last stored and its count, in the terminal and
// headless alike.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

#include "record/transfer_record.h"
#include "suite/files.h"
#include "suite/text.h"

namespace ridu2 {

struct Suite;
class ImportControl;

class RecordForm {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration kDrawInterval = std::chrono::milliseconds(30);

  RecordForm(Suite& suite, ImportControl& control) : suite_(suite), control_(control) {}

  // Cuts each text to what its form field shows (what is stored is what was
  // shown) and notes the date as the printed date (text setting 162), as
  // drawing it would. No allocation: the texts only get shorter.
  void fit(TransferRecord& record);
  // Draws the (fitted) contact now, with the code description.
  void show(const TransferRecord& record);
  // After contact `count` is stored: keeps a copy of its texts (the record
  // keeps them too, to be emptied) and draws it with the count when due.
  void stored(TransferRecord& record, int32_t count);
  // The same for a contact whose texts are kept elsewhere until the next one
  // is (the store stage's ring): they are copied only when it is drawn now.
  // Before a later drawing they are asked for (lastTextsWanted, lastTexts).
  void handedOver(const TransferRecord& record, int32_t count);
  // Whether the contact to be drawn was handed over without its texts: they
  // belong in lastTexts(), slots kCall to kContactSlots, before drawPending.
  bool lastTextsWanted() const { return pending_ && kept_ == Kept::elsewhere; }
  TransferRecord& lastTexts() {
    kept_ = Kept::whole;
    return last_;
  }
  // Draws the last stored contact and its count unless they show already.
  void drawPending();
  // A checkpoint stored `count` contacts: the count shown follows it at once,
  // so the box never shows fewer than the summary reports.
  void checkpointed(int32_t count);

  // For tests: the clock that paces the drawing.
  void setClock(Clock::time_point (*now)()) { now_ = now; }

 private:
  void draw();
  RandomFile* codeFile();
  void showCodeDescription(const std::string& code);

  Suite& suite_;
  ImportControl& control_;
  // The coarse reading of the same clock (a few milliseconds fine, and read
  // several times faster): ample for a 30 ms pace, and every contact reads it.
  static Clock::time_point coarseNow();
  Clock::time_point (*now_)() = &coarseNow;
  Clock::time_point drawnAt_{};
  bool drawnOnce_ = false;
  bool pending_ = false;
  // Where the texts of the contact last stored are: flat (below), whole in
  // last_, or still with whoever it was handed over to.
  enum class Kept { flat, whole, elsewhere };
  Kept kept_ = Kept::whole;
  // The contact last stored: each fitted text kept flat here (a copy of a few
  // bytes, no string work per contact) and put into last_ when drawn; a text
  // longer than kShortText (a field drawn wider) goes into last_ at once.
  std::array<std::array<char, kShortText>, kContactSlots + 1> lastTexts_{};
  std::array<size_t, kContactSlots + 1> lastLengths_{};
  TransferRecord last_;  // as drawn, its buffers reused
  int32_t lastCount_ = 0;
  RandomFile codes_;
  bool codesLookedUp_ = false;
  std::string shown_;  // a form value as shown, kept for its buffer
};

}  // namespace ridu2
