// `ridu2 export --data DIR [--out FILE]`: the log database as an ADIF 3 file,
// one record per contact in contact order of each log file. The fields this
// program's own ADIF import reads come first and carry the stored texts, so a
// file exported and imported again gives the same log records (CAT_NUM and
// FLAGS are the import's own names for the code and the flags); the standard
// fields that other programs read follow: BAND, SUBMODE, the award items of
// the flags as CQZ, ITUZ, GRIDSQUARE and DXCC, county and award numbers in
// this program's own fields, the rest of the flags as COMMENT. A text that is
// not in the form ADIF wants for its field is kept in one of this program's
// own fields instead. The field names are the reader's (readers/adif_fields.h).
// The log's texts (code page 437) are written as UTF-8, lengths in bytes; a
// control byte, which no ADIF field can hold, is written as a blank, with a
// message.
#include <array>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "readers/adif_fields.h"
#include "record/transfer_record.h"
#include "suite/bands.h"
#include "suite/code_page.h"
#include "suite/keys.h"
#include "suite/numbers.h"
#include "suite/text.h"
#include "tools/command_line.h"
#include "tools/command_output.h"
#include "tools/log_commands.h"
#include "tools/log_store_reader.h"

namespace ridu2 {

namespace {

constexpr const char* kAdifVersion = "3.1.4";
constexpr const char* kProgramId = "RIDU2";
constexpr size_t kModeWidth = 4;  // the stored mode field

// The contact's slots as the messages name them.
constexpr std::array<const char*, kContactSlots + 1> kSlotNames = {
    "",    "callsign", "date",         "time", "frequency", "report sent", "report received", "name",
    "QTH", "QSL sent", "QSL received", "mode", "power",     "code",        "flags"};

// ADIF 3 modes, each with its submodes. A name ADIF takes as a MODE only on
// import (C4FM, DSTAR, PSK31, JT65A...) is a submode of its family today and
// is written as one.
struct AdifModeFamily {
  std::string_view mode;
  std::string_view submodes;  // separated by ","
};
constexpr AdifModeFamily kModeFamilies[] = {
    {"AM", ""}, {"ARDOP", ""}, {"ATV", ""}, {"CHIP", "CHIP64,CHIP128"}, {"CLO", ""}, {"CONTESTI", ""}, {"CW", "PCW"},
    {"DIGITALVOICE", "C4FM,DMR,DSTAR,FREEDV,M17"},
    {"DOMINO", "DOM-M,DOM4,DOM5,DOM8,DOM11,DOM16,DOM22,DOM44,DOM88,DOMINOEX,DOMINOF"},
    {"DYNAMIC", "VARA HF,VARA SATELLITE,VARA FM 1200,VARA FM 9600"}, {"FAX", ""}, {"FM", ""},
    {"FSK", "SCAMP_FAST,SCAMP_SLOW,SCAMP_VSLOW"}, {"FSK441", ""}, {"FT8", ""},
    {"HELL", "FMHELL,FSKH105,FSKH245,FSKHELL,HELL80,HELLX5,HELLX9,HFSK,PSKHELL,SLOWHELL"},
    {"ISCAT", "ISCAT-A,ISCAT-B"}, {"JT4", "JT4A,JT4B,JT4C,JT4D,JT4E,JT4F,JT4G"}, {"JT44", ""},
    {"JT65", "JT65A,JT65B,JT65B2,JT65C,JT65C2"}, {"JT6M", ""},
    {"JT9", "JT9-1,JT9-2,JT9-5,JT9-10,JT9-30,JT9A,JT9B,JT9C,JT9D,JT9E,JT9E FAST,JT9F,JT9F FAST,JT9G,JT9G FAST,JT9H,"
            "JT9H FAST"},
    {"MFSK", "FSQCALL,FST4,FST4W,FT4,JS8,JTMS,MFSK4,MFSK8,MFSK11,MFSK16,MFSK22,MFSK31,MFSK32,MFSK64,MFSK64L,MFSK128,"
             "MFSK128L,Q65"},
    {"MSK144", ""}, {"MT63", ""}, {"MTONE", "SCAMP_OO,SCAMP_OO_SLW"},
    {"OLIVIA", "OLIVIA 4/125,OLIVIA 4/250,OLIVIA 8/250,OLIVIA 8/500,OLIVIA 16/500,OLIVIA 16/1000,OLIVIA 32/1000"},
    {"OPERA", "OPERA-BEACON,OPERA-QSO"}, {"PAC", "PAC2,PAC3,PAC4"}, {"PAX", "PAX2"}, {"PKT", ""},
    {"PSK", "8PSK125,8PSK125F,8PSK125FL,8PSK250,8PSK250F,8PSK250FL,8PSK500,8PSK500F,8PSK1000,8PSK1000F,8PSK1200F,"
            "FSK31,PSK10,PSK31,PSK63,PSK63F,PSK63RC4,PSK63RC5,PSK63RC10,PSK63RC20,PSK63RC32,PSK125,PSK125C12,PSK125R,"
            "PSK125RC10,PSK125RC12,PSK125RC16,PSK125RC4,PSK125RC5,PSK250,PSK250C6,PSK250R,PSK250RC2,PSK250RC3,"
            "PSK250RC5,PSK250RC6,PSK250RC7,PSK500,PSK500C2,PSK500C4,PSK500R,PSK500RC2,PSK500RC3,PSK500RC4,PSK800C2,"
            "PSK800RC2,PSK1000,PSK1000C2,PSK1000R,PSK1000RC2,PSKAM10,PSKAM31,PSKAM50,PSKFEC31,QPSK31,QPSK63,QPSK125,"
            "QPSK250,QPSK500,SIM31"},
    {"PSK2K", ""}, {"Q15", ""}, {"QRA64", "QRA64A,QRA64B,QRA64C,QRA64D,QRA64E"}, {"ROS", "ROS-EME,ROS-HF,ROS-MF"},
    {"RTTY", "ASCI"}, {"RTTYM", ""}, {"SSB", "LSB,USB"}, {"SSTV", ""}, {"T10", ""},
    {"THOR", "THOR-M,THOR4,THOR5,THOR8,THOR11,THOR16,THOR22,THOR25X4,THOR50X1,THOR50X2,THOR100"},
    {"THRB", "THRBX,THRBX1,THRBX2,THRBX4,THROB1,THROB2,THROB4"}, {"TOR", "AMTORFEC,GTOR,NAVTEX,SITORB"},
    {"V4", ""}, {"VOI", ""}, {"WINMOR", ""}, {"WSPR", ""},
};

// Calls `visit(name, mode)` for every mode (its own mode) and submode.
template <typename Visit>
void forEachModeName(Visit visit) {
  for (const AdifModeFamily& family : kModeFamilies) {
    visit(family.mode, family.mode);
    for (std::string_view rest = family.submodes; !rest.empty();) {
      const size_t comma = rest.find(',');
      visit(rest.substr(0, comma), family.mode);
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
  }
}

// An ADIF Number: digits with at most one decimal point, an optional minus sign.
bool isAdifNumber(std::string_view s) {
  if (!s.empty() && s[0] == '-') s.remove_prefix(1);
  const size_t point = s.find('.');
  if (point == std::string_view::npos) return allDigits(s);
  std::string_view whole = s.substr(0, point), part = s.substr(point + 1);
  return (whole.empty() || allDigits(whole)) && (part.empty() || allDigits(part)) && whole.size() + part.size() > 0;
}

// MM/DD/YY (one or two digits each) as YYYYMMDD: 50-99 are 19xx, 00-49 20xx.
std::optional<std::string> adifDate(const std::string& date) {
  if (DayNumber(date) == kNoDay) return std::nullopt;
  const std::string text = trim(date);
  const size_t first = text.find('/'), second = text.find('/', first + 1);
  const int month = static_cast<int>(leadingNumber(text.substr(0, first)));
  const int day = static_cast<int>(leadingNumber(text.substr(first + 1, second - first - 1)));
  const int year = static_cast<int>(leadingNumber(text.substr(second + 1)));
  return zeroPadded(year >= 50 ? 1900 + year : 2000 + year, 4) + zeroPadded(month, 2) + zeroPadded(day, 2);
}

// HH:MM (one or two digits each, a time of the day) as HHMM.
std::optional<std::string> adifTime(const std::string& time) {
  const size_t colon = time.find(':');
  if (colon == std::string::npos) return std::nullopt;
  const std::string hours = time.substr(0, colon), minutes = time.substr(colon + 1);
  if (!allDigits(hours) || !allDigits(minutes) || hours.size() > 2 || minutes.size() > 2) return std::nullopt;
  const int h = std::stoi(hours), m = std::stoi(minutes);
  if (h > 23 || m > 59) return std::nullopt;
  return zeroPadded(h, 2) + zeroPadded(m, 2);
}

struct ModeFields {
  std::string mode, submode;
};

// The ADIF mode (and submode) of a stored mode. Its own name when ADIF has
// it (in any case): a mode as it is, a submode under its mode. A text of the
// stored field's full width that begins longer names (one cut when stored):
// the one name, or their mode when they are all of one mode (OLIV, QPSK).
// nullopt for any other text: ADIF names no such mode.
std::optional<ModeFields> adifMode(const std::string& stored) {
  const std::string upper = toUpper(stored);
  std::optional<ModeFields> exact;
  forEachModeName([&](std::string_view name, std::string_view mode) {
    if (exact || name != upper) return;
    exact = name == mode ? ModeFields{stored, ""} : ModeFields{std::string(mode), stored};
  });
  if (exact || upper.size() != kModeWidth) return exact;
  std::string_view only, family;
  bool oneName = true, oneFamily = true;
  forEachModeName([&](std::string_view name, std::string_view mode) {
    if (!name.starts_with(upper)) return;
    if (!only.empty()) oneName = false;
    if (!family.empty() && family != mode) oneFamily = false;
    if (only.empty()) only = name, family = mode;
  });
  if (only.empty() || !oneFamily) return std::nullopt;
  if (!oneName || only == family) return ModeFields{std::string(family), ""};
  return ModeFields{std::string(family), std::string(only)};
}

bool isZone(std::string_view s, int last) {
  if (!allDigits(s) || s.size() > 2) return false;
  const int zone = std::stoi(std::string(s));
  return zone >= 1 && zone <= last;
}

// The award items of `flags` that have an ADIF field, and the rest of the text.
struct FlagItems {
  std::map<std::string_view, std::string> fields;  // ADIF field -> value
  std::string comment;
};

// The award items' fields, in the order they are written.
constexpr std::string_view kItemFields[] = {adif_field::kCqz,  adif_field::kItuz,   adif_field::kGridsquare,
                                            adif_field::kDxcc, adif_field::kCounty, adif_field::kAward};

// The ADIF field of an award item, or empty when the letter has none or the
// value is not in the field's form.
std::string_view itemField(char letter, std::string_view value) {
  bool inForm = false;
  std::string_view field;
  switch (std::toupper(static_cast<unsigned char>(letter))) {
    case 'Q': inForm = isZone(value, 40), field = adif_field::kCqz; break;
    case 'I': inForm = isZone(value, 90), field = adif_field::kItuz; break;
    case 'G': inForm = isGridSquare(value), field = adif_field::kGridsquare; break;
    case 'D': inForm = allDigits(value) && value.size() <= 4, field = adif_field::kDxcc; break;
    case 'U': inForm = allDigits(value), field = adif_field::kCounty; break;
    case 'T': inForm = !value.empty(), field = adif_field::kAward; break;
    default: break;
  }
  return inForm ? field : std::string_view();
}

// Items start with "/", or with "\" when the flags hold no "/" (as the
// country look-up reads them). A country item's value is the digits after its
// letter, any other's runs to a blank or the next separator. Of two items with
// one field the first is taken, of two country items the last (the one the
// award summary counts); what is not taken stays in the comment.
FlagItems splitFlags(const std::string& flags) {
  const char separator = flags.find('/') != std::string::npos ? '/' : '\\';
  struct Item {
    size_t begin, end;
    std::string_view field;
    std::string value;
  };
  std::vector<Item> items;
  for (size_t i = 0; i < flags.size();) {
    const bool letter = i + 1 < flags.size() && std::isalpha(static_cast<unsigned char>(flags[i + 1]));
    if (flags[i] != separator || !letter) {
      ++i;
      continue;
    }
    size_t end = i + 2;
    const bool country = std::toupper(static_cast<unsigned char>(flags[i + 1])) == 'D';
    while (end < flags.size() && (country ? isDigit(flags[end]) : flags[end] != ' ' && flags[end] != separator)) ++end;
    std::string value = flags.substr(i + 2, end - i - 2);
    if (const std::string_view field = itemField(flags[i + 1], value); !field.empty()) {
      items.push_back({i, end, field, std::move(value)});
      i = end;
    } else {
      ++i;
    }
  }
  std::map<std::string_view, size_t> chosen;  // field -> the item taken for it
  for (size_t k = 0; k < items.size(); ++k) {
    auto [at, added] = chosen.emplace(items[k].field, k);
    if (!added && at->first == adif_field::kDxcc) at->second = k;
  }
  FlagItems out;
  std::vector<bool> taken(items.size(), false);
  for (const auto& [field, k] : chosen) {
    taken[k] = true;
    out.fields[field] = field == adif_field::kDxcc ? std::to_string(std::stoi(items[k].value)) : items[k].value;
  }
  std::string rest;
  size_t from = 0;
  for (size_t k = 0; k < items.size(); ++k) {
    if (!taken[k]) continue;
    rest += flags.substr(from, items[k].begin - from) + " ";
    from = items[k].end;
  }
  rest += flags.substr(from);
  out.comment = collapseBlanks(rest);
  return out;
}

std::string timestampNow() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d %H%M%S", &utc);
  return text;
}

// A field of a stored (code page 437) text, written as UTF-8: its length
// counts the bytes written.
void addField(std::string& out, std::string_view name, std::string_view value) {
  if (value.empty()) return;
  std::string text;
  appendCp437AsUtf8(text, value);
  out += "<";
  out += name;
  out += ":" + std::to_string(text.size()) + ">";
  out += text;
  out += " ";
}

class AdifExport {
 public:
  explicit AdifExport(CommandOutput& out) : out_(out) {}

  void header() {
    std::string text = "ADIF export of the station log database by RIDU2\r\n";
    addField(text, "ADIF_VER", kAdifVersion);
    addField(text, "PROGRAMID", kProgramId);
    addField(text, "CREATED_TIMESTAMP", timestampNow());
    text += "<";
    text += adif_field::kEndOfHeader;
    out_.write(text + ">\r\n");
  }

  void contact(const std::string& fileName, const LogContact& contact) {
    fileName_ = &fileName;
    contact_ = &contact;
    record_.clear();
    const std::string call = stored(kCall), date = stored(kDate), time = stored(kTime);
    const std::string frequency = carried(contact.frequency(), kFrequency);
    const std::string mode = stored(kMode), power = stored(kPower), flags = stored(kFlags);
    const std::optional<std::string> adifDay = adifDate(date), adifClock = adifTime(time);
    const std::optional<ModeFields> modes = adifMode(mode);
    const bool numericFrequency = isAdifNumber(frequency) && leadingNumber(frequency) > 0;

    // What the import reads back, first: the stored texts, dates and times in ADIF form.
    addField(record_, adif_field::kCall, call);
    addField(record_, adif_field::kQsoDate, adifDay.value_or(""));
    addField(record_, adif_field::kTimeOn, adifClock.value_or(""));
    addField(record_, adif_field::kFreq, numericFrequency ? frequency : "");
    addField(record_, adif_field::kMode, modes ? modes->mode : "");
    addField(record_, adif_field::kRstSent, stored(kReportSent));
    addField(record_, adif_field::kRstRcvd, stored(kReportReceived));
    addField(record_, adif_field::kName, stored(kName));
    addField(record_, adif_field::kQth, stored(kQth));
    addField(record_, adif_field::kQslSent, qsl(contact.text(kQslSent)));
    addField(record_, adif_field::kQslRcvd, qsl(contact.text(kQslReceived)));
    addField(record_, adif_field::kTxPwr, isAdifNumber(power) ? power : "");
    addField(record_, adif_field::kCatNum, stored(kCode));
    addField(record_, adif_field::kFlags, flags);
    // Texts not in ADIF's form, kept as they are stored, early enough that the
    // import's limit of 25 fields a record never reaches them.
    keep(adif_field::kQsoDate, adif_field::kStoredQsoDate, date, adifDay.has_value());
    keep(adif_field::kTimeOn, adif_field::kStoredTimeOn, time, adifClock.has_value());
    keep(adif_field::kFreq, adif_field::kStoredFreq, frequency, numericFrequency);
    keep(adif_field::kMode, adif_field::kStoredMode, mode, modes.has_value());
    keep(adif_field::kTxPwr, adif_field::kStoredTxPwr, power, isAdifNumber(power));
    // A mode ADIF writes as a submode of another (USB as SSB) comes back as stored.
    if (modes && modes->mode != mode) addField(record_, adif_field::kStoredMode, mode);

    // For other programs.
    if (numericFrequency) {
      if (const AmateurBand* band = bandOfFrequency(leadingNumber(frequency)))
        addField(record_, adif_field::kBand, band->name);
    }
    if (modes) addField(record_, adif_field::kSubmode, modes->submode);
    FlagItems items = splitFlags(flags);
    for (std::string_view field : kItemFields) addField(record_, field, items.fields[field]);
    addField(record_, "COMMENT", items.comment);
    if (float number = contact.storedNumber(); number != 0)
      addField(record_, adif_field::kStoredNumber, singleText(number));

    record_ += "<";
    record_ += adif_field::kEndOfRecord;
    out_.write(record_ + ">\r\n");
    ++contacts_;
  }

  int64_t contacts() const { return contacts_; }

  // The notes of the end: texts kept in this program's own fields, texts beyond ASCII.
  void summary() const {
    for (const auto& [field, kept] : kept_)
      std::fprintf(stderr, "ridu2 export: %.*s kept in %.*s, not in the form ADIF wants (contacts: %lld)\n",
                   static_cast<int>(field.size()), field.data(), static_cast<int>(kept.copy.size()), kept.copy.data(),
                   static_cast<long long>(kept.contacts));
    if (highBytes_ > 0)
      std::fprintf(stderr,
                   "ridu2 export: texts holding characters beyond ASCII written as UTF-8, lengths in bytes "
                   "(texts: %lld)\n",
                   static_cast<long long>(highBytes_));
  }

 private:
  // The stored text of `slot` as an ADIF value (field k of a log record
  // holds slot k of the contact stored in it).
  std::string stored(Slot slot) { return carried(contact_->text(slot), slot); }

  // The stored text as an ADIF value: control bytes as blanks (with a
  // message), blanks at both ends removed (the import skips the blanks that
  // follow a tag, so a value never begins with one).
  std::string carried(std::string text, Slot slot) {
    std::string bad;
    bool high = false;
    for (char& c : text) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte < 32 || byte == 127) {
        bad += (bad.empty() ? "0x" : " 0x") + hexDigits(byte);
        c = ' ';
      }
      high = high || byte > 127;
    }
    if (high) ++highBytes_;
    if (!bad.empty())
      std::fprintf(stderr, "ridu2 export: %s contact %ld, %s: bytes ADIF cannot carry (%s), written as blanks\n",
                   fileName_->c_str(), static_cast<long>(contact_->number), kSlotNames[static_cast<size_t>(slot)],
                   bad.c_str());
    return trim(text);
  }

  static std::string qsl(const std::string& stored) {
    return !stored.empty() && (stored[0] == 'Y' || stored[0] == 'y') ? "Y" : "N";
  }

  // `text` in this program's field `copy` when it is not in the form of `field`.
  void keep(std::string_view field, std::string_view copy, const std::string& text, bool inAdifForm) {
    if (inAdifForm || text.empty()) return;
    addField(record_, copy, text);
    Kept& kept = kept_[field];
    kept.copy = copy;
    ++kept.contacts;
  }

  CommandOutput& out_;
  std::string record_;
  const std::string* fileName_ = nullptr;
  const LogContact* contact_ = nullptr;
  int64_t contacts_ = 0, highBytes_ = 0;
  struct Kept {
    std::string_view copy;
    int64_t contacts = 0;
  };
  std::map<std::string_view, Kept> kept_;  // by the standard field
};

}  // namespace

int exportCommand(const std::vector<std::string>& args) {
  ParsedArguments parsed = parseArguments(args, {"--data", "--out"});
  if (!parsed.positional.empty()) throw UsageError("unexpected argument " + parsed.positional[0]);
  LogStore store(dataDirectoryFrom(parsed));
  // Every log file is checked before anything is written.
  const std::vector<LogFileInfo> files = store.logFiles();
  const std::string file = parsed.has("--out") ? parsed.options["--out"] : std::string();
  CommandOutput out(file);
  AdifExport adif(out);
  adif.header();
  for (const LogFileInfo& log : files) {
    const std::string name = log.path.filename().string();
    store.forEachContact(log, [&](const LogContact& contact) { adif.contact(name, contact); });
  }
  out.commit();
  adif.summary();
  if (out.toFile()) std::printf("%lld contacts exported to %s\n", static_cast<long long>(adif.contacts()), file.c_str());
  return 0;
}

}  // namespace ridu2
