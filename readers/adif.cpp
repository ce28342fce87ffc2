// The ADIF reader (source kind 1): tagged fields <NAME:LENGTH[:TYPE]>value,
// each contact closed by <EOR>, a header closed by <EOH>. Tags are read in any
// case, values by their length in bytes and from their own line only; the
// fields listed below go into the transfer record, all others are ignored.
// Fields before <EOH> and after the last <EOR> belong to no contact.
#include <array>
#include <string>
#include <string_view>

#include "readers/date_forms.h"
#include "readers/import_context.h"
#include "readers/record_loop.h"
#include "readers/text_lines.h"
#include "record/normaliser.h"
#include "record/transfer_record.h"
#include "suite/numbers.h"
#include "suite/suite.h"
#include "suite/text.h"

namespace ridu2 {

namespace {

enum class Convert { none, date, time, firstWord };

struct Mapping {
  std::string_view field;
  int slot;
  Convert convert;
};

constexpr Mapping kMappings[] = {
    {"CALL", kCall, Convert::none},
    {"QSO_DATE", kDate, Convert::date},       // YYYYMMDD -> MM/DD/YY
    {"TIME_ON", kTime, Convert::time},        // HHMM or HHMMSS -> HH:MM
    {"FREQ", kFrequency, Convert::none},      // megahertz
    {"RST_SENT", kReportSent, Convert::none},
    {"RST_RCVD", kReportReceived, Convert::none},
    {"NAME", kName, Convert::firstWord},      // the first name only
    {"QTH", kQth, Convert::none},
    {"QSL_SENT", kQslSent, Convert::none},
    {"QSL_RCVD", kQslReceived, Convert::none},
    {"MODE", kMode, Convert::none},
    {"TX_PWR", kPower, Convert::none},
    {"CAT_NUM", kCode, Convert::none},
    {"FLAGS", kFlags, Convert::none},
    // This program's export keeps here, as stored, what ADIF's own fields
    // cannot carry; written after them, they win.
    {"APP_RIDU2_QSO_DATE", kDate, Convert::none},
    {"APP_RIDU2_TIME_ON", kTime, Convert::none},
    {"APP_RIDU2_FREQ", kFrequency, Convert::none},
    {"APP_RIDU2_MODE", kMode, Convert::none},
    {"APP_RIDU2_TX_PWR", kPower, Convert::none},
};

constexpr size_t kMaxFields = 25;

struct AdifField {
  std::string name;  // upper case
  std::string value;
};

class AdifReader {
 public:
  explicit AdifReader(ImportContext& context) : context_(context), loop_(context) {}

  void run() {
    TextLines lines(context_.sourceFile);
    loop_.start();
    std::string line;
    while (!stopped_ && lines.next(line)) scanLine(line);
    // Fields after the last end of record belong to no contact.
    loop_.finish({5});
  }

 private:
  // Lines are not stripped of blanks first: blanks before a tag are skipped
  // anyway, and a value's trailing blanks are removed.
  void scanLine(std::string_view line) {
    size_t pos = 0;
    while (!stopped_ && pos < line.size()) {
      size_t open = line.find('<', pos);
      if (open == std::string_view::npos) return;
      pos = open + 1;
      size_t close = line.find('>', pos);
      // Without a ">" no tag follows on this line, so nothing more is added.
      if (close == std::string_view::npos) return;
      tag_.assign(line.substr(pos, close - pos));
      for (char& c : tag_)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      pos = close + 1;
      while (pos < line.size() && line[pos] == ' ') ++pos;

      if (tag_ == "EOR") {
        endOfContact();
        continue;
      }
      if (tag_ == "EOH") {
        // The header's fields belong to no contact. What follows on the same
        // line is read on: a file written as one line holds its contacts there.
        count_ = 0;
        continue;
      }
      size_t colon = tag_.find(':');
      if (colon == std::string::npos) continue;  // no length, no value
      size_t length = valueLength(std::string_view(tag_).substr(colon + 1), line.size() - pos);
      std::string_view value = line.substr(pos, length);
      pos += length;
      while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
      if (colon > 0 && !value.empty()) addField(std::string_view(tag_).substr(0, colon), value);
    }
  }

  // The number at the start of the text after the first colon (a type letter
  // after a second colon is ignored); a negative length counts as none. The
  // value never runs past its own line.
  static size_t valueLength(std::string_view text, size_t rest) {
    double length = roundHalfEven(leadingNumber(text));
    if (!(length > 0)) return 0;
    return length >= static_cast<double>(rest) ? rest : static_cast<size_t>(length);
  }

  void addField(std::string_view name, std::string_view value) {
    AdifField& field = fields_[count_ < kMaxFields ? count_++ : kMaxFields - 1];
    field.name.assign(name);
    field.value.assign(value);
  }

  void endOfContact() {
    TransferRecord& record = context_.record;
    record.clearContact();
    for (size_t i = 0; i < count_; ++i) mapField(fields_[i], record);
    normaliseRecord(context_.suite.settings, record);
    count_ = 0;
    if (!loop_.handle()) stopped_ = true;
  }

  static void mapField(const AdifField& field, TransferRecord& record) {
    for (const Mapping& m : kMappings) {
      if (field.name != m.field) continue;
      const std::string& v = field.value;
      switch (m.convert) {
        case Convert::none: record[m.slot] = v; break;
        case Convert::date: record[m.slot] = dateFromDigitsYyyymmdd(v); break;
        case Convert::time: record[m.slot] = timeFromHhmm(v); break;
        case Convert::firstWord: record[m.slot] = v.substr(0, v.find(' ')); break;
      }
      return;
    }
  }

  ImportContext& context_;
  RecordLoop loop_;
  std::array<AdifField, kMaxFields> fields_;
  size_t count_ = 0;
  std::string tag_;
  bool stopped_ = false;
};

}  // namespace

void readAdif(ImportContext& context) { AdifReader(context).run(); }

}  // namespace ridu2
