// The store pipeline: shows an accepted contact on the record form, asks the
// confirmation before the first one, and stores it: log file, index row,
// totals, counter, award summary; then empties the record.
#include "record/store_pipeline.h"

#include <algorithm>

#include "record/award_summary.h"
#include "record/import_control.h"
#include "record/log_database.h"
#include "record/run_state.h"
#include "suite/files.h"
#include "suite/logfiles.h"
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
constexpr int kCheckpointEvery = 100;

// LOGCODES.DAT: 40-byte records; record 1 holds the number of codes in bytes
// 1-8, record k + 1 the description of code k.
constexpr size_t kCodeRecordLength = 40;

int formWidth(const Suite& suite, int slot) {
  if (slot == kFrequency) return 8;
  if (slot == kQslSent || slot == kQslReceived) return 3;
  return std::max(suite.fieldWidths[static_cast<size_t>(slot)], 0);
}

}  // namespace

// LOGCODES.DAT is looked up once and kept open for the run: no file is opened
// or closed per contact.
RandomFile* StorePipeline::codeFile() {
  if (!codesLookedUp_) {
    codesLookedUp_ = true;
    auto path = LocateDataFile(suite_.dataDirectory, "LOGCODES.DAT");
    if (!path.empty()) codes_ = RandomFile(path, kCodeRecordLength, false);
  }
  return codes_.isOpen() ? &codes_ : nullptr;
}

void StorePipeline::showCodeDescription(const std::string& code) {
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

void StorePipeline::showContact(TransferRecord& record) {
  suite_.normalColours();
  for (int slot = kCall; slot <= kContactSlots; ++slot) {
    size_t width = static_cast<size_t>(formWidth(suite_, slot));
    std::string& text = record[slot];
    // What is stored is what was shown.
    if (text.size() > width) text = trimRight(cut(text, width));
    if (slot == kDate) {
      suite_.text(setting::kReportDate) = text;
      FormatReportDate(suite_);
      shown_ = suite_.text(setting::kReportDate);
    } else {
      shown_ = text;  // into the kept buffer: no allocation per contact
    }
    if (shown_.size() < width) shown_.resize(width, ' ');
    suite_.screen.printAt(kFormFirstRow - 1 + slot, kFormValueColumn, shown_);
  }
  showCodeDescription(record[kCode]);
}

void StorePipeline::store(TransferRecord& record) {
  showContact(record);
  if (run_.recordsImported == 0 && !control_.confirmTransfer()) {
    run_.cancelFlag = 1;
    record[kCall] = kAbortSentinel;
    return;
  }

  int code = SelectLogFile(record[kCall]);
  int32_t number = database_.appendContact(code, record);
  database_.insertIndexRow(code, number, record);
  ++run_.recordsImported;
  control_.showCount(run_.recordsImported);
  addToAwardSummary(suite_, database_, record, code, number);
  record.clearContact();
  if (run_.recordsImported % kCheckpointEvery == 0) database_.checkpoint();
}

}  // namespace ridu2
