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
#include "record/transfer_record.h"
#include "suite/numbers.h"
#include "suite/suite.h"
#include "suite/text.h"
#include "suite/text_settings.h"

namespace ridu2 {

namespace {

// Passed to the line import as the column count. The layouts below must end within it; the
// furthest is the generic QTH, 16 characters from column 61, ending at 76.
constexpr size_t kLineWidth = 80;

// Columns that every contest shares.
enum class L { band, mode, day, dateDash1, month, dateDash2, year, time, ownSerial, call, count };
// The two dashes serve only to recognise a contact line: 05-Jan-95 stands in columns 8 to 16 with
// dashes at 10 and 14. Day, month and year have no record field here because parseContact
// rearranges them.
constexpr FieldLayout<L> kLine{{
    {L::band, 1, 3, Take::trimmed},  // metres, right-aligned
    {L::mode, 4, 4, Take::trimmed, kMode},
    {L::day, 8, 2},
    {L::dateDash1, 10, 1},
    {L::month, 11, 3},  // "Jan" .. "Dec"
    {L::dateDash2, 14, 1},
    {L::year, 15, 2},
    {L::time, 18, 5, kTime},
    {L::ownSerial, 23, 7, Take::trimmed},
    {L::call, 30, 12, Take::cleaned, kCall},
}};

// The exchange columns of each contest.
enum class GenericX { sent, received, name, qth, count };
// The reports carry no record field, since fillExchange adds the override texts to them; name and
// QTH are copied as they are.
constexpr FieldLayout<GenericX> kGenericExchange{{
    {GenericX::sent, 44, 5, Take::trimmed},
    {GenericX::received, 49, 5, Take::trimmed},
    {GenericX::name, 54, 7, Take::trimmed, kName},
    {GenericX::qth, 61, 16, Take::trimmed, kQth},
}};
// CQ World Wide and IARU: reports and a zone.
enum class ZoneX { sent, received, zone, count };
constexpr FieldLayout<ZoneX> kWorldWideExchange{{
    {ZoneX::sent, 44, 5, Take::trimmed},
    {ZoneX::received, 49, 5, Take::trimmed},
    {ZoneX::zone, 54, 3, Take::trimmed},
}};
// Shares ZoneX with the World Wide layout, so both have one type and fillExchange can pick either
// through a single reference.
constexpr FieldLayout<ZoneX> kIaruExchange{{
    {ZoneX::sent, 44, 5, Take::trimmed},
    {ZoneX::received, 49, 5, Take::trimmed},
    {ZoneX::zone, 54, 5, Take::trimmed},
}};
enum class FieldDayX { classText, section, count };
constexpr FieldLayout<FieldDayX> kFieldDayExchange{{
    {FieldDayX::classText, 44, 7, Take::trimmed},
    {FieldDayX::section, 51, 7, Take::trimmed},
}};
enum class NaQsoPartyX { name, qth, count };
constexpr FieldLayout<NaQsoPartyX> kNaQsoPartyExchange{{
    {NaQsoPartyX::name, 44, 12, Take::trimmed, kName},
    {NaQsoPartyX::qth, 56, 13, Take::trimmed, kQth},
}};
enum class SprintX { received, name, qth, count };
constexpr FieldLayout<SprintX> kSprintExchange{{
    {SprintX::received, 44, 6, Take::trimmed, kReportReceived},
    {SprintX::name, 50, 12, Take::trimmed, kName},
    {SprintX::qth, 62, 7, Take::trimmed, kQth},
}};
enum class PrefixX { sent, received, receivedSerial, newMultiplier, count };
// The received serial has its own column and is joined to the received report later.
constexpr FieldLayout<PrefixX> kPrefixExchange{{
    {PrefixX::sent, 44, 5, Take::trimmed},
    {PrefixX::received, 49, 5, Take::trimmed},
    {PrefixX::receivedSerial, 54, 5, Take::trimmed},
    {PrefixX::newMultiplier, 59, 16, Take::trimmed},
}};
enum class CaliforniaX { received, county, count };
constexpr FieldLayout<CaliforniaX> kCaliforniaExchange{{
    {CaliforniaX::received, 44, 5, Take::trimmed},
    {CaliforniaX::county, 49, 12, Take::trimmed},
}};
enum class SweepstakesX { received, checkAndSection, count };
constexpr FieldLayout<SweepstakesX> kSweepstakesExchange{{
    {SweepstakesX::received, 44, 6, Take::trimmed},  // serial and precedence
    {SweepstakesX::checkAndSection, 50, 12, Take::trimmed},
}};

// The type selects the case in fillExchange. That switch has no default, so a new type without a
// case would leave its exchange out of the record.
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

// The header text is searched for in a line already put in capitals, so it must be in capitals
// itself.
struct Contest {
  ContestType type;
  std::string_view name;        // shown at row 5, column 29
  std::string_view headerText;  // the column titles that tell it, blanks exactly as printed
};

// In the order the header texts are tried; a header holding none is Generic.
const Contest kContests[] = {
    {kGeneric, "Generic Contest", "SENT RCVD NAME"},
    {kWorldWide, "CQ World Wide Contest", "SENT RCVD ZONE           MULTS"},
    {kFieldDay, "Field Day Contest", "CLASS   QTH"},
    {kNaQsoParty, "NA QSO Party", "CALL WORKED   NAME         QTH"},
    {kSprint, "Sprint", "CALL WORKED   RCVD  NAME"},
    {kPrefix, "CQ Prefix Contest", "SENT RCVD RCVD"},
    {kCalifornia, "California QSO Party", "CALL WORKED   RCVD   QTH"},
    {kSweepstakes, "ARRL Sweepstakes Contest", "RCVD  P CK"},
    {kIaru, "IARU Radiosport", "SENT RCVD ZONE  QTH      MULTS"},
};

// Gate for the header search: a line without these words keeps the current contest, even if it
// holds one of the header texts.
constexpr std::string_view kHeaderMark = "CALL WORKED";
constexpr int kContestNameRow = 5, kContestNameColumn = 29;

// The override texts the record normaliser keeps for report_sent,
// report_received and flags.
constexpr int kSentOverride = setting::kFirstOverride + kReportSent;
// Override settings follow the record's field numbers, counted from the first override.
constexpr int kReceivedOverride = setting::kFirstOverride + kReportReceived;
constexpr int kFlagsOverride = setting::kFirstOverride + kFlags;

// The first match wins. The reference points into the static table, so the caller may keep it from
// line to line.
const Contest& contestOfHeader(std::string_view upperLine) {
  for (const Contest& contest : kContests)
    if (upperLine.find(contest.headerText) != std::string_view::npos) return contest;
  // The fallback relies on Generic staying first in the table, as does the starting contest in
  // run.
  return kContests[0];
}

// A zone as a whole number without a leading blank: 05 gives 5.
std::string zoneText(std::string_view zone) {
  return std::to_string(clampToInt32(roundHalfEven(leadingNumber(zone))));
}

// "01" to "12" for "Jan" to "Dec" as written; any other text is January.
std::string monthNumber(const std::string& month, const StartupTables& tables) {
  // Zero means the name was not recognised; it becomes 1 before padding, so the result is still a
  // two-digit month.
  const int number = monthOfName(tables, month);
  return zeroPadded(number == 0 ? 1 : number, 2);
}

// Turns the listing into records in one pass: header lines set the current contest, and each dated
// line is parsed under the contest set last. It keeps only a reference to the context, which must
// outlive it.
class Q4vyReader {
 public:
  explicit Q4vyReader(ImportContext& context) : context_(context) {}

  void run() {
    // Lives outside the callback so that a header's choice holds until the next header. Contacts
    // before the first header are read as Generic.
    const Contest* contest = &kContests[0];
    const ContactLines layout{.columns = kLineWidth, .infoRow = kContestNameRow};
    importContactLines(context_, layout, [&](std::string& line, TransferRecord& record) {
      // A separate copy, because the month name is later matched as written in `line`.
      std::string upper = toUpper(line);
      if (upper.find(kHeaderMark) != std::string::npos) {
        contest = &contestOfHeader(upper);
        showContestName(contest->name);
      }
      // A header line is tested as a contact line too.
      const ByteRecord r = ByteRecord::over(line);
      // Returning false leaves the line without a contact. Headings and blank lines end here, as
      // they lack the dashes in columns 10 and 14.
      if (kLine.text(r, L::dateDash1) != "-" || kLine.text(r, L::dateDash2) != "-") return false;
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

  // Fills the record from a contact line. Characters above
  // code 128 are folded down by 128 in `line` itself first.
  void parseContact(std::string& line, const Contest& contest, TransferRecord& record) {
    // For example, code 225 becomes 97, the letter a, while 128 itself stays. The unsigned cast
    // matters where char is signed, as such codes would otherwise compare as negative.
    for (char& c : line) {
      auto code = static_cast<unsigned char>(c);
      if (code > 128) c = static_cast<char>(code - 128);
    }
    // Made after the folding, so that the fields are cut from the folded characters.
    const ByteRecord r = ByteRecord::over(line);
    // Must come before the frequency step, which reads the mode this copies into the record.
    kLine.copyInto(r, record);
    // Reorders day-month-year to month/day/year: 05-Jan-95 becomes 01/05/95.
    record.date() = monthNumber(kLine.text(r, L::month), context_.tables) + "/" + kLine.text(r, L::day) + "/" +
                    kLine.text(r, L::year);
    record.frequency() = bandFrequencyText(leadingNumber(kLine.text(r, L::band)), record.mode());
    fillExchange(r, contest, record);
  }

  // Puts the contest's own columns into reports, name, QTH or flags. Cases differ in what they
  // set, and fields a case does not name keep what they held.
  void fillExchange(const ByteRecord& r, const Contest& contest, TransferRecord& record) {
    auto override = [&](int setting) { return context_.suite.text(setting); };
    // The separating blank is added even when the report or the override text is empty; the result
    // is fitted to 12 characters.
    auto withSentOverride = [&](const std::string& sent) { return fitWidth(sent + " " + override(kSentOverride), 12); };
    auto withReceivedOverride = [&](const std::string& received) {
      return fitWidth(received + " " + override(kReceivedOverride), 12);
    };
    switch (contest.type) {
      case kGeneric: {
        const auto& x = kGenericExchange;
        x.copyInto(r, record);
        record.reportSent() = withSentOverride(x.text(r, GenericX::sent));
        record.reportReceived() = withReceivedOverride(x.text(r, GenericX::received));
        break;
      }
      case kWorldWide:
      case kIaru: {
        const auto& x = contest.type == kWorldWide ? kWorldWideExchange : kIaruExchange;
        record.reportSent() = withSentOverride(x.text(r, ZoneX::sent));
        record.reportReceived() = withReceivedOverride(x.text(r, ZoneX::received));
        std::string zone = x.text(r, ZoneX::zone);
        // Zone 05 gives "/q5 " or "/i5 " followed by the flags override. With no zone the flags
        // stay untouched, so the override is not added here either.
        if (!zone.empty())
          record.flags() = (contest.type == kWorldWide ? "/q" : "/i") + zoneText(zone) + " " + override(kFlagsOverride);
        break;
      }
      case kFieldDay: {
        const auto& x = kFieldDayExchange;
        std::string cls = x.text(r, FieldDayX::classText);
        // Class 2A and section CT give "2A CT"; without a class the section stands alone, with no
        // leading blank.
        record.flags() = cls + (cls.empty() ? "" : " ") + x.text(r, FieldDayX::section);
        break;
      }
      // Both columns map straight to record fields, so copying is enough and no report is set.
      case kNaQsoParty: kNaQsoPartyExchange.copyInto(r, record); break;
      case kSprint: kSprintExchange.copyInto(r, record); break;
      case kPrefix: {
        const auto& x = kPrefixExchange;
        record.reportSent() = withSentOverride(x.text(r, PrefixX::sent));
        std::string received = x.text(r, PrefixX::received);
        // Report 599 and serial 123 give "599 123"; a missing report leaves just the serial. The
        // received override is not used for this contest.
        record.reportReceived() =
            fitWidth(received + (received.empty() ? "" : " ") + x.text(r, PrefixX::receivedSerial), 12);
        std::string multiplier = x.text(r, PrefixX::newMultiplier);
        // The prefix text takes 11 of the 22 characters, leaving 11 for a multiplier whose column
        // is 16 wide.
        record.flags() = fitWidth(multiplier.empty() ? "" : "New Mult - " + multiplier, 22);
        break;
      }
      case kCalifornia: {
        const auto& x = kCaliforniaExchange;
        // The exchange columns hold no sent part, so the serial comes from the shared columns 23
        // to 29.
        record.reportSent() = withSentOverride(kLine.text(r, L::ownSerial));
        // The override comes last and gets only the room that remains: 123 and SCLA with their
        // blanks use 9 of the 12 characters, leaving 3.
        record.reportReceived() = fitWidth(
            x.text(r, CaliforniaX::received) + " " + x.text(r, CaliforniaX::county) + " " + override(kReceivedOverride),
            12);
        break;
      }
      case kSweepstakes: {
        const auto& x = kSweepstakesExchange;
        record.reportSent() = withSentOverride(kLine.text(r, L::ownSerial));
        // Serial and precedence "123 B" with "71 CT" give "123 B 71 CT", 11 of the 12 characters.
        // The override goes only into the sent report.
        record.reportReceived() =
            fitWidth(x.text(r, SweepstakesX::received) + " " + x.text(r, SweepstakesX::checkAndSection), 12);
        break;
      }
    }
  }

  ImportContext& context_;
};

}  // namespace

// The reader exists for this one call, so each import starts again from the Generic contest.
void readQ4vy(ImportContext& context) { Q4vyReader(context).run(); }

}  // namespace ridu2
