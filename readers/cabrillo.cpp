// The Cabrillo reader (source kind 53): contest logs of Cabrillo versions 2
// and 3, as contest programs write them for the contest sponsors. Each
// "QSO:" line is one contact, its items separated by blanks; every other line
// (the header tags, "X-QSO:" lines of contacts the operator struck out,
// "END-OF-LOG:") is skipped. The CONTEST: tag is shown while reading, its
// text (UTF-8 or Latin-1, as programs write it) in the screen's code page 437.
#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "readers/contact_lines.h"
#include "readers/date_forms.h"
#include "readers/import_context.h"
#include "readers/timestamp.h"
#include "record/transfer_record.h"
#include "suite/code_page.h"
#include "suite/numbers.h"
#include "suite/screen.h"
#include "suite/suite.h"
#include "suite/text.h"

namespace ridu2 {

namespace {

// A contact line, item by item (counted from 1 after the "QSO:" tag):
//
//   QSO: 14256 PH 2000-10-26 0711 AA1ZZZ  59 05   P29AS  59 28   0
//        |     |  |          |    |sent exchange |rcvd exchange  |transmitter
//        freq  mode date     time own call       call worked       (optional)
//
// The exchanges differ per contest; the sent one begins with the station's own
// call and the received one with the call worked, both with as many items.
enum class Item { frequency, mode, date, time };
struct ItemField {
  std::string_view name;
  size_t item;  // from 1
  int slot;
  Item convert;
};
constexpr ItemField kItems[] = {
    {"frequency", 1, kFrequency, Item::frequency},  // kHz, or a band name from 50 MHz up
    {"mode", 2, kMode, Item::mode},                 // CW PH FM RY DG
    {"date", 3, kDate, Item::date},                 // YYYY-MM-DD
    {"time", 4, kTime, Item::time},                 // HHMM
};
constexpr size_t kFirstExchangeItem = 5;

constexpr std::string_view kContactTag = "QSO:";
constexpr std::string_view kContestTag = "CONTEST:";
constexpr int kContestRow = 5, kContestColumn = 29;
constexpr size_t kContestWidth = 32;
// A line is kept to this many characters and the rest dropped: a contact line
// of the longest exchanges is a tenth of it, and a file without line ends
// takes no more memory than this.
constexpr size_t kLongestLine = 1024;

// Bands from 50 MHz up by their Cabrillo names, at the frequencies where
// most of their narrow-band activity is. Light has no frequency the 8
// characters of the field can hold.
struct BandName {
  std::string_view name;
  std::string_view mhz;
};
constexpr BandName kBandNames[] = {
    {"50", "50"},       {"70", "70"},       {"144", "144"},     {"222", "222"},       {"432", "432"},
    {"902", "902"},     {"1.2G", "1296"},   {"2.3G", "2304"},   {"3.4G", "3456"},     {"5.7G", "5760"},
    {"10G", "10368"},   {"24G", "24192"},   {"47G", "47088"},   {"75G", "76032"},     {"122G", "122250"},
    {"134G", "134928"}, {"241G", "241920"}, {"LIGHT", ""},
};

// Cabrillo's modes as the suite writes them; any other is kept as written.
struct ModeName {
  std::string_view cabrillo, suite;
};
constexpr ModeName kModeNames[] = {
    {"CW", "CW"}, {"PH", "SSB"}, {"FM", "FM"}, {"RY", "RTTY"}, {"DG", "DATA"},
};

std::string frequencyOf(std::string_view item) {
  for (const BandName& band : kBandNames)
    if (item.size() == band.name.size() && equalsNoCase(item, band.name)) return std::string(band.mhz);
  const double value = leadingNumber(item);
  if (!(value > 0)) return {};
  if (item.back() == 'G' || item.back() == 'g') return doubleText(value * 1000);  // another band in GHz
  // Any other number is kHz, the low bands (136, 472) too.
  const double hertz = roundHalfEven(value * 1000);
  if (hertz <= 2147483647.0) return frequencyText(static_cast<int32_t>(hertz));
  return doubleText(roundHalfEven(value) / 1000);
}

std::string_view modeOf(std::string_view item) {
  for (const ModeName& mode : kModeNames)
    if (equalsNoCase(item, mode.cabrillo)) return mode.suite;
  return item;
}

// The item converted into `out`, reusing its buffer.
void convertInto(std::string& out, Item convert, std::string_view v) {
  out.clear();
  switch (convert) {
    case Item::frequency: out = frequencyOf(v); return;
    case Item::mode: out.assign(modeOf(v)); return;
    case Item::date:  // YYYY-MM-DD to MM/DD/YY
      out.append(midView(v, 6, 2)).append(1, '/').append(midView(v, 9, 2)).append(1, '/').append(midView(v, 3, 2));
      return;
    case Item::time: appendTimeFromHhmm(out, v); return;
  }
}

// The items of `text`, separated by blanks and tabs, as views into it; the
// vector keeps its buffer from line to line.
void itemsOf(std::string_view text, std::vector<std::string_view>& items) {
  items.clear();
  size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    size_t end = pos;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
    if (end > pos) items.push_back(text.substr(pos, end - pos));
    pos = end;
  }
}

// A call has letters and digits and ends in a letter (in its longest part
// between "/"): W200YARC, UA1ZZ/3, 4S7TWG; reports, serials, zones, names and
// four-character locators do not.
bool looksLikeCall(std::string_view item) {
  std::string_view longest;
  for (size_t from = 0; from <= item.size();) {
    size_t to = item.find('/', from);
    if (to == std::string_view::npos) to = item.size();
    if (to - from > longest.size()) longest = item.substr(from, to - from);
    from = to + 1;
  }
  bool letter = false, digit = false;
  for (char c : longest) {
    if (isUpperLetter(asciiUpper(c))) letter = true;
    else if (isDigit(c)) digit = true;
    else return false;
  }
  return letter && digit && isUpperLetter(asciiUpper(longest.back()));
}

bool isTransmitter(std::string_view item) { return item.size() == 1 && isDigit(item[0]); }

struct Exchanges {
  size_t worked;  // index of the call worked among the exchange items
  size_t end;     // one past the received exchange
};

// Where the received exchange begins. Sent and received exchanges have as
// many items, the last item may be the transmitter number; a log that left
// an item out has one exchange an item short. The split points are tried in
// that order, and the first whose item looks like a call is taken (else the
// first that leaves the own call its own exchange). Nothing when the line
// holds no item after the own call.
std::optional<Exchanges> splitExchanges(std::span<const std::string_view> items) {
  const size_t n = items.size();
  Exchanges tries[3];  // at most three split points
  size_t count = 0;
  auto uneven = [&](size_t m) {
    tries[count++] = {m / 2, m};
    tries[count++] = {m / 2 + 1, m};
  };
  const bool transmitter = n > 2 && isTransmitter(items.back());
  if (n % 2 == 0) {
    tries[count++] = {n / 2, n};
    if (transmitter) uneven(n - 1);
  } else {
    if (transmitter) tries[count++] = {(n - 1) / 2, n - 1};
    uneven(n);
  }
  std::optional<Exchanges> possible;
  for (const Exchanges& e : std::span(tries, count)) {
    if (e.worked == 0 || e.worked >= e.end) continue;
    if (looksLikeCall(items[e.worked])) return e;
    if (!possible) possible = e;
  }
  return possible;
}

// Items `from` to `to` - 1 joined by blanks into `out`, reusing its buffer.
void joinInto(std::string& out, std::span<const std::string_view> items, size_t from, size_t to) {
  out.clear();
  for (size_t i = from; i < to && i < items.size(); ++i) {
    if (!out.empty()) out += ' ';
    out += items[i];
  }
}

class CabrilloReader {
 public:
  explicit CabrilloReader(ImportContext& context) : context_(context) {}

  void run() {
    const ContactLines layout{.columns = kLongestLine, .infoRow = kContestRow, .padding = LinePadding::none};
    importContactLines(context_, layout, [&](std::string& line, TransferRecord& record) {
      std::string_view text = line;
      text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
      if (startsWithNoCase(text, kContestTag)) showContest(trim(text.substr(kContestTag.size())));
      if (!startsWithNoCase(text, kContactTag)) return false;
      itemsOf(text.substr(kContactTag.size()), items_);
      parseContact(items_, record);
      return true;
    });
  }

 private:
  void showContest(const std::string& contest) {
    context_.suite.normalColours();
    context_.suite.screen.printAt(kContestRow, kContestColumn, fitWidth(toCp437(contest), kContestWidth));
  }

  void parseContact(std::span<const std::string_view> items, TransferRecord& record) {
    for (const ItemField& field : kItems)
      convertInto(record[field.slot], field.convert, field.item <= items.size() ? items[field.item - 1] : "");
    // Item 0 of the exchanges is the own call.
    const std::span<const std::string_view> exchanges = items.subspan(std::min(items.size(), kFirstExchangeItem - 1));
    if (std::optional<Exchanges> split = splitExchanges(exchanges)) {
      joinInto(record.reportSent(), exchanges, 1, split->worked);
      record.call() = exchanges[split->worked];
      joinInto(record.reportReceived(), exchanges, split->worked + 1, split->end);
    }
  }

  ImportContext& context_;
  std::vector<std::string_view> items_;  // of the line read last
};

}  // namespace

void readCabrillo(ImportContext& context) { CabrilloReader(context).run(); }

}  // namespace ridu2
