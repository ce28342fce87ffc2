// The record form: texts fitted to their fields per contact, drawn paced.
#include "record/record_form.h"

#include <time.h>

#include <algorithm>
#include <utility>

#include "record/import_control.h"
#include "suite/numbers.h"
#include "suite/report_output.h"
#include "suite/suite.h"
#include "suite/text.h"
#include "suite/text_settings.h"

namespace ridu2 {

namespace {

constexpr int kFormFirstRow = 7;  // slot i on row 6 + i
constexpr int kFormValueColumn = 35;
constexpr int kCodeDescriptionRow = 19, kCodeDescriptionColumn = 39;
constexpr size_t kPrintedDateWidth = 8;

// LOGCODES.DAT: 40-byte records; record 1 holds the number of codes in bytes
// 1-8, record k + 1 the description of code k.
constexpr size_t kCodeRecordLength = 40;

size_t formWidth(const Suite& suite, int slot) {
  if (slot == kFrequency) return 8;
  if (slot == kQslSent || slot == kQslReceived) return 3;
  return static_cast<size_t>(std::max(suite.fieldWidths[static_cast<size_t>(slot)], 0));
}

void cutAndTrimRight(std::string& text, size_t width) {
  if (text.size() <= width) return;
  text.resize(width);
  while (!text.empty() && text.back() == ' ') text.pop_back();
}

}  // namespace

RecordForm::Clock::time_point RecordForm::coarseNow() {
  timespec now{};
  if (::clock_gettime(CLOCK_MONOTONIC_COARSE, &now) != 0) return Clock::now();
  return Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(now.tv_sec) +
                                                                        std::chrono::nanoseconds(now.tv_nsec)));
}

// The widths are read once, before the texts are cut: a cut could change
// anything as far as the compiler knows, which would read them again.
void RecordForm::fit(TransferRecord& record) {
  std::array<size_t, kContactSlots + 1> widths{};
  for (int slot = kCall; slot <= kContactSlots; ++slot) widths[static_cast<size_t>(slot)] = formWidth(suite_, slot);
  for (size_t slot = kCall; slot <= kContactSlots; ++slot) cutAndTrimRight(record.slots[slot], widths[slot]);
  // The date last printed, kept as ever (printedDate's form, into the kept
  // buffer; one of the same length, as the dates of a log mostly are, by
  // fixed moves).
  const std::string_view printed = std::string_view(record.date()).substr(0, kPrintedDateWidth);
  std::string& kept = suite_.text(setting::kReportDate);
  if (kept.size() == printed.size())
    copyShortText(kept.data(), printed.data(), printed.size());
  else
    kept.assign(printed);
}

void RecordForm::show(const TransferRecord& record) {
  suite_.normalColours();
  for (int slot = kCall; slot <= kContactSlots; ++slot) {
    size_t width = formWidth(suite_, slot);
    const std::string& text = record[slot];
    if (slot == kDate) {
      // The printed form of the date, as fit() made it.
      shown_.assign(text, 0, std::min(text.size(), kPrintedDateWidth));
    } else {
      shown_.assign(text);  // into the kept buffer: no allocation per contact
    }
    if (shown_.size() < width) shown_.resize(width, ' ');
    suite_.screen.printAt(kFormFirstRow - 1 + slot, kFormValueColumn, shown_);
  }
  showCodeDescription(record[kCode]);
}

void RecordForm::stored(TransferRecord& record, int32_t count) {
  for (size_t slot = kCall; slot <= kContactSlots; ++slot) {
    const std::string& text = record.slots[slot];
    lastLengths_[slot] = text.size();
    if (text.size() <= kShortText)
      copyShortText(lastTexts_[slot].data(), text.data(), text.size());
    else
      last_.slots[slot].assign(text);
  }
  kept_ = Kept::flat;
  lastCount_ = count;
  pending_ = true;
  Clock::time_point now = now_();
  if (!drawnOnce_ || now - drawnAt_ >= kDrawInterval) {
    drawnAt_ = now;
    draw();
  }
}

void RecordForm::handedOver(const TransferRecord& record, int32_t count) {
  lastCount_ = count;
  pending_ = true;
  Clock::time_point now = now_();
  if (drawnOnce_ && now - drawnAt_ < kDrawInterval) {
    kept_ = Kept::elsewhere;
    return;
  }
  drawnAt_ = now;
  for (size_t slot = kCall; slot <= kContactSlots; ++slot) last_.slots[slot].assign(record.slots[slot]);
  kept_ = Kept::whole;
  draw();
}

// A contact whose texts were not given back (lastTextsWanted) is not drawn
// with another's.
void RecordForm::drawPending() {
  if (pending_ && kept_ != Kept::elsewhere) draw();
}

void RecordForm::checkpointed(int32_t count) {
  lastCount_ = count;
  if (drawnOnce_) control_.showCount(count);
}

void RecordForm::draw() {
  drawnOnce_ = true;
  pending_ = false;
  if (kept_ == Kept::flat)
    for (size_t slot = kCall; slot <= kContactSlots; ++slot)
      if (lastLengths_[slot] <= kShortText) last_.slots[slot].assign(lastTexts_[slot].data(), lastLengths_[slot]);
  kept_ = Kept::whole;
  show(last_);
  control_.showCount(lastCount_);
  TimerTick(suite_);
}

// LOGCODES.DAT is looked up once and kept open for the run: no file is opened
// or closed per contact.
RandomFile* RecordForm::codeFile() {
  if (!codesLookedUp_) {
    codesLookedUp_ = true;
    auto path = LocateDataFile(suite_.dataDirectory, "LOGCODES.DAT");
    if (!path.empty()) codes_ = RandomFile(path, kCodeRecordLength, false);
  }
  return codes_.isOpen() ? &codes_ : nullptr;
}

void RecordForm::showCodeDescription(const std::string& code) {
  static const std::string blanks(kCodeRecordLength, ' ');
  double value = roundHalfEven(leadingNumber(code));
  if (value < 1) {
    suite_.normalColours();
    suite_.screen.printAt(kCodeDescriptionRow, kCodeDescriptionColumn, blanks);
    return;
  }
  RandomFile* codes = codeFile();
  if (!codes) return;
  double count = leadingNumber(field(codes->read(1), 1, 8));
  if (value > count) {
    suite_.normalColours();
    suite_.screen.printAt(kCodeDescriptionRow, kCodeDescriptionColumn, blanks);
    return;
  }
  std::string description = codes->read(int64_t{clampToInt32(value)} + 1);
  suite_.boxColours();
  suite_.screen.printAt(kCodeDescriptionRow, kCodeDescriptionColumn, description);
  suite_.normalColours();
}

}  // namespace ridu2
