// `ridu2 awards --data DIR [--html FILE]`: the award summary DXCC.INX as a
// table: one row per country worked (number and name from the country file),
// one column per award slot (11 bands by CW and phone), W for worked and C for
// confirmed, an "All" column for the country as a whole, and the totals of
// countries worked and confirmed per column. --html writes the same table as a
// self-contained page, every text in it escaped.
#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "suite/errors.h"
#include "suite/screen.h"
#include "suite/text.h"
#include "tools/command_line.h"
#include "tools/command_output.h"
#include "tools/log_commands.h"
#include "tools/log_store_reader.h"
#include "tools/setup.h"

namespace ridu2 {

namespace {

// The bands of slots 1-22: slot 2b - 1 is band b in CW, slot 2b in phone.
constexpr std::array<const char*, 11> kBands = {"160", "80", "40", "30", "20", "17", "15", "12", "10", "6", "2"};
constexpr int kAll = 0;  // the column of the country as a whole

constexpr size_t kNameWidth = 20;
constexpr size_t kCellWidth = 4;

bool isCw(int slot) { return slot % 2 == 1; }

struct Cell {
  char mark = ' ';  // ' ' not worked, 'W' worked, 'C' confirmed
  std::string call;
};

struct CountryRow {
  int country = 0;
  std::string name;
  std::array<Cell, kAwardSlots + 1> cells;  // 1..22 the slots, 0 the country as a whole
};

struct Totals {
  std::array<int, kAwardSlots + 1> worked{}, confirmed{};
};

struct AwardTable {
  std::vector<CountryRow> rows;
  Totals totals;
};

AwardTable readAwardTable(const LogStore& store, const std::map<int, std::string>& names) {
  AwardTable table;
  store.forEachAwardEntry([&](const AwardEntry& entry) {
    if (table.rows.empty() || table.rows.back().country != entry.country) {
      CountryRow row;
      row.country = entry.country;
      if (auto name = names.find(entry.country); name != names.end()) row.name = name->second;
      table.rows.push_back(std::move(row));
    }
    CountryRow& row = table.rows.back();
    row.cells[static_cast<size_t>(entry.slot)] = {entry.confirmed ? 'C' : 'W', entry.call};
    Cell& all = row.cells[kAll];
    if (all.mark != 'C') all.mark = entry.confirmed ? 'C' : 'W';
  });
  for (const CountryRow& row : table.rows) {
    for (size_t s = 0; s < row.cells.size(); ++s) {
      if (row.cells[s].mark != ' ') ++table.totals.worked[s];
      if (row.cells[s].mark == 'C') ++table.totals.confirmed[s];
    }
  }
  return table;
}

std::string rightAligned(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string summaryLine(const Totals& totals) {
  return std::to_string(totals.worked[kAll]) + " countries worked, " + std::to_string(totals.confirmed[kAll]) +
         " confirmed";
}

// --- the text table ---

std::string textTable(const AwardTable& table) {
  const std::string lead(5 + 2 + kNameWidth, ' ');
  std::string out = "Award summary: " + summaryLine(table.totals) + " (W worked, C confirmed)\n\n";
  out += lead;
  for (const char* band : kBands) out += rightAligned(std::string(band) + "m", 2 * kCellWidth);
  out += "\n" + fitWidth("   No  Country", lead.size());
  for (int slot = 1; slot <= kAwardSlots; ++slot) out += rightAligned(isCw(slot) ? "CW" : "OTH", kCellWidth);
  out += rightAligned("All", kCellWidth + 2) + "\n";
  for (const CountryRow& row : table.rows) {
    out += rightAligned(std::to_string(row.country), 5) + "  " + fitWidth(row.name, kNameWidth);
    for (int slot = 1; slot <= kAwardSlots; ++slot) {
      const char mark = row.cells[static_cast<size_t>(slot)].mark;
      out += rightAligned(std::string(1, mark == ' ' ? '.' : mark), kCellWidth);
    }
    out += rightAligned(std::string(1, row.cells[kAll].mark), kCellWidth + 2) + "\n";
  }
  const std::pair<const char*, const std::array<int, kAwardSlots + 1>*> totals[] = {
      {"worked", &table.totals.worked}, {"confirmed", &table.totals.confirmed}};
  for (const auto& [label, counts] : totals) {
    out += fitWidth(std::string(7, ' ') + label, lead.size());
    for (int slot = 1; slot <= kAwardSlots; ++slot)
      out += rightAligned(std::to_string((*counts)[static_cast<size_t>(slot)]), kCellWidth);
    out += rightAligned(std::to_string((*counts)[kAll]), kCellWidth + 2) + "\n";
  }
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

constexpr const char* kStyle =
    "body{font-family:sans-serif;margin:1.5em;color:#222}"
    "table{border-collapse:collapse}"
    "th,td{border:1px solid #bbb;padding:2px 6px;text-align:center}"
    "thead th{background:#dde}"
    "td.no{text-align:right}td.name{text-align:left}"
    "td.w{background:#fff0b3}td.c{background:#b8e6b8;font-weight:bold}"
    "tfoot th,tfoot td{background:#eee}";

std::string cellHtml(const Cell& cell) {
  if (cell.mark == ' ') return "<td></td>";
  const bool confirmed = cell.mark == 'C';
  std::string title = cell.call.empty() ? std::string() : " title=\"" + html(cell.call) + (confirmed ? ", confirmed" : ", worked") + "\"";
  return std::string("<td class=\"") + (confirmed ? "c" : "w") + "\"" + title + ">" + cell.mark + "</td>";
}

std::string pageHtml(const AwardTable& table, const std::string& directory) {
  std::string out =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Award summary</title>\n<style>";
  out += kStyle;
  out += "</style>\n</head>\n<body>\n<h1>Award summary</h1>\n<p>" + html(directory) + ": " +
         html(summaryLine(table.totals)) + ". W: worked, C: confirmed.</p>\n<table>\n<thead>\n<tr>"
         "<th rowspan=\"2\">No</th><th rowspan=\"2\">Country</th>";
  for (const char* band : kBands) out += std::string("<th colspan=\"2\">") + band + " m</th>";
  out += "<th rowspan=\"2\">All</th></tr>\n<tr>";
  for (int slot = 1; slot <= kAwardSlots; ++slot) out += isCw(slot) ? "<th>CW</th>" : "<th>Other</th>";
  out += "</tr>\n</thead>\n<tbody>\n";
  for (const CountryRow& row : table.rows) {
    out += "<tr><td class=\"no\">" + std::to_string(row.country) + "</td><td class=\"name\">" + html(row.name) + "</td>";
    for (int slot = 1; slot <= kAwardSlots; ++slot) out += cellHtml(row.cells[static_cast<size_t>(slot)]);
    out += cellHtml({row.cells[kAll].mark, ""}) + "</tr>\n";
  }
  out += "</tbody>\n<tfoot>\n";
  const std::pair<const char*, const std::array<int, kAwardSlots + 1>*> totals[] = {
      {"Worked", &table.totals.worked}, {"Confirmed", &table.totals.confirmed}};
  for (const auto& [label, counts] : totals) {
    out += std::string("<tr><th colspan=\"2\">") + label + "</th>";
    for (int slot = 1; slot <= kAwardSlots; ++slot)
      out += "<td>" + std::to_string((*counts)[static_cast<size_t>(slot)]) + "</td>";
    out += "<td>" + std::to_string((*counts)[kAll]) + "</td></tr>\n";
  }
  return out + "</tfoot>\n</table>\n</body>\n</html>\n";
}

}  // namespace

int awardsCommand(const std::vector<std::string>& args) {
  ParsedArguments parsed = parseArguments(args, {"--data", "--html"});
  if (!parsed.positional.empty()) throw UsageError("unexpected argument " + parsed.positional[0]);
  LogStore store(dataDirectoryFrom(parsed));
  std::map<int, std::string> names;
  try {
    for (auto& [number, entity] : readCountryEntities(countryFilePath())) names[number] = entity.name;
  } catch (const RunTimeError& error) {
    std::fprintf(stderr, "ridu2 awards: country names not shown: %s\n", error.what());
  }
  const AwardTable table = readAwardTable(store, names);
  if (!parsed.has("--html")) {
    CommandOutput out;
    out.write(textTable(table));
    out.commit();
    return 0;
  }
  const std::string file = parsed.options["--html"];
  CommandOutput out(file);
  out.write(pageHtml(table, store.directory().string()));
  out.commit();
  std::printf("award summary of %d countries written to %s\n", table.totals.worked[kAll], file.c_str());
  return 0;
}

}  // namespace ridu2
