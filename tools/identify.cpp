// Reading the start of a file as each kind: a scratch data directory for the
// readers' settings and tables, the first bytes of the file copied beside it,
// and a store and import control that score what the reader hands them.
#include "tools/identify.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string_view>
#include <optional>

#include "readers/dispatch.h"
#include "readers/import_context.h"
#include "readers/startup_tables.h"
#include "record/contact_store.h"
#include "record/import_control.h"
#include "record/run_state.h"
#include "record/state_tables.h"
#include "record/transfer_record.h"
#include "suite/bands.h"
#include "suite/errors.h"
#include "suite/files.h"
#include "suite/keyboard.h"
#include "suite/numbers.h"
#include "suite/settings.h"
#include "suite/suite.h"
#include "tools/command_line.h"
#include "tools/setup.h"

namespace ridu2 {

namespace {

namespace fs = std::filesystem;

constexpr size_t kShownKinds = 5;

bool digits(const std::string& text, size_t from, size_t count) {
  for (size_t i = from; i < from + count; ++i)
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
  return true;
}

int number(const std::string& text, size_t from) { return (text[from] - '0') * 10 + (text[from + 1] - '0'); }

// MM/DD/YY of the calendar (29 February in every year whose two digits are divisible by 4).
bool isRealDate(const std::string& date) {
  if (date.size() != 8 || date[2] != '/' || date[5] != '/' || !digits(date, 0, 2) || !digits(date, 3, 2) ||
      !digits(date, 6, 2))
    return false;
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const int month = number(date, 0), day = number(date, 3), year = number(date, 6);
  if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return false;
  return !(month == 2 && day == 29 && year % 4 != 0);
}

bool isRealTime(const std::string& time) {
  return time.size() == 5 && time[2] == ':' && digits(time, 0, 2) && digits(time, 3, 2) && number(time, 0) < 24 &&
         number(time, 3) < 60;
}

bool isOnABand(const std::string& frequency) { return bandOfFrequency(leadingNumber(frequency)) != nullptr; }

// Hands every contact the reader stores to the reading, and stops the reader
// (as a declined confirmation does) once it has read enough.
class ScoringStore : public ContactStore {
 public:
  ScoringStore(RunState& run, KindReading& reading) : run_(run), reading_(reading) {}
  void store(TransferRecord& record) override {
    // The call passed the check to get here; the other three fields make up the rest.
    const int fields = 1 + isRealDate(record.date()) + isRealTime(record.time()) + isOnABand(record.frequency());
    // The fields the reader filled break ties between kinds that both find the
    // contacts: the one that accounts for more of each record reads it better.
    int filled = 0;
    for (int slot = 1; slot <= kContactSlots; ++slot) filled += !record[slot].empty();
    reading_.score += fields / 4.0 + filled / 100.0;
    if (fields >= 3) ++reading_.plausible;
    ++run_.recordsImported;
    record.clearContact();
    if (run_.recordsRead >= kIdentifyMostContacts) record[kCall] = kAbortSentinel;
  }
  void showContact(TransferRecord&) override {}

 private:
  RunState& run_;
  KindReading& reading_;
};

// Written past the streams, which cost more to make than the sample to write.
void writeSample(const fs::path& file, std::string_view bytes) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  bool written = fd >= 0;
  while (written && !bytes.empty()) {
    const ssize_t done = ::write(fd, bytes.data(), bytes.size());
    if (done < 0 && errno == EINTR) continue;
    written = done > 0;
    if (written) bytes.remove_prefix(static_cast<size_t>(done));
  }
  if (fd >= 0 && ::close(fd) != 0) written = false;
  if (!written) throw RunTimeError(kDiskFull, "cannot write " + file.string());
}

// The files a reader usually finds beside the source file (the second file
// of a two-file log), when they lie beside the file being identified: the
// first bytes of each copied beside the sample, once, and named by the path
// of that copy, so no file of the same name in the working folder is read.
// A name looked for in vain is not looked for again in the same look.
class FilesBeside {
 public:
  FilesBeside(const fs::path& folder, const fs::path& scratch) : folder_(folder), scratch_(scratch) {}
  // The copy's path, or empty when no file of that name (in any case) is there or it cannot be read.
  std::string find(const std::string& name) {
    const fs::path copy = scratch_ / name;
    if (std::find(copied_.begin(), copied_.end(), name) != copied_.end()) return copy.string();
    if (std::find(missing_.begin(), missing_.end(), name) != missing_.end()) return {};
    if (!copied(findFileNoCase(folder_ / name), copy)) {
      missing_.push_back(name);
      return {};
    }
    copied_.push_back(name);
    return copy.string();
  }
  // The names of the copies made.
  const std::vector<std::string>& copies() const { return copied_; }

 private:
  static bool copied(const fs::path& found, const fs::path& copy) {
    if (found.empty()) return false;
    try {
      InputFile input(found);
      writeSample(copy, input.read(kIdentifySampleBytes));
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }

  fs::path folder_, scratch_;
  std::vector<std::string> copied_, missing_;
};

// The keys of a reading: each question's default (Enter), given at once, so
// the dialogs of the readers, which nobody sees, are not drawn. A reader that
// keeps asking is stopped with a run-time error, as a spent script stops it.
class DefaultKeys : public Keyboard {
 public:
  std::string waitKey() override {
    if (++given_ > kMostDefaults) throw RunTimeError(kIllegalFunctionCall, "a reading keeps asking");
    return key::kEnter;
  }
  std::optional<std::string> pollKey() override { return std::nullopt; }
  bool keyGiven() const override { return true; }

 private:
  static constexpr int kMostDefaults = 500;
  int given_ = 0;
};

// Answers every question with its default (a file the reader usually finds
// beside the source, when it is there), shows nothing, and stops the
// reading at the Escape check once enough records were read.
class QuietControl : public ImportControl {
 public:
  QuietControl(RunState& run, FilesBeside& beside) : run_(run), beside_(beside) {}
  void showStatus(const std::string&) override {}
  bool confirmTransfer() override { return true; }
  void startProgress(int32_t) override {}
  void showCount(int32_t) override {}
  bool escapeCheck() override { return run_.recordsRead >= kIdentifyMostContacts; }
  void reportRejected(const TransferRecord&) override {}
  bool lineEditor(LineEntry& entry) override {
    if (!entry.usualFile.empty())
      if (std::string copy = beside_.find(entry.usualFile); !copy.empty()) entry.value = copy;
    return true;
  }
  bool yesNo(const std::string&, int) override { return true; }

 private:
  RunState& run_;
  FilesBeside& beside_;
};

// The first bytes of the file in a scratch folder, and the data directory
// the readers take their settings and tables from: the one given (only read),
// else one of its own in the scratch folder. All is removed at the end. The
// sample is written past the data files' layer, so an import's own writes are
// all that layer sees.
class Workbench {
 public:
  Workbench(const fs::path& file, const fs::path& dataDirectory) {
    std::string pattern = (fs::temp_directory_path() / "ridu2-identify-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
      throw RunTimeError(kPermissionDenied, "cannot make a scratch folder in " + fs::temp_directory_path().string());
    root_ = pattern;
    try {
      InputFile input(file);
      // The readers find a file whatever the case of its name; an upper-case name reads as typed.
      sample_ = root_ / ("SAMPLE" + file.extension().string());
      writeSample(sample_, input.read(kIdentifySampleBytes));
      beside_.emplace(file.parent_path().empty() ? fs::path(".") : file.parent_path(), root_);
      data_ = dataDirectory;
      if (data_.empty()) {
        data_ = root_ / "data";
        const fs::path countries = root_ / "cty.csv";
        // One entity is enough: nothing is stored, so no country is looked up.
        writeSample(countries, "K,United States,291,NA,5,8,37.53,91.67,5.0,K;\n");
        createDataDirectory(data_, countries);
      }
      loadDataFiles();
    } catch (...) {
      std::error_code ignored;
      fs::remove_all(root_, ignored);
      throw;
    }
  }
  // The sample and the copies beside it are all a look writes in a given
  // data directory's case: removed by name, which costs less than a walk of
  // the folder; anything else there is walked away.
  ~Workbench() {
    if (beside_ && data_ != root_ / "data") {
      ::unlink(sample_.c_str());
      for (const std::string& name : beside_->copies()) ::unlink((root_ / name).c_str());
      if (::rmdir(root_.c_str()) == 0) return;
    }
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  Workbench(const Workbench&) = delete;
  Workbench& operator=(const Workbench&) = delete;

  KindReading read(const DispatchRow& row) {
    KindReading reading;
    reading.kind = row.kind;
    reading.reader = row.reader;
    // Data files that do not load leave every kind with nothing read.
    if (!loaded_) return reading;
    // Assigned, not built anew: the strings keep their room from the last
    // kind, so a reading allocates little. The same for the start-up tables.
    // The suite's tables, which no reading changes, were copied once.
    Suite& suite = scratchSuite_;
    static_cast<SuiteState&>(suite) = suite_;
    DefaultKeys keys;
    suite.keyboard = &keys;
    RunState run;
    run.sourceKind = static_cast<int16_t>(row.kind);
    run.sourceFile = sample_.string();
    TransferRecord record;
    StartupTables& tables = scratchTables_;
    tables = startupTables_;
    CountyTable counties;
    QuietControl control(run, *beside_);
    ScoringStore store(run, reading);
    try {
      ImportContext context{suite, sample_, record, run, tables, states_, counties, store, control};
      runReader(row, context);
    } catch (const std::exception&) {
      // A reader that gives up on the file (a run-time error) has read what it counted.
    }
    reading.read = run.recordsRead;
    reading.bytesLeftOver = run.bytesLeftOver;
    return reading;
  }

 private:
  // The settings and tables every reader starts from, loaded once: each
  // kind's reading gets a copy of the suite's settings and tables, as fresh
  // as a load of its own, and reads the one state table, which no reader
  // changes (the readers' context holds it read-only).
  void loadDataFiles() {
    suite_.dataDirectory = data_;
    try {
      LoadSettings(suite_.settingsFile(), suite_.settings);
      PrepareSettings(suite_.settings);
      LoadCharacterSets(suite_);
      LoadFieldLabels(suite_);
      LoadFieldWidths(suite_);
      LoadLookupTable(suite_);
      loadStateTable(suite_, states_);
      scratchSuite_ = suite_;
      loaded_ = true;
    } catch (const std::exception&) {
    }
  }

  fs::path root_, sample_, data_;
  std::optional<FilesBeside> beside_;
  Suite suite_, scratchSuite_;
  const StartupTables startupTables_ = makeStartupTables();
  StartupTables scratchTables_;
  StateTable states_;
  bool loaded_ = false;
};

// Plausible readings first; among them more plausible contacts, then a
// larger share of them, then fewer bytes left after the last record (of
// variants that differ in record length, the one whose length divides the
// data), then the better fields; the kind number last.
bool better(const KindReading& a, const KindReading& b) {
  if (a.isPlausible() != b.isPlausible()) return a.isPlausible();
  if (a.plausible != b.plausible) return a.plausible > b.plausible;
  const int64_t shareA = int64_t{a.plausible} * std::max(b.read, 1), shareB = int64_t{b.plausible} * std::max(a.read, 1);
  if (shareA != shareB) return shareA > shareB;
  if (a.bytesLeftOver != b.bytesLeftOver) return a.bytesLeftOver < b.bytesLeftOver;
  if (a.score != b.score) return a.score > b.score;
  return a.kind < b.kind;
}

// Every kind's reading best first; `known` is taken as its kind's reading
// instead of reading that kind again.
std::vector<KindReading> ranked(Workbench& bench, const KindReading* known = nullptr) {
  std::vector<KindReading> readings;
  for (const DispatchRow& row : dispatchTable())
    readings.push_back(known && known->kind == row.kind ? *known : bench.read(row));
  std::stable_sort(readings.begin(), readings.end(), better);
  return readings;
}

}  // namespace

std::vector<KindReading> rankKinds(const fs::path& file, const fs::path& dataDirectory) {
  Workbench bench(file, dataDirectory);
  return ranked(bench);
}

KindLook lookAtKind(const fs::path& file, int kind, const fs::path& dataDirectory) {
  const DispatchRow* row = dispatchRow(kind);
  if (!row) throw RunTimeError(kIllegalFunctionCall, "there is no kind " + std::to_string(kind));
  Workbench bench(file, dataDirectory);
  KindLook look;
  look.chosen = bench.read(*row);
  if (!look.chosen.isPlausible()) look.ranked = ranked(bench, &look.chosen);
  return look;
}

int identifyCommand(const std::vector<std::string>& args) {
  ParsedArguments parsed = parseArguments(args, {}, {"--all"});
  const bool all = parsed.has("--all");
  if (parsed.positional.size() != 1) throw UsageError("one FILE to identify");
  const std::string& file = parsed.positional[0];
  std::error_code error;
  if (!fs::is_regular_file(file, error)) throw RunTimeError(kFileNotFound, "file " + file + " not found");
  std::vector<KindReading> readings = rankKinds(file);
  size_t shown = 0;
  for (const KindReading& reading : readings) {
    if (!all && (!reading.isPlausible() || shown == kShownKinds)) break;
    if (shown++ == 0) std::printf("kind  source                              contacts  plausible\n");
    std::printf("%4d  %-34s %9d  %8d%%\n", reading.kind, reading.reader.c_str(), static_cast<int>(reading.read),
                reading.plausiblePercent());
  }
  if (readings.empty() || !readings.front().isPlausible()) {
    std::printf("none: no kind reads %s as a log of contacts\n", file.c_str());
    return 1;
  }
  return 0;
}

}  // namespace ridu2
