// Helpers of the reader tests: an import control that records what the readers
// hand it, and a harness that runs a reader through the real record pipeline
// on a fresh data directory and reads the stored contacts back from the log
// files in the order they were stored.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "readers/dispatch.h"
#include "readers/fields.h"
#include "readers/import_context.h"
#include "readers/startup_tables.h"
#include "record/import_control.h"
#include "record/log_database.h"
#include "record/run_state.h"
#include "record/state_tables.h"
#include "record/store_pipeline.h"
#include "record/transfer_record.h"
#include "suite/errors.h"
#include "suite/keyboard.h"
#include "suite/screen.h"
#include "suite/settings.h"
#include "suite/text_settings.h"
#include "suite/suite.h"
#include "suite/text.h"
#include "tests/field_table.h"
#include "tests/fuzz_seeds.h"
#include "tests/record_fixture.h"
#include "tests/test_support.h"
#include "tools/setup.h"

namespace ridu2::test {

// Records rejected contacts and the calls of the readers; answers the
// confirmation with `answerYes` and asks to stop at Escape check number
// `stopAtEscapeCheck` (0: never).
class RecordingControl : public ImportControl {
 public:
  bool answerYes = true;
  int stopAtEscapeCheck = 0;
  int confirmations = 0, escapeChecks = 0, progressStarts = 0;
  std::function<void()> onConfirm;  // runs when the confirmation is asked (a look at the screen)
  std::function<void()> onEscapeCheck;  // runs at every Escape check, once per contact or block
  // The line editor's answers in turn: a text is typed (replacing the starting
  // value), nullopt or none left cancels; `entries` keeps what each prompt was given.
  std::deque<std::optional<std::string>> lineAnswers;
  std::vector<LineEntry> entries;
  std::vector<TransferRecord> rejected;
  std::vector<std::string> statuses;

  void showStatus(const std::string& message) override { statuses.push_back(message); }
  bool confirmTransfer() override {
    ++confirmations;
    if (onConfirm) onConfirm();
    return answerYes;
  }
  void startProgress(int32_t) override { ++progressStarts; }
  void showCount(int32_t) override {}
  bool escapeCheck() override {
    if (onEscapeCheck) onEscapeCheck();
    return ++escapeChecks == stopAtEscapeCheck;
  }
  void reportRejected(const TransferRecord& record) override { rejected.push_back(record); }
  bool lineEditor(LineEntry& entry) override {
    entries.push_back(entry);
    if (lineAnswers.empty()) return false;
    std::optional<std::string> answer = lineAnswers.front();
    lineAnswers.pop_front();
    if (!answer) return false;
    entry.value = *answer;
    return true;
  }
  bool yesNo(const std::string&, int) override { return answerYes; }
};

// A stored contact as the log record holds it (trailing blanks removed).
struct StoredContact {
  std::string call, date, time, frequency, reportSent, reportReceived, name, qth, qslSent, qslReceived, mode, power,
      code, flags;
};

// What a test expects of a stored contact: only the fields given are checked.
struct ExpectedContact {
  // Each member has its own initializer, so a test names only the fields it checks.
  std::optional<std::string> call{}, date{}, time{}, frequency{}, reportSent{}, reportReceived{}, name{}, qth{},
      qslSent{}, qslReceived{}, mode{}, power{}, code{}, flags{};
};

// Checks each field `expected` gives, field by field; `where` (anything that
// streams) names the case in a failure.
template <typename Where = const char*>
void expectContact(const StoredContact& stored, const ExpectedContact& expected, const Where& where = "") {
  auto check = [&](const char* field, const std::string& actual, const std::optional<std::string>& wanted) {
    if (wanted) {
      EXPECT_EQ(actual, *wanted) << field << " " << where;
    }
  };
  check("call", stored.call, expected.call);
  check("date", stored.date, expected.date);
  check("time", stored.time, expected.time);
  check("frequency", stored.frequency, expected.frequency);
  check("report sent", stored.reportSent, expected.reportSent);
  check("report received", stored.reportReceived, expected.reportReceived);
  check("name", stored.name, expected.name);
  check("qth", stored.qth, expected.qth);
  check("qsl sent", stored.qslSent, expected.qslSent);
  check("qsl received", stored.qslReceived, expected.qslReceived);
  check("mode", stored.mode, expected.mode);
  check("power", stored.power, expected.power);
  check("code", stored.code, expected.code);
  check("flags", stored.flags, expected.flags);
}

// Every contact stored in the data directory `data`, in the order of the index rows.
inline std::vector<StoredContact> storedContacts(const std::filesystem::path& data,
                                                 const StartupTables& tables = makeStartupTables()) {
  const LaidFields fields(tables.logRecordWidths);
  std::vector<StoredContact> out;
  std::map<int64_t, std::string> files;  // each log file read once, however many contacts
  for (const StoredRow& row : indexRows(data / "LOGINDEX.INX")) {
    auto file = files.find(row.file);
    if (file == files.end()) file = files.emplace(row.file, readFile(data / logFileName(row.file))).first;
    const size_t offset = static_cast<size_t>(row.record) * 128;
    ByteRecord r(offset + 128 <= file->second.size() ? std::string_view(file->second).substr(offset, 128)
                                                      : std::string_view());
    auto f = [&](size_t k) { return trimRight(fields.text(r, k)); };
    out.push_back({f(1), f(2), f(3), trimRight(fields.text(r, 4) + fields.text(r, 15)), f(5), f(6), f(7), f(8),
                   f(9), f(10), f(11), f(12), f(13), f(14)});
  }
  return out;
}

// Text files no reader may crash on, given one well-formed `line` of the
// format: an empty file, one huge line, every byte 0-255, the line amid
// binary bytes, a file ending inside the line, lines of CR or LF alone.
inline std::vector<std::string> badTextFiles(const std::string& line) {
  std::string everyByte;
  for (int i = 0; i < 4; ++i)
    for (int c = 0; c < 256; ++c) everyByte.push_back(static_cast<char>(c));
  return {
      "",
      std::string(1 << 20, 'X'),
      everyByte,
      line + "\r\n" + everyByte + "\r\n" + line + "\r\n",
      line + "\r\n" + line.substr(0, line.size() / 2),
      "\r\r\n\n\r",
      line + std::string(100000, '-') + "\r\n",
  };
}

// {field, value} pairs of a line or record built through a field table.
using FieldPairs = std::vector<std::pair<std::string_view, std::string_view>>;

// A text line of `width` blanks with `values` in their fields, trailing
// blanks removed as text files hold them.
inline std::string textLine(const FieldTable& layout, const FieldPairs& values, size_t width = 80) {
  std::string line(width, ' ');
  for (const auto& [name, value] : values) layout.put(line, name, value);
  return trimRight(line);
}

// The lines of a text file, each ended by CR LF.
inline std::string textFile(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// `ridu2 import --data DIR --kind N OPTIONS FILE` with `bytes` as FILE and a
// fresh data directory DIR; the command's result and the contacts it stored.
struct CommandImport {
  CommandResult result;
  std::vector<StoredContact> stored;
};
inline CommandImport importByCommand(int kind, const std::string& bytes, const std::string& options = "--yes") {
  TempDir dir;
  createDataDirectory(dir / "data");
  writeFile(dir / "SOURCE.LOG", bytes);
  CommandImport out;
  out.result = runRidu2("import --data '" + (dir / "data").string() + "' --kind " + std::to_string(kind) + " " +
                        options + " '" + (dir / "SOURCE.LOG").string() + "'");
  out.stored = storedContacts(dir / "data");
  return out;
}

class ReaderHarness {
 public:
  ReaderHarness() {
    createDataDirectory(dataDir());
    suite.dataDirectory = dataDir();
    suite.keyboard = &keys;
    LoadSettings(suite.settingsFile(), suite.settings);
    for (size_t i = 1; i <= 16; ++i) suite.fieldWidths[i] = tables.logRecordWidths[i];
    loadStateTable(suite, states);
    database = std::make_unique<LogDatabase>(suite);
    database->open();
    pipeline = std::make_unique<StorePipeline>(suite, *database, control, run);
  }

  std::filesystem::path dataDir() const { return dir / "data"; }
  std::filesystem::path source(const std::string& name = "SOURCE.LOG") const { return dir / name; }

  ImportContext context(const std::filesystem::path& file) {
    return ImportContext{suite, file, record, run, tables, states, counties, *pipeline, control};
  }

  // Writes `bytes` as the source file and runs source kind `kind` on it.
  void import(int kind, const std::string& bytes) {
    writeFile(source(), bytes);
    importFile(kind, source());
  }
  void importFile(int kind, const std::filesystem::path& file) {
    ImportContext c = context(file);
    run.sourceFile = file.string();
    keepAsFuzzSeed(kind, file);
    runKind(kind, c);
    database->checkpoint();
  }

  // From now on, each confirmation keeps the screen's rows as it found them.
  void keepRowsAtConfirm() {
    control.onConfirm = [this] {
      rowsAtConfirm.clear();
      for (int r = 1; r <= Screen::kRows; ++r) rowsAtConfirm.push_back(suite.screen.rowText(r));
    };
  }
  // Row `row` (from 1) as the last confirmation found it; empty before any.
  std::string rowAtConfirm(int row) const {
    return row >= 1 && static_cast<size_t>(row) <= rowsAtConfirm.size() ? rowsAtConfirm[static_cast<size_t>(row - 1)]
                                                                          : std::string();
  }

  // Every stored contact, in the order of the index rows.
  std::vector<StoredContact> stored() const { return storedContacts(dataDir(), tables); }
  // `import`, then every contact stored so far.
  std::vector<StoredContact> importedContacts(int kind, const std::string& bytes) {
    import(kind, bytes);
    return stored();
  }

  TempDir dir;
  ScriptedKeyboard keys;
  Suite suite;
  RunState run;
  TransferRecord record;
  StartupTables tables = makeStartupTables();
  StateTable states;
  CountyTable counties;
  RecordingControl control;
  std::unique_ptr<LogDatabase> database;
  std::unique_ptr<StorePipeline> pipeline;
  std::vector<std::string> rowsAtConfirm;
};

// A record of `length` blanks with `call` at position `pos`.
inline std::string recordWithCall(size_t length, size_t pos, const std::string& call = "W1AW") {
  std::string r(length, ' ');
  putBytes(r, pos, call);
  return r;
}

// A file of source kind `kind` that holds one contact.
struct KindFile {
  int kind;
  std::string bytes;
  bool cutShortIsAnError = false;  // a file ending inside a contact ends in the input-past-end error
};

// Each file through `ridu2 import --kind N --yes` on one data directory: one
// record imported from each.
inline void expectEachKindImportsOneContact(const std::vector<KindFile>& files) {
  TempDir dir;
  const std::filesystem::path data = dir / "data";
  createDataDirectory(data);
  for (const KindFile& f : files) {
    const std::filesystem::path file = dir / ("KIND" + std::to_string(f.kind) + ".DAT");
    writeFile(file, f.bytes);
    CommandResult r = runRidu2("import --data '" + data.string() + "' --kind " + std::to_string(f.kind) + " --yes '" +
                               file.string() + "'");
    EXPECT_EQ(r.status, 0) << f.kind << r.err;
    EXPECT_EQ(r.out.substr(0, 19), "1 Records Imported\n") << "kind " << f.kind << ": " << r.out;
  }
}

// Each file imported with an override put before the QTH: every contact
// stored carries it once, as the record loop normalises each contact once.
inline void expectEachContactNormalisedOnce(const std::vector<KindFile>& files) {
  for (const KindFile& f : files) {
    ReaderHarness h;
    h.suite.text(setting::kFirstOverride + kQth) = "ZQ";
    h.suite.text(setting::kOverrideManner) = "2";  // put before the slot's text
    h.import(f.kind, f.bytes);
    const std::vector<StoredContact> stored = h.stored();
    EXPECT_FALSE(stored.empty()) << "kind " << f.kind;
    for (const StoredContact& contact : stored)
      EXPECT_TRUE(contact.qth.starts_with("ZQ") && !contact.qth.starts_with("ZQ ZQ"))
          << "kind " << f.kind << ": " << contact.qth;
  }
}

// Damaged copies of each file (bytes changed, cut short) and foreign bytes:
// the reader ends normally (or, for a format that says so, in the
// input-past-end error), and what it stored stays stored.
inline void expectDamagedInputsNeverCrash(const std::vector<KindFile>& files, unsigned seed = 1995) {
  std::mt19937 random(seed);
  std::string allBytes;
  for (int i = 0; i < 4096; ++i) allBytes.push_back(static_cast<char>(i % 256));
  for (const KindFile& f : files) {
    ReaderHarness h;
    std::vector<std::string> inputs = {
        "", "\x1a", std::string(1, 'A'), std::string(65536, 'A'), std::string(65536, '\0'), allBytes};
    for (int copy = 0; copy < 6 && !f.bytes.empty(); ++copy) {
      std::string damaged = f.bytes + f.bytes + f.bytes;
      for (int flip = 0; flip < 8; ++flip) damaged[random() % damaged.size()] = static_cast<char>(random() % 256);
      damaged.resize(damaged.size() - random() % f.bytes.size());
      inputs.push_back(damaged);
    }
    for (size_t size : {1u, 33u, 1000u, 5000u}) {
      std::string noise(size, ' ');
      for (char& c : noise) c = static_cast<char>(random() % 256);
      inputs.push_back(noise);
    }
    int32_t storedBefore = 0;
    for (const std::string& input : inputs) {
      try {
        h.import(f.kind, input);
      } catch (const RunTimeError& error) {
        h.database->checkpoint();
        EXPECT_TRUE(f.cutShortIsAnError && error.number() == kInputPastEnd)
            << "kind " << f.kind << ", " << input.size() << " bytes: " << error.what();
      }
      EXPECT_GE(h.run.recordsImported, storedBefore) << "kind " << f.kind;
      storedBefore = h.run.recordsImported;
    }
    EXPECT_EQ(h.stored().size(), static_cast<size_t>(h.run.recordsImported)) << "kind " << f.kind;
  }
}

// A source file that must end the reading cleanly with `stored` contacts
// kept and nothing on the error report.
struct EndingCase {
  const char* what;
  std::string bytes;
  size_t stored;
};

inline void expectCleanEndings(int kind, const std::vector<EndingCase>& cases) {
  for (const EndingCase& c : cases) {
    ReaderHarness h;
    EXPECT_NO_THROW(h.import(kind, c.bytes)) << c.what;
    EXPECT_EQ(h.stored().size(), c.stored) << c.what;
    EXPECT_TRUE(h.control.rejected.empty()) << c.what;
  }
}

// A file of three contacts the check accepts with the confirmation declined:
// none is stored and nothing is read after the first.
inline void expectDeclineToStop(int kind, const std::string& threeContacts) {
  ReaderHarness declined;
  declined.control.answerYes = false;
  declined.import(kind, threeContacts);
  EXPECT_TRUE(declined.stored().empty()) << "kind " << kind;
  EXPECT_EQ(declined.control.confirmations, 1) << "kind " << kind;
  EXPECT_EQ(declined.run.recordsRead, 1) << "kind " << kind;
  EXPECT_TRUE(declined.record.aborted()) << "kind " << kind;
}

// A file of three contacts stopped at each Escape check in turn, imported by
// `importInto` on a fresh harness, for a reader that makes the check before
// each record is read: a stop at check n keeps the n - 1 contacts before it
// (one waiting before the first stores nothing), and no check follows the
// last contact. `what` names the reader in a failure.
inline void expectEscapeCheckedBeforeEachRecord(const std::function<void(ReaderHarness&)>& importInto,
                                                const std::string& what) {
  struct Case {
    int stopAt;
    size_t stored;
    int abortFlag;
  };
  const Case cases[] = {{1, 0, 1}, {2, 1, 1}, {3, 2, 1}, {4, 3, 0}};
  for (const Case& c : cases) {
    ReaderHarness escaped;
    escaped.control.stopAtEscapeCheck = c.stopAt;
    importInto(escaped);
    EXPECT_EQ(escaped.stored().size(), c.stored) << what << ", stop at " << c.stopAt;
    EXPECT_EQ(escaped.run.recordsRead, static_cast<int32_t>(c.stored)) << what << ", stop at " << c.stopAt;
    EXPECT_EQ(escaped.run.abortFlag, c.abortFlag) << what << ", stop at " << c.stopAt;
    EXPECT_EQ(escaped.control.escapeChecks, std::min(c.stopAt, 3)) << what << ", stop at " << c.stopAt;
  }
}

// The same for a file of source kind `kind`, after the declined confirmation.
inline void expectEscapeCheckedBeforeEachRecord(int kind, const std::string& threeContacts) {
  expectDeclineToStop(kind, threeContacts);
  expectEscapeCheckedBeforeEachRecord([&](ReaderHarness& h) { h.import(kind, threeContacts); },
                                      "kind " + std::to_string(kind));
}

// A file of three contacts the check accepts, imported twice: the
// confirmation declined stores none and reads no further than the first; a
// stop asked at the second Escape check keeps the first two.
inline void expectDeclineAndEscapeToStop(int kind, const std::string& threeContacts) {
  expectDeclineToStop(kind, threeContacts);

  ReaderHarness stopped;
  stopped.control.stopAtEscapeCheck = 2;
  stopped.import(kind, threeContacts);
  EXPECT_EQ(stopped.stored().size(), 2u) << "kind " << kind;
  EXPECT_EQ(stopped.run.recordsRead, 2) << "kind " << kind;
  EXPECT_EQ(stopped.run.abortFlag, 1) << "kind " << kind;
}

// Each file imported on a fresh harness ends without an error, every record
// read either stored or listed as rejected.
inline void expectEveryRecordAccountedFor(int kind, const std::vector<std::string>& files) {
  for (size_t i = 0; i < files.size(); ++i) {
    ReaderHarness h;
    EXPECT_NO_THROW(h.import(kind, files[i])) << "kind " << kind << ", file " << i;
    EXPECT_EQ(h.run.recordsRead, h.run.recordsImported + h.run.recordsRejected) << "kind " << kind << ", file " << i;
  }
}

}  // namespace ridu2::test
