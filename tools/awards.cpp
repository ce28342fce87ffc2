// `ridu2 awards --data DIR [--html FILE] [--needed] [--band B] [--mode M]
// [--since DATE]`: award standings counted from the stored contacts. Each
// contact's entity is the one the award summary gives it (the "/D" item of its
// flags, else the prefix table with its dates), its band the band of its
// frequency, its mode class CW, Phone or Digital from the stored mode, and it
// is confirmed when its QSL-received field is Y. Shown per entity: worked or
// confirmed on any band (as a whole and per mode class) and per band; totals
// per band and mode class; the DXCC Challenge count; with --needed what is
// worked and not confirmed. DXCC.INX is checked against the same contacts.
// The text fits 80 columns (bands that do not fit wrap into another table);
// --html writes the same as one self-contained page.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "record/award_summary.h"
#include "record/log_database.h"
#include "record/transfer_record.h"
#include "suite/bands.h"
#include "suite/code_page.h"
#include "suite/errors.h"
#include "suite/files.h"
#include "suite/keys.h"
#include "suite/numbers.h"
#include "suite/settings.h"
#include "suite/text.h"
#include "tools/command_line.h"
#include "tools/command_output.h"
#include "tools/log_commands.h"
#include "tools/log_store_reader.h"
#include "tools/setup.h"

namespace ridu2 {

namespace {

// Mode classes as DXCC counts them; a contact whose mode is not known counts
// for the entity and the band as a whole (kMixed) only.
constexpr size_t kCw = 0, kPhone = 1, kDigital = 2, kMixed = 3, kClasses = 4;
constexpr std::array<const char*, kClasses> kClassNames = {"CW", "Phone", "Digital", "Mixed"};
constexpr std::array<const char*, kClasses> kClassShortNames = {"CW", "Ph", "Dg", "All"};

// A mark: not worked, worked, confirmed; a better one replaces a lesser.
constexpr uint8_t kNotWorked = 0, kWorked = 1, kConfirmed = 2;
constexpr std::array<const char*, 3> kMarkNames = {"not worked", "worked", "confirmed"};

// The bands of the DXCC Challenge: 160 m to 6 m, the WARC bands included,
// 60 m not (nor the 8 m and 5 m allocations some countries have).
constexpr std::array<std::string_view, 10> kChallengeBands = {"160m", "80m", "40m", "30m", "20m",
                                                              "17m",  "15m", "12m", "10m", "6m"};

// The bands of the 22 award slots of DXCC.INX (slot 2b - 1 band b in CW, 2b
// every other mode), as the suite's AwardSlot numbers them.
constexpr std::array<const char*, 11> kSlotBands = {"160m", "80m", "40m", "30m", "20m", "17m",
                                                    "15m",  "12m", "10m", "6m",  "2m"};
constexpr int kHighestSummaryCountry = 1000;

bool isOneOf(std::string_view text, std::initializer_list<std::string_view> list) {
  return std::find(list.begin(), list.end(), text) != list.end();
}

// The mode class of a stored mode (4 characters at most, so DIGI is digital
// voice and FREE FreeDV): CW, the voice and image modes Phone, every other
// mode Digital; kMixed for an empty mode.
size_t modeClassOf(std::string_view stored) {
  const std::string mode = toUpper(trim(stored));
  if (mode.empty()) return kMixed;
  if (mode.starts_with("CW") || mode == "PCW") return kCw;
  if (isOneOf(mode, {"SSB", "USB", "LSB", "AM", "FM", "PH", "PHON", "DV", "DSTA", "DIGI", "C4FM", "FREE", "M17",
                     "SSTV", "FAX", "ATV"}))
    return kPhone;
  return kDigital;
}

// A column of the standings: a band (or every band) in a mode class (or all).
struct Column {
  size_t band;  // index into amateurBands(), or anyBand()
  size_t modeClass;
};

size_t bandCount() { return amateurBands().size(); }
size_t anyBand() { return bandCount(); }

std::string bandName(size_t band) { return band == anyBand() ? "All bands" : amateurBands()[band].name; }

// Worked and confirmed per band (and any band) and mode class of one entity.
struct EntityMarks {
  std::vector<uint8_t> marks = std::vector<uint8_t>((bandCount() + 1) * kClasses, kNotWorked);
  uint8_t& at(size_t band, size_t modeClass) { return marks[band * kClasses + modeClass]; }
  uint8_t at(size_t band, size_t modeClass) const { return marks[band * kClasses + modeClass]; }
  uint8_t at(const Column& column) const { return at(column.band, column.modeClass); }

  void add(std::optional<size_t> band, size_t modeClass, uint8_t mark) {
    for (size_t b : {band.value_or(anyBand()), anyBand()})
      for (size_t c : {modeClass, kMixed}) at(b, c) = std::max(at(b, c), mark);
  }
};

struct Filters {
  std::optional<size_t> band;
  std::optional<size_t> modeClass;
  std::optional<int16_t> sinceDay;
  std::string text;  // "band 20m, mode CW, since 2020-01-01"; empty without filters
};

struct Standings {
  std::map<int, EntityMarks> entities;
  std::vector<bool> bandWorked = std::vector<bool>(bandCount(), false);
  long contacts = 0;       // stored
  long counted = 0;        // passing the filters
  long withoutEntity = 0;  // of those, with no entity known
  long withoutBand = 0;    // of those, on no amateur band (counted for the entity alone)
};

// DXCC.INX against the contacts: the mark of each used slot, by (country, slot).
struct SummaryCheck {
  std::map<std::pair<int, int>, uint8_t> fromContacts, fromSummary;
  std::map<std::pair<int, int>, std::string> summaryCalls;
};

// What the page and the text both show.
struct Report {
  std::string directory;
  Standings standings;
  Filters filters;
  std::map<int, CountryEntity> entities;
  bool entitiesKnown = false;
  std::vector<Column> columns;  // the mode classes on any band, then each band shown
  SummaryCheck check;
  bool needed = false;
};

// --- counting ---

// The prefix table and its class start table, as the import reads them.
struct PrefixTable {
  std::vector<PrefixEntry> entries;
  Settings settings;
  PrefixTableView view() const { return {entries, settings.numeric}; }
};

PrefixTable readPrefixTable(const LogStore& store) {
  PrefixTable table;
  LoadSettings(store.required("SETTINGS.DAT"), table.settings);
  table.entries = readPrefixEntries(RandomFile(store.required("LOGP.INX"), 21, false));
  return table;
}

bool passes(const Filters& filters, std::optional<size_t> band, size_t modeClass, int16_t day) {
  if (filters.band && band != filters.band) return false;
  if (filters.modeClass && modeClass != *filters.modeClass) return false;
  if (filters.sinceDay && (day == kNoDay || day < *filters.sinceDay)) return false;
  return true;
}

void countContacts(const LogStore& store, Report& report) {
  const PrefixTable prefixes = readPrefixTable(store);
  const PrefixTableView view = prefixes.view();
  Standings& standings = report.standings;
  TransferRecord slotRecord;  // the fields AwardSlot reads
  for (const LogFileInfo& file : store.logFiles()) {
    store.forEachContact(file, [&](const LogContact& contact) {
      ++standings.contacts;
      const std::string call = contact.text(1), date = contact.text(2), frequency = contact.frequency();
      const std::string mode = contact.text(11);
      const int entity = countryOf(view, call, contact.text(14), date);
      const uint8_t mark = toUpper(contact.text(10)).starts_with("Y") ? kConfirmed : kWorked;

      slotRecord.frequency() = frequency;
      slotRecord.mode() = mode;
      const int slot = AwardSlot(slotRecord);
      if (slot > 0 && entity >= 1 && entity <= kHighestSummaryCountry) {
        uint8_t& expected = report.check.fromContacts[{entity, slot}];
        expected = std::max(expected, mark);
      }

      const AmateurBand* found = bandOfFrequency(leadingNumber(frequency));
      std::optional<size_t> band;
      if (found) band = static_cast<size_t>(found - amateurBands().data());
      const size_t modeClass = modeClassOf(mode);
      if (!passes(report.filters, band, modeClass, DayNumber(date))) return;
      ++standings.counted;
      if (entity <= 0) {
        ++standings.withoutEntity;
        return;
      }
      if (!band) ++standings.withoutBand;
      else standings.bandWorked[*band] = true;
      standings.entities[entity].add(band, modeClass, mark);
    });
  }
  store.forEachAwardEntry([&](const AwardEntry& entry) {
    report.check.fromSummary[{entry.country, entry.slot}] = entry.confirmed ? kConfirmed : kWorked;
    report.check.summaryCalls[{entry.country, entry.slot}] = entry.call;
  });
}

std::vector<Column> columnsOf(const Standings& standings, const Filters& filters) {
  std::vector<Column> columns;
  for (size_t c : {kMixed, kCw, kPhone, kDigital})
    if (!filters.modeClass || c == kMixed || c == *filters.modeClass) columns.push_back({anyBand(), c});
  for (size_t b = 0; b < bandCount(); ++b)
    if (standings.bandWorked[b] || (filters.band && *filters.band == b)) columns.push_back({b, kMixed});
  return columns;
}

struct Count {
  int worked = 0, confirmed = 0;
};

Count countOf(const Standings& standings, size_t band, size_t modeClass) {
  Count count;
  for (const auto& [number, marks] : standings.entities) {
    if (marks.at(band, modeClass) >= kWorked) ++count.worked;
    if (marks.at(band, modeClass) == kConfirmed) ++count.confirmed;
  }
  return count;
}

int challengeCount(const Standings& standings) {
  int pairs = 0;
  for (std::string_view name : kChallengeBands) {
    const size_t band = static_cast<size_t>(bandNamed(name) - amateurBands().data());
    pairs += countOf(standings, band, kMixed).confirmed;
  }
  return pairs;
}

// --- what the text and the page share ---

std::string rightAligned(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string plural(long n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string summaryLine(const Report& report) {
  const Count all = countOf(report.standings, anyBand(), kMixed);
  return plural(all.worked, "entity", "entities") + " worked, " + std::to_string(all.confirmed) +
         " confirmed; DXCC Challenge " + std::to_string(challengeCount(report.standings));
}

std::string countedLine(const Report& report) {
  const Standings& s = report.standings;
  std::string line = "Counted from " + plural(s.contacts, "stored contact", "stored contacts");
  if (!report.filters.text.empty()) line += ", " + std::to_string(s.counted) + " of them " + report.filters.text;
  return line;
}

// Notes on contacts that count for no entity or no band, and on the names.
std::vector<std::string> contactNotes(const Report& report) {
  std::vector<std::string> notes;
  const Standings& s = report.standings;
  if (s.withoutEntity > 0)
    notes.push_back(plural(s.withoutEntity, "contact has", "contacts have") +
                    " no entity (no /D item, no prefix in LOGP.INX): not counted.");
  if (s.withoutBand > 0)
    notes.push_back(plural(s.withoutBand, "contact is", "contacts are") +
                    " on no amateur band: counted for the entity alone.");
  if (!report.entitiesKnown) notes.push_back("Entities are shown by number alone: no country file.");
  return notes;
}

std::string entityText(const Report& report, int number) {
  auto found = report.entities.find(number);
  if (found == report.entities.end()) return "entity " + std::to_string(number);
  return found->second.prefix + " " + found->second.name;
}

std::string slotText(int slot) {
  return std::string(kSlotBands[static_cast<size_t>((slot - 1) / 2)]) + (slot % 2 == 1 ? " CW" : " other");
}

// The check of DXCC.INX: one line when it agrees with the contacts, else a
// line per slot that differs (the first 20).
std::vector<std::string> checkLines(const Report& report) {
  const SummaryCheck& check = report.check;
  std::map<std::pair<int, int>, std::pair<uint8_t, uint8_t>> slots;  // summary, contacts
  for (const auto& [key, mark] : check.fromSummary) slots[key].first = mark;
  for (const auto& [key, mark] : check.fromContacts) slots[key].second = mark;
  std::vector<std::string> lines;
  for (const auto& [key, marks] : slots) {
    if (marks.first == marks.second) continue;
    const auto entity = report.entities.find(key.first);
    std::string line = rightAligned(std::to_string(key.first), 5) + " " +
                       fitWidth(entity == report.entities.end() ? "" : entity->second.prefix, 5) + " " +
                       fitWidth(slotText(key.second), 10) + " DXCC.INX " + kMarkNames[marks.first];
    if (auto call = check.summaryCalls.find(key); call != check.summaryCalls.end()) line += " " + call->second;
    lines.push_back(line + ", contacts " + kMarkNames[marks.second]);
  }
  const size_t differing = lines.size();
  if (differing == 0)
    return {"DXCC.INX agrees with the contacts: " + plural(static_cast<long>(slots.size()), "award slot", "award slots") +
            " in use."};
  constexpr size_t kShown = 20;
  if (lines.size() > kShown) {
    lines.resize(kShown);
    lines.push_back("  and " + std::to_string(differing - kShown) + " more");
  }
  lines.insert(lines.begin(), "DXCC.INX disagrees with the contacts in " + std::to_string(differing) + " of " +
                                  plural(static_cast<long>(slots.size()), "award slot", "award slots") +
                                  " (11 bands, CW and other modes):");
  return lines;
}

// The entities worked and not confirmed in a column.
std::vector<int> neededIn(const Standings& standings, const Column& column) {
  std::vector<int> numbers;
  for (const auto& [number, marks] : standings.entities)
    if (marks.at(column) == kWorked) numbers.push_back(number);
  return numbers;
}

std::string columnName(const Column& column) {
  if (column.band == anyBand()) return column.modeClass == kMixed ? "All" : kClassNames[column.modeClass];
  return bandName(column.band);
}

// The columns of each table: the first begins with the mode classes; a table
// holds what fits `room` characters (the text) of columns `width` wide.
template <typename Width>
std::vector<std::vector<Column>> tablesOf(const std::vector<Column>& columns, size_t room, Width width) {
  std::vector<std::vector<Column>> tables(1);
  size_t used = 0;
  for (const Column& column : columns) {
    if (used + width(column) > room && !tables.back().empty()) {
      tables.emplace_back();
      used = 0;
    }
    tables.back().push_back(column);
    used += width(column);
  }
  return tables;
}

// --- the text ---

constexpr size_t kLineWidth = 80;
constexpr size_t kNumberWidth = 3, kPrefixWidth = 5, kContinentWidth = 2, kNameWidth = 15;
constexpr size_t kLeadWidth = kNumberWidth + 1 + kPrefixWidth + 1 + kContinentWidth + 1 + kNameWidth;

std::string textLabel(const Column& column) {
  return column.band == anyBand() ? kClassShortNames[column.modeClass] : bandName(column.band);
}

size_t textWidth(const Column& column) { return std::max<size_t>(4, textLabel(column).size() + 1); }

char markLetter(uint8_t mark) { return mark == kConfirmed ? 'C' : mark == kWorked ? 'W' : '.'; }

std::string textLead(const Report& report, int number) {
  const auto found = report.entities.find(number);
  const CountryEntity none;
  const CountryEntity& e = found == report.entities.end() ? none : found->second;
  return rightAligned(std::to_string(number), kNumberWidth) + " " + fitWidth(e.prefix, kPrefixWidth) + " " +
         fitWidth(e.continent, kContinentWidth) + " " + fitWidth(e.name, kNameWidth);
}

std::string textStandings(const Report& report, const std::vector<Column>& table) {
  std::string out = fitWidth("No  Pfx   Ct Entity", kLeadWidth);
  for (const Column& column : table) out += rightAligned(textLabel(column), textWidth(column));
  out = trimRight(out) + "\n";
  for (const auto& [number, marks] : report.standings.entities) {
    std::string line = textLead(report, number);
    for (const Column& column : table) line += rightAligned(std::string(1, markLetter(marks.at(column))), textWidth(column));
    out += trimRight(line) + "\n";
  }
  for (const bool confirmed : {false, true}) {
    std::string line = fitWidth(std::string(14, ' ') + (confirmed ? "confirmed" : "worked"), kLeadWidth);
    for (const Column& column : table) {
      const Count count = countOf(report.standings, column.band, column.modeClass);
      line += rightAligned(std::to_string(confirmed ? count.confirmed : count.worked), textWidth(column));
    }
    out += line + "\n";
  }
  return out;
}

// Rows of the totals: every band shown and all bands; columns worked and
// confirmed in each mode class.
std::vector<size_t> totalsBands(const Report& report) {
  std::vector<size_t> bands;
  for (const Column& column : report.columns)
    if (column.band != anyBand()) bands.push_back(column.band);
  bands.push_back(anyBand());
  return bands;
}

constexpr std::array<size_t, kClasses> kTotalsClasses = {kMixed, kCw, kPhone, kDigital};

std::string textTotals(const Report& report) {
  std::string out = "Entities" + std::string(11, ' ');
  for (size_t c : kTotalsClasses) out += rightAligned(kClassNames[c], 12);
  out += "\n" + std::string(19, ' ');
  for (size_t i = 0; i < kTotalsClasses.size(); ++i) out += rightAligned("wkd", 7) + rightAligned("cfm", 5);
  out += "\n";
  for (size_t band : totalsBands(report)) {
    std::string line = fitWidth(bandName(band), 19);
    for (size_t c : kTotalsClasses) {
      const Count count = countOf(report.standings, band, c);
      line += rightAligned(std::to_string(count.worked), 7) + rightAligned(std::to_string(count.confirmed), 5);
    }
    out += line + "\n";
  }
  return out;
}

// `items` after `head`, separated by "; ", wrapped at 80 columns.
std::string wrapped(const std::string& head, const std::vector<std::string>& items) {
  std::string out, line = head;
  for (size_t i = 0; i < items.size(); ++i) {
    const std::string item = items[i] + (i + 1 < items.size() ? ";" : "");
    if (line.size() + 1 + item.size() > kLineWidth && line.size() > 4) {
      out += line + "\n";
      line = "   ";
    }
    line += " " + item;
  }
  return out + line + "\n";
}

std::string textNeeded(const Report& report) {
  std::string out = "Needed: entities worked and not confirmed\n";
  bool any = false;
  for (const Column& column : report.columns) {
    std::vector<std::string> items;
    for (int number : neededIn(report.standings, column)) items.push_back(entityText(report, number));
    if (items.empty()) continue;
    any = true;
    out += wrapped(columnName(column) + " (" + std::to_string(items.size()) + "):", items);
  }
  return any ? out : out + "none\n";
}

std::string legendText() {
  return "C confirmed, W worked, . not; All, CW, Ph (phone), Dg (digital): on any band\n";
}

std::string textReport(const Report& report) {
  std::string out = "Award standings: " + summaryLine(report) + "\n" + countedLine(report) + "\n";
  if (report.needed) {
    out += "\n" + textNeeded(report);
  } else {
    out += legendText();
    for (const auto& table : tablesOf(report.columns, kLineWidth - kLeadWidth, textWidth))
      out += "\n" + textStandings(report, table);
    out += "\n" + textTotals(report);
  }
  out += "DXCC Challenge (confirmed entity-band pairs, 160m to 6m but 60m): " +
         std::to_string(challengeCount(report.standings)) + "\n";
  for (const std::string& note : contactNotes(report)) out += note + "\n";
  for (const std::string& line : checkLines(report)) out += line + "\n";
  return out;
}

// --- the page ---

// Text as HTML: the five special characters as references, printable ASCII
// as it is, every other byte as the character of the suite's code page 437.
std::string html(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 32 && byte <= 126) out.push_back(c);
        else out += cp437ToUtf8(byte);
      }
    }
  }
  return out;
}

// Confirmed and worked differ in lightness and letter, not in hue alone: a
// dark blue cell with a white bold C, a pale orange one with a dark W (a pair
// that stays apart for every kind of colour blindness, and in grey print).
constexpr const char* kStyle =
    "body{font-family:sans-serif;font-size:14px;margin:16px;color:#111}"
    "h1{font-size:20px;margin:0 0 6px}h2{font-size:16px;margin:18px 0 6px}p{margin:4px 0}"
    "table{border-collapse:separate;border-spacing:0;margin:10px 0}"
    "th,td{border-right:1px solid #999;border-bottom:1px solid #999;padding:2px 5px;text-align:center;"
    "white-space:nowrap}"
    "tr>:first-child{border-left:1px solid #999}thead th{border-top:1px solid #999}"
    "table.standings thead th{position:sticky;top:0;z-index:1;background:#e4e4ec}"
    "td.no{text-align:right}td.name{text-align:left;max-width:16em;overflow:hidden;text-overflow:ellipsis}"
    ".c{background:#1f4e99;color:#fff;font-weight:bold}"
    ".w{background:#fdd9a0;color:#222}"
    "td.n{color:#888}"
    "tfoot th,tfoot td,table.totals td{background:#f2f2f2}"
    "table.totals td{text-align:right}"
    ".legend span{display:inline-block;min-width:1.4em;border:1px solid #999;text-align:center;margin:0 4px}"
    "@media print{@page{size:A4 landscape;margin:10mm}body{margin:0;font-size:9pt}"
    "table.standings thead th{position:static}thead{display:table-header-group}tr{break-inside:avoid}"
    "*{-webkit-print-color-adjust:exact;print-color-adjust:exact}}";

std::string pageLabel(const Column& column) { return columnName(column); }

std::string cellTitle(const Report& report, const EntityMarks& marks, const Column& column) {
  std::string title = columnName(column) + ":";
  if (column.band == anyBand() && column.modeClass != kMixed)
    return title + " " + kMarkNames[marks.at(column)] + " on any band";
  bool first = true;
  for (size_t c : {kCw, kPhone, kDigital}) {
    const uint8_t mark = marks.at(column.band, c);
    if (mark == kNotWorked || (report.filters.modeClass && c != *report.filters.modeClass)) continue;
    title += std::string(first ? " " : ", ") + kClassNames[c] + " " + kMarkNames[mark];
    first = false;
  }
  return first ? title + " " + kMarkNames[marks.at(column)] : title;
}

std::string markCell(const Report& report, const EntityMarks& marks, const Column& column) {
  const uint8_t mark = marks.at(column);
  static constexpr std::array<const char*, 3> kClass = {"n", "w", "c"};
  static constexpr std::array<const char*, 3> kText = {"&middot;", "W", "C"};
  return std::string("<td class=\"") + kClass[mark] + "\" title=\"" + html(cellTitle(report, marks, column)) + "\">" +
         kText[mark] + "</td>";
}

std::string pageStandings(const Report& report, const std::vector<Column>& table) {
  std::string out =
      "<table class=\"standings\">\n<thead><tr><th>No</th><th>Prefix</th><th>Cont</th><th>Entity</th>";
  for (const Column& column : table) out += "<th>" + html(pageLabel(column)) + "</th>";
  out += "</tr></thead>\n<tbody>\n";
  for (const auto& [number, marks] : report.standings.entities) {
    const auto found = report.entities.find(number);
    const CountryEntity none;
    const CountryEntity& e = found == report.entities.end() ? none : found->second;
    out += "<tr><td class=\"no\">" + std::to_string(number) + "</td><td>" + html(e.prefix) + "</td><td>" +
           html(e.continent) + "</td><td class=\"name\" title=\"" + html(e.name) + "\">" + html(e.name) + "</td>";
    for (const Column& column : table) out += markCell(report, marks, column);
    out += "</tr>\n";
  }
  out += "</tbody>\n<tfoot>\n";
  for (const bool confirmed : {false, true}) {
    out += std::string("<tr><th colspan=\"4\">") + (confirmed ? "confirmed" : "worked") + "</th>";
    for (const Column& column : table) {
      const Count count = countOf(report.standings, column.band, column.modeClass);
      out += "<td>" + std::to_string(confirmed ? count.confirmed : count.worked) + "</td>";
    }
    out += "</tr>\n";
  }
  return out + "</tfoot>\n</table>\n";
}

std::string pageTotals(const Report& report) {
  std::string out = "<table class=\"totals\">\n<thead><tr><th rowspan=\"2\">Entities</th>";
  for (size_t c : kTotalsClasses) out += std::string("<th colspan=\"2\">") + kClassNames[c] + "</th>";
  out += "</tr><tr>";
  for (size_t i = 0; i < kTotalsClasses.size(); ++i) out += "<th>wkd</th><th>cfm</th>";
  out += "</tr></thead>\n<tbody>\n";
  for (size_t band : totalsBands(report)) {
    out += "<tr><th>" + html(bandName(band)) + "</th>";
    for (size_t c : kTotalsClasses) {
      const Count count = countOf(report.standings, band, c);
      out += "<td>" + std::to_string(count.worked) + "</td><td>" + std::to_string(count.confirmed) + "</td>";
    }
    out += "</tr>\n";
  }
  return out + "</tbody>\n</table>\n";
}

std::string pageNeeded(const Report& report) {
  std::string out = "<h2>Needed: entities worked and not confirmed</h2>\n<ul class=\"needed\">\n";
  bool any = false;
  for (const Column& column : report.columns) {
    std::vector<int> numbers = neededIn(report.standings, column);
    if (numbers.empty()) continue;
    any = true;
    out += "<li><b>" + html(columnName(column)) + " (" + std::to_string(numbers.size()) + "):</b> ";
    for (size_t i = 0; i < numbers.size(); ++i)
      out += (i ? "; " : "") + html(entityText(report, numbers[i]));
    out += "</li>\n";
  }
  return out + (any ? "" : "<li>none</li>\n") + "</ul>\n";
}

std::string pageReport(const Report& report) {
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width\">\n<title>Award standings</title>\n<style>";
  out += kStyle;
  out += "</style>\n</head>\n<body>\n<h1>Award standings</h1>\n<p class=\"summary\">" + html(report.directory) +
         ": " + html(summaryLine(report)) + "</p>\n<p>" + html(countedLine(report)) + "</p>\n";
  out += "<p class=\"legend\"><span class=\"c\">C</span>confirmed (QSL received) <span class=\"w\">W</span>worked, "
         "not confirmed <span class=\"n\">&middot;</span>not worked. All, CW, Phone and Digital: on any band; a "
         "band's cell counts every mode (its title names them).</p>\n";
  for (const auto& table : tablesOf(report.columns, kLineWidth - kLeadWidth, textWidth))
    out += pageStandings(report, table);
  out += "<h2>Totals</h2>\n" + pageTotals(report);
  out += "<p class=\"challenge\">DXCC Challenge (confirmed entity-band pairs, 160m to 6m but 60m): " +
         std::to_string(challengeCount(report.standings)) + "</p>\n";
  if (report.needed) out += pageNeeded(report);
  out += "<div class=\"notes\">\n";
  for (const std::string& note : contactNotes(report)) out += "<p>" + html(note) + "</p>\n";
  for (const std::string& line : checkLines(report)) out += "<p>" + html(trim(line)) + "</p>\n";
  return out + "</div>\n</body>\n</html>\n";
}

// --- the command line ---

std::optional<size_t> bandOption(const std::string& text) {
  const AmateurBand* band = bandNamed(text);
  if (!band) band = bandNamed(text + "m");  // "20" for 20m
  if (!band) throw UsageError("unknown band " + text + " (bands are named as 160m, 20m, 2m, 70cm)");
  return static_cast<size_t>(band - amateurBands().data());
}

std::optional<size_t> modeOption(const std::string& text) {
  const std::string mode = toUpper(text);
  if (mode == "CW") return kCw;
  if (isOneOf(mode, {"PHONE", "PH", "SSB"})) return kPhone;
  if (isOneOf(mode, {"DIGITAL", "DIGI", "DG", "DATA"})) return kDigital;
  throw UsageError("unknown mode class " + text + " (CW, phone or digital)");
}

// YYYY-MM-DD or YYYYMMDD as a day number; the stored dates cover 1950 to 2049.
int16_t sinceOption(const std::string& text) {
  std::string digits;
  for (char c : text)
    if (c != '-') digits.push_back(c);
  const bool shaped = digits.size() == 8 && std::all_of(digits.begin(), digits.end(), isDigit) &&
                      (text.size() == 8 || (text.size() == 10 && text[4] == '-' && text[7] == '-'));
  const int year = shaped ? std::stoi(digits.substr(0, 4)) : 0;
  const std::string date = shaped ? digits.substr(4, 2) + "/" + digits.substr(6, 2) + "/" + digits.substr(2, 2) : "";
  if (!shaped || DayNumber(date) == kNoDay) throw UsageError("--since takes a date as YYYY-MM-DD, not " + text);
  if (year < 1950) return static_cast<int16_t>(kNoDay + 1);
  if (year > 2049) return INT16_MAX;
  return DayNumber(date);
}

Filters filtersFrom(const ParsedArguments& parsed) {
  Filters filters;
  std::vector<std::string> parts;
  if (parsed.has("--band")) {
    filters.band = bandOption(parsed.options.at("--band"));
    parts.push_back(std::string("band ") + amateurBands()[*filters.band].name);
  }
  if (parsed.has("--mode")) {
    filters.modeClass = modeOption(parsed.options.at("--mode"));
    parts.push_back(std::string("mode ") + kClassNames[*filters.modeClass]);
  }
  if (parsed.has("--since")) {
    filters.sinceDay = sinceOption(parsed.options.at("--since"));
    parts.push_back("since " + parsed.options.at("--since"));
  }
  for (size_t i = 0; i < parts.size(); ++i) filters.text += (i ? ", " : "") + parts[i];
  return filters;
}

}  // namespace

int awardsCommand(const std::vector<std::string>& args) {
  ParsedArguments parsed = parseArguments(args, {"--data", "--html", "--band", "--mode", "--since"}, {"--needed"});
  if (!parsed.positional.empty()) throw UsageError("unexpected argument " + parsed.positional[0]);
  Report report;
  report.filters = filtersFrom(parsed);
  report.needed = parsed.has("--needed");
  LogStore store(dataDirectoryFrom(parsed));
  report.directory = store.directory().string();
  try {
    report.entities = readCountryEntities(countryFilePath());
    report.entitiesKnown = true;
  } catch (const RunTimeError& error) {
    std::fprintf(stderr, "ridu2 awards: entity names not shown: %s\n", error.what());
  }
  countContacts(store, report);
  report.columns = columnsOf(report.standings, report.filters);
  if (!parsed.has("--html")) {
    CommandOutput out;
    out.write(textReport(report));
    out.commit();
    return 0;
  }
  const std::string file = parsed.options["--html"];
  CommandOutput out(file);
  out.write(pageReport(report));
  out.commit();
  std::printf("award standings of %s written to %s\n",
              plural(countOf(report.standings, anyBand(), kMixed).worked, "entity", "entities").c_str(), file.c_str());
  return 0;
}

}  // namespace ridu2
