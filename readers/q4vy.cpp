// The Q4VY contest-log reader (source kind 24): the printed listing of a
// contest program, one contact a line in fixed columns between column-header
// lines. A header line's column titles tell which of nine contests the log
// holds, and the contest tells where its exchange stands on the lines after it.
#include <span>
#include <string>
#include <string_view>

#include "readers/contact_lines.h"
#include "readers/field_conversions.h"
#include "readers/fields.h"
#include "readers/import_context.h"
#include "record/normaliser.h"
#include "record/transfer_record.h"
#include "suite/numbers.h"
#include "suite/suite.h"
#include "suite/text.h"
#include "suite/text_settings.h"

namespace ridu2 {

namespace {

constexpr size_t kLineWidth = 80;

// Columns that every contest shares.
constexpr Field kLineFields[] = {
    {"band", 1, 3, Take::trimmed},  // metres, right-aligned
    {"mode", 4, 4, Take::trimmed},
    {"day", 8, 2},
    {"date dash 1", 10, 1},
    {"month", 11, 3},  // "Jan" .. "Dec"
    {"date dash 2", 14, 1},
    {"year", 15, 2},
    {"time", 18, 5},
    {"own serial", 23, 7, Take::trimmed},
    {"call", 30, 12, Take::cleaned},
};
constexpr FieldTable kLine{kLineFields};

// The exchange columns of each contest.
constexpr Field kGenericExchange[] = {
    {"sent", 44, 5, Take::trimmed},
    {"received", 49, 5, Take::trimmed},
    {"name", 54, 7, Take::trimmed},
    {"qth", 61, 16, Take::trimmed},
};
constexpr Field kWorldWideExchange[] = {
    {"sent", 44, 5, Take::trimmed},
    {"received", 49, 5, Take::trimmed},
    {"zone", 54, 3, Take::trimmed},
};
constexpr Field kFieldDayExchange[] = {
    {"class", 44, 7, Take::trimmed},
    {"section", 51, 7, Take::trimmed},
};
constexpr Field kNaQsoPartyExchange[] = {
    {"name", 44, 12, Take::trimmed},
    {"qth", 56, 13, Take::trimmed},
};
constexpr Field kSprintExchange[] = {
    {"received", 44, 6, Take::trimmed},
    {"name", 50, 12, Take::trimmed},
    {"qth", 62, 7, Take::trimmed},
};
constexpr Field kPrefixExchange[] = {
    {"sent", 44, 5, Take::trimmed},
    {"received", 49, 5, Take::trimmed},
    {"received serial", 54, 5, Take::trimmed},
    {"new multiplier", 59, 16, Take::trimmed},
};
constexpr Field kCaliforniaExchange[] = {
    {"received", 44, 5, Take::trimmed},
    {"county", 49, 12, Take::trimmed},
};
constexpr Field kSweepstakesExchange[] = {
    {"received", 44, 6, Take::trimmed},  // serial and precedence
    {"check and section", 50, 12, Take::trimmed},
};
constexpr Field kIaruExchange[] = {
    {"sent", 44, 5, Take::trimmed},
    {"received", 49, 5, Take::trimmed},
    {"zone", 54, 5, Take::trimmed},
};

enum ContestType {
  kGeneric = 1,
  kWorldWide,
  kFieldDay,
  kNaQsoParty,
  kSprint,
  kPrefix,
  kCalifornia,
  kSweepstakes,
  kIaru,
};

struct Contest {
  ContestType type;
  std::string_view name;        // shown at row 5, column 29
  std::string_view headerText;  // the column titles that tell it, blanks exactly as printed
  FieldTable exchange;
};

// In the order the header texts are tried; a header holding none is Generic.
const Contest kContests[] = {
    {kGeneric, "Generic Contest", "SENT RCVD NAME", kGenericExchange},
    {kWorldWide, "CQ World Wide Contest", "SENT RCVD ZONE           MULTS", kWorldWideExchange},
    {kFieldDay, "Field Day Contest", "CLASS   QTH", kFieldDayExchange},
    {kNaQsoParty, "NA QSO Party", "CALL WORKED   NAME         QTH", kNaQsoPartyExchange},
    {kSprint, "Sprint", "CALL WORKED   RCVD  NAME", kSprintExchange},
    {kPrefix, "CQ Prefix Contest", "SENT RCVD RCVD", kPrefixExchange},
    {kCalifornia, "California QSO Party", "CALL WORKED   RCVD   QTH", kCaliforniaExchange},
    {kSweepstakes, "ARRL Sweepstakes Contest", "RCVD  P CK", kSweepstakesExchange},
    {kIaru, "IARU Radiosport", "SENT RCVD ZONE  QTH      MULTS", kIaruExchange},
};

constexpr std::string_view kHeaderMark = "CALL WORKED";
constexpr int kContestNameRow = 5, kContestNameColumn = 29;

// The override texts the record normaliser keeps for report_sent,
// report_received and flags.
constexpr int kSentOverride = setting::kFirstOverride + kReportSent;
constexpr int kReceivedOverride = setting::kFirstOverride + kReportReceived;
constexpr int kFlagsOverride = setting::kFirstOverride + kFlags;

const Contest& contestOfHeader(std::string_view upperLine) {
  for (const Contest& contest : kContests)
    if (upperLine.find(contest.headerText) != std::string_view::npos) return contest;
  return kContests[0];
}

// A zone as a whole number without a leading blank: 05 gives 5.
std::string zoneText(std::string_view zone) {
  return std::to_string(clampToInt32(roundHalfEven(leadingNumber(zone))));
}

// "01" to "12" for "Jan" to "Dec" as written; any other text is January.
std::string monthNumber(const std::string& month, const StartupTables& tables) {
  const int number = monthOfName(tables, month);
  return zeroPadded(number == 0 ? 1 : number, 2);
}

class Q4vyReader {
 public:
  explicit Q4vyReader(ImportContext& context) : context_(context) {}

  void run() {
    const Contest* contest = &kContests[0];
    const ContactLines layout{.columns = kLineWidth, .infoRow = kContestNameRow};
    importContactLines(context_, layout, [&](std::string& line, TransferRecord& record) {
      std::string upper = toUpper(line);
      if (upper.find(kHeaderMark) != std::string::npos) {
        contest = &contestOfHeader(upper);
        showContestName(contest->name);
      }
      // A header line is tested as a contact line too.
      if (kLine.text(line, "date dash 1") != "-" || kLine.text(line, "date dash 2") != "-") return false;
      parseContact(line, *contest, record);
      return true;
    });
  }

 private:
  void showContestName(std::string_view name) {
    if (name.empty()) return;
    context_.suite.normalColours();
    context_.suite.screen.printAt(kContestNameRow, kContestNameColumn, std::string(name));
  }

  // Fills the record from a contact line and normalises it. Characters above
  // code 128 are folded down by 128 in `line` itself first.
  void parseContact(std::string& line, const Contest& contest, TransferRecord& record) {
    for (char& c : line) {
      auto code = static_cast<unsigned char>(c);
      if (code > 128) c = static_cast<char>(code - 128);
    }
    const ByteRecord r(line);
    record.call() = kLine.text(r, "call");
    record.date() = monthNumber(kLine.text(r, "month"), context_.tables) + "/" + kLine.text(r, "day") + "/" +
                    kLine.text(r, "year");
    record.time() = kLine.text(r, "time");
    record.mode() = kLine.text(r, "mode");
    record.frequency() = bandFrequencyText(leadingNumber(kLine.text(r, "band")), record.mode());
    fillExchange(r, contest, record);
    normaliseRecord(context_.suite.settings, record);
  }

  void fillExchange(const ByteRecord& r, const Contest& contest, TransferRecord& record) {
    const FieldTable& x = contest.exchange;
    auto override = [&](int setting) { return context_.suite.text(setting); };
    auto withSentOverride = [&](const std::string& sent) { return fitWidth(sent + " " + override(kSentOverride), 12); };
    auto withReceivedOverride = [&](const std::string& received) {
      return fitWidth(received + " " + override(kReceivedOverride), 12);
    };
    switch (contest.type) {
      case kGeneric:
        record.reportSent() = withSentOverride(x.text(r, "sent"));
        record.reportReceived() = withReceivedOverride(x.text(r, "received"));
        record.name() = x.text(r, "name");
        record.qth() = x.text(r, "qth");
        break;
      case kWorldWide:
      case kIaru: {
        record.reportSent() = withSentOverride(x.text(r, "sent"));
        record.reportReceived() = withReceivedOverride(x.text(r, "received"));
        std::string zone = x.text(r, "zone");
        if (!zone.empty())
          record.flags() = (contest.type == kWorldWide ? "/q" : "/i") + zoneText(zone) + " " + override(kFlagsOverride);
        break;
      }
      case kFieldDay: {
        std::string cls = x.text(r, "class");
        record.flags() = cls + (cls.empty() ? "" : " ") + x.text(r, "section");
        break;
      }
      case kNaQsoParty:
        record.name() = x.text(r, "name");
        record.qth() = x.text(r, "qth");
        break;
      case kSprint:
        record.reportReceived() = x.text(r, "received");
        record.name() = x.text(r, "name");
        record.qth() = x.text(r, "qth");
        break;
      case kPrefix: {
        record.reportSent() = withSentOverride(x.text(r, "sent"));
        std::string received = x.text(r, "received");
        record.reportReceived() = fitWidth(received + (received.empty() ? "" : " ") + x.text(r, "received serial"), 12);
        std::string multiplier = x.text(r, "new multiplier");
        record.flags() = fitWidth(multiplier.empty() ? "" : "New Mult - " + multiplier, 22);
        break;
      }
      case kCalifornia:
        record.reportSent() = withSentOverride(kLine.text(r, "own serial"));
        record.reportReceived() =
            fitWidth(x.text(r, "received") + " " + x.text(r, "county") + " " + override(kReceivedOverride), 12);
        break;
      case kSweepstakes:
        record.reportSent() = withSentOverride(kLine.text(r, "own serial"));
        record.reportReceived() = fitWidth(x.text(r, "received") + " " + x.text(r, "check and section"), 12);
        break;
    }
  }

  ImportContext& context_;
};

}  // namespace

void readQ4vy(ImportContext& context) { Q4vyReader(context).run(); }

}  // namespace ridu2
