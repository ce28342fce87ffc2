// The Q5RRX contest-log reader (source kind 11): a prefix file listing every
// prefix worked, and a contest log whose contacts name their prefix by its
// number in that list. The log holds neither mode nor year nor the serial sent,
// so the operator is asked for the two files, the mode and the year; the month
// follows from the mode and the serial from the contact's place in the log.
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "readers/date_forms.h"
#include "readers/import_context.h"
#include "readers/record_loop.h"
#include "record/import_control.h"
#include "record/run_state.h"
#include "record/transfer_record.h"
#include "suite/dialogs.h"
#include "suite/errors.h"
#include "suite/files.h"
#include "suite/items.h"
#include "suite/keys.h"
#include "suite/numbers.h"
#include "suite/suite.h"
#include "suite/text.h"
#include "suite/text_settings.h"

namespace ridu2 {

namespace {

// The nine items of a contact in the contest log, in file order.
enum Item {
  kBand,              // band number 1..6
  kDay,               // day of the month
  kTime,              // HHMM, leading zeros may be missing
  kCallRest,          // the call without its prefix; ending in "/" puts the prefix after it
  kStrengthSent,      // strength digit of the report sent
  kStrengthReceived,  // strength digit of the report received
  kSerialReceived,
  kPrefixNumber,      // entry of the prefix list, sign ignored
  kUnused,
  kItemsPerContact,
};

// Band number (plus 6 on SSB) -> frequency in MHz.
constexpr std::string_view kBandFrequencies[] = {
    "", "1.8", "3.5", "7", "14", "21", "28", "1.9", "3.8", "7.2", "14.2", "21.3", "28.5",
};
constexpr int kSsbBandOffset = 6;

constexpr size_t kMaxPrefixes = 2000;  // entries 1..2000 of the prefix list
constexpr int kFileNameLimit = 14;
constexpr const char* kUsualLogName = "LOG";
constexpr int kYearLimit = 2;
constexpr int kYearKeysSet = 1, kFileNameKeysSet = 4;  // character sets
constexpr int kStatusRow = 22;

bool digitsOnly(std::string_view item) {
  for (char c : item)
    if (!isDigit(c)) return false;
  return true;
}

// A typed file name: as typed when it names a file (in any case), else the
// file of that name beside the source file. A name found nowhere stays as
// typed, so opening it reports it missing.
std::filesystem::path typedFile(const std::string& typed, const std::filesystem::path& source) {
  if (auto found = findFileNoCase(typed); !found.empty()) return found;
  std::filesystem::path beside = source.parent_path() / typed;
  if (auto found = findFileNoCase(beside); !found.empty()) return found;
  return typed;
}

class Q5rrxReader {
 public:
  explicit Q5rrxReader(ImportContext& context)
      : context_(context), suite_(context.suite), loop_(context, RecordLoop::Escape::perBlock) {}

  void run() {
    suite_.text(setting::kSubTitle) = "Import Q5RRX Log";
    DrawTitleScreen(suite_);
    context_.run.recordsRead = 0;
    context_.run.recordsImported = 0;
    if (!askQuestions()) {
      context_.run.leaveWithoutSummary = true;
      return;
    }
    centredLine("");
    loop_.start();
    readContacts();
    loop_.finish();
  }

 private:
  void centredLine(const std::string& text) {
    CentredLine(suite_, kStatusRow, text, suite_.display(1), suite_.display(2));
  }

  // The prefix file, the contest log, the mode and the year. False when the
  // operator cancelled: the program is to leave at once.
  bool askQuestions() {
    centredLine("Need the name of the Prefix File, usually named PREFWKD");
    LineEntry prefixEntry{"Q5RRX PREFIX FILE NAME", context_.sourceFile.filename().string(), kFileNameLimit,
                          suite_.characterSets[kFileNameKeysSet], true, ""};
    if (!context_.control.lineEditor(prefixEntry) || prefixEntry.value.empty()) return false;

    centredLine("Reading prefix file");
    readPrefixes(typedFile(prefixEntry.value, context_.sourceFile));

    centredLine(std::string("Need the name of the Log File, usually named ") + kUsualLogName);
    LineEntry logEntry{"Q5RRX CONTEST LOG NAME", prefixEntry.value, kFileNameLimit,
                       suite_.characterSets[kFileNameKeysSet], false, kUsualLogName};
    if (!context_.control.lineEditor(logEntry) || logEntry.value.empty()) return false;
    log_.emplace(typedFile(logEntry.value, context_.sourceFile), FileEnd::atEofCharacter);

    if (!askMode()) return false;

    LineEntry yearEntry{"YEAR OF OPERATION", logEntry.value, kYearLimit, suite_.characterSets[kYearKeysSet], false, ""};
    while (!context_.control.lineEditor(yearEntry) || yearEntry.value.empty()) yearEntry.value = logEntry.value;
    year_ = rightAlignedDigits(yearEntry.value, 2);
    return true;
  }

  // Stops at the end of the file or at the first item of digits only.
  void readPrefixes(const std::filesystem::path& file) {
    InputFile input(file, FileEnd::atEofCharacter);
    ItemReader items(input);
    prefixes_.assign(1, "");  // entry 0 is always empty
    std::string item;
    while (items.next(item) && !digitsOnly(item)) {
      if (prefixes_.size() > kMaxPrefixes)
        throw RunTimeError(kIllegalFunctionCall, "the prefix file " + file.string() + " holds over 2000 prefixes");
      prefixes_.push_back(item);
    }
  }

  bool askMode() {
    for (;;) {
      centredLine("What was the mode of operation?");
      suite_.text(setting::kMenuName) = "LOGTC";
      suite_.text(setting::kMenuOffered) = "12";  // "CW" and "SSB" of the choice list
      suite_.text(setting::kMenuPreselected).clear();
      const auto& choices = context_.tables.choiceList;
      PopupMenu(suite_, std::vector<std::string>(choices.begin(), choices.end()));
      if (context_.run.statusLineFlag) context_.control.showStatus("");
      if (!suite_.text(setting::kNextProgram).empty() || suite_.text(setting::kMenuCancelled) == "1") return false;
      if (suite_.text(setting::kMenuCancelled).empty()) break;
    }
    cw_ = leadingNumber(suite_.text(setting::kMenuChosen)) == 1;
    EndEntry(suite_);
    return true;
  }

  void readContacts() {
    ItemReader items(*log_);
    std::vector<std::string> contact(kItemsPerContact);
    while (items.next(contact[kBand])) {
      // Escape is checked before each contact is read, not after it is stored.
      if (!loop_.blockCheck()) break;
      for (size_t i = 1; i < contact.size(); ++i)
        if (!items.next(contact[i]))
          throw RunTimeError(kInputPastEnd, "the contest log ends inside a contact");
      context_.run.cancelFlag = 0;
      if (!loop_.contact([&](TransferRecord& record) { buildContact(contact, record); })) break;
    }
  }

  void buildContact(const std::vector<std::string>& item, TransferRecord& record) {
    // The serial sent is the contact's place in the log, rejected ones counted.
    const int32_t serial = context_.run.recordsRead + 1;
    const std::string strengthTail = cw_ ? "9" : "";

    record.call() = CleanField(cut(callOf(item[kCallRest], item[kPrefixNumber]), 12));
    record.date() = std::string(cw_ ? "05/" : "03/") + rightAlignedDigits(item[kDay], 2) + "/" + year_;
    record.time() = timeFromRightAlignedHhmm(item[kTime]);
    record.frequency() = bandFrequency(item[kBand]);
    record.reportSent() = "5" + item[kStrengthSent] + strengthTail + " " + zeroPadded(serial, 3);
    std::string received = item[kSerialReceived];
    if (received.size() < 3) received.insert(0, 3 - received.size(), '0');
    record.reportReceived() = "5" + item[kStrengthReceived] + strengthTail + " " + received;
    record.mode() = cw_ ? "CW" : "SSB";
  }

  std::string callOf(const std::string& rest, const std::string& prefixNumber) const {
    double number = roundHalfEven(std::abs(leadingNumber(prefixNumber)));
    if (number > static_cast<double>(kMaxPrefixes))
      throw RunTimeError(kIllegalFunctionCall, "prefix number " + trim(prefixNumber) + " is above 2000");
    size_t entry = static_cast<size_t>(number);
    const std::string prefix = entry < prefixes_.size() ? prefixes_[entry] : std::string();
    return !rest.empty() && rest.back() == '/' ? rest + prefix : prefix + rest;
  }

  std::string bandFrequency(const std::string& band) const {
    double entry = roundHalfEven(leadingNumber(band) + (cw_ ? 0 : kSsbBandOffset));
    if (!(entry >= 0 && entry <= 12))
      throw RunTimeError(kIllegalFunctionCall, "band number " + trim(band) + " is not 1 to 6");
    return std::string(kBandFrequencies[static_cast<size_t>(entry)]);
  }

  ImportContext& context_;
  Suite& suite_;
  RecordLoop loop_;
  std::vector<std::string> prefixes_;
  std::optional<InputFile> log_;
  bool cw_ = true;
  std::string year_;
};

}  // namespace

void readQ5rrx(ImportContext& context) { Q5rrxReader(context).run(); }

}  // namespace ridu2
