// `ridu2 dump --data DIR`: the log database as stable text, one line per
// stored item under a "== " heading per file: each log file's contacts (file
// code, contact number, the 16 fields without trailing blanks), the rows of
// LITable and the used award slots of DXCC.INX, all separated by "|".
// Bytes outside 32-126, "|" and "\" are written as \xHH, so every line is
// plain ASCII and splits at "|" unambiguously.
#include <string>
#include <string_view>

#include "suite/numbers.h"
#include "suite/text.h"
#include "tools/command_line.h"
#include "tools/command_output.h"
#include "tools/log_commands.h"
#include "tools/log_store_reader.h"

namespace ridu2 {

namespace {

std::string escaped(std::string_view text) { return escapedBytes(text, "|\\"); }

class Dump {
 public:
  explicit Dump(CommandOutput& out) : out_(out) {}

  void logFile(const LogFileInfo& file) {
    out_.write("== " + escaped(file.path.filename().string()) + ": code " + std::to_string(file.code) + ", kind " +
               escaped(file.kind) + ", last contact " + std::to_string(file.lastContact) + ", second number " +
               std::to_string(file.secondNumber) + "\n");
  }

  void contact(const LogContact& contact) {
    line_ = std::to_string(contact.fileCode) + "|" + std::to_string(contact.number);
    for (int k = 1; k <= 15; ++k) line_ += "|" + escaped(contact.text(k));
    line_ += "|" + singleText(contact.storedNumber()) + "\n";
    out_.write(line_);
  }

  void indexRow(const IndexRow& row) {
    out_.write(escaped(trimRight(row.callbook)) + "|" + escaped(trimRight(row.alpha)) + "|" + doubleText(row.chron) +
               "|" + std::to_string(row.file) + "|" + std::to_string(row.record) + "\n");
  }

  void awardEntry(const AwardEntry& entry) {
    out_.write(std::to_string(entry.country) + "|" + std::to_string(entry.slot) + "|" + std::to_string(entry.fileCode) +
               "|" + std::to_string(entry.contact) + "|" + escaped(entry.call) + "|" + (entry.confirmed ? "Y" : "N") +
               "|" + std::to_string(entry.day) + "\n");
  }

 private:
  CommandOutput& out_;
  std::string line_;
};

}  // namespace

int dumpCommand(const std::vector<std::string>& args) {
  ParsedArguments parsed = parseArguments(args, {"--data"});
  if (!parsed.positional.empty()) throw UsageError("unexpected argument " + parsed.positional[0]);
  LogStore store(dataDirectoryFrom(parsed));
  // Every file is checked before the first line is written.
  const std::vector<LogFileInfo> files = store.logFiles();
  store.required("LOGINDEX.INX");
  store.required("DXCC.INX");
  CommandOutput out;
  Dump dump(out);
  for (const LogFileInfo& file : files) {
    dump.logFile(file);
    store.forEachContact(file, [&](const LogContact& contact) { dump.contact(contact); });
  }
  out.write("== LITable: CALLBOOK|ALPHA|CHRON|FILE|RECORD\n");
  store.forEachIndexRow([&](const IndexRow& row) { dump.indexRow(row); });
  out.write("== DXCC.INX: COUNTRY|SLOT|FILE|RECORD|CALL|QSL|DAY\n");
  store.forEachAwardEntry([&](const AwardEntry& entry) { dump.awardEntry(entry); });
  out.commit();
  return 0;
}

}  // namespace ridu2
