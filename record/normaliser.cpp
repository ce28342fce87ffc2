// The record normaliser (blanks out of `call`, the per-slot overrides, the
// three-digit code, QSL Yes/No), the report-form step and the band/frequency/mode
// conversions. Nothing here rejects a contact.
#include "record/normaliser.h"

#include <array>
#include <charconv>
#include <string_view>

#include "record/transfer_record.h"
#include "suite/numbers.h"
#include "suite/settings.h"
#include "suite/text.h"
#include "suite/text_settings.h"

namespace ridu2 {

namespace {

constexpr int kReplace = 1, kPutBefore = 2, kPutAfter = 3, kFillWhenEmpty = 4;  // override manners

int overrideManner(const Settings& settings) {
  double manner = roundHalfEven(leadingNumber(settings.text[setting::kOverrideManner]));
  return manner >= kReplace && manner <= kFillWhenEmpty ? static_cast<int>(manner) : kReplace;
}

void applyOverride(int manner, const std::string& text, std::string& slot) {
  switch (manner) {
    case kPutBefore: slot = text + " " + slot; break;
    case kPutAfter: slot = trimLeft(trimRight(slot) + " " + text); break;
    case kFillWhenEmpty:
      if (slot.empty()) slot = text;
      break;
    default: slot = text; break;
  }
}

// The code as its last three digits, zero-padded; "" for the value 0. Formed
// in place: every contact takes this.
void toThreeDigitCode(std::string& code) {
  if (code.empty()) return;  // the value 0, as most contacts have it
  // Values beyond 32 bits are held at the 32-bit bounds rather than overflowing.
  int32_t value = clampToInt32(roundHalfEven(leadingNumber(code)));
  char padded[16] = {'0', '0', '0'};
  const char* end = std::to_chars(padded + 3, padded + sizeof padded, value).ptr;
  const std::string_view last(end - 3, 3);
  if (last == "000")
    code.clear();
  else
    code.assign(last);
}

void toYesOrNo(std::string& slot) { slot = !slot.empty() && (slot[0] == 'Y' || slot[0] == 'y') ? "Yes" : "No"; }

}  // namespace

void normaliseRecord(const Settings& settings, TransferRecord& record) {
  std::erase(record.call(), ' ');

  int manner = 0;  // read from its setting once an override is set
  for (int slot = kDate; slot <= kFlags; ++slot) {
    const std::string& text = settings.text[static_cast<size_t>(setting::kFirstOverride + slot)];
    if (text.empty()) continue;
    if (manner == 0) manner = overrideManner(settings);
    applyOverride(manner, text, record[slot]);
  }

  toThreeDigitCode(record.code());
  toYesOrNo(record.qslSent());
  toYesOrNo(record.qslReceived());
}

void reportFormStep(TransferRecord& record) {
  if (record.mode().compare(0, 2, "SS") != 0) return;
  for (int slot : {kReportSent, kReportReceived}) {
    std::string& report = record[slot];
    if (report.compare(0, 3, "599") == 0) report = "5" + report.substr(2);
  }
}

float bandToFrequency(float bandMetres, const std::string& mode) {
  struct Band {
    float below;  // the row holds for bands below this many metres
    float ssb, other;
  };
  static constexpr std::array<Band, 9> kBands = {{
      {12, 28.5f, 28.0f},
      {15, 24.9f, 24.9f},
      {16, 21.3f, 21.0f},
      {20, 18.0f, 18.0f},
      {30, 14.2f, 14.0f},
      {40, 10.1f, 10.1f},
      {80, 7.2f, 7.0f},
      {160, 3.8f, 3.5f},
      {161, 1.9f, 1.8f},
  }};
  bool ssb = mode == "SSB";
  for (const Band& band : kBands)
    if (bandMetres < band.below) return ssb ? band.ssb : band.other;
  return 0;
}

std::string frequencyToMode(float mhz) {
  static constexpr std::array<float, 6> kBandEdges = {28.0f, 21.0f, 14.0f, 7.0f, 3.5f, 1.8f};
  for (float edge : kBandEdges) {
    if (mhz > edge) return "SSB";
    if (mhz == edge) return "CW";
  }
  return "";
}

}  // namespace ridu2
