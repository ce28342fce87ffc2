// The goal of the 1,000,000-contact ADIF import, measured in one run: the
// whole `ridu2 import` (seconds, peak resident memory), the pure-JS parser
// adif-parser-ts parsing the same file beside it (bench/js, installed by
// bench/run-import-goal), the contacts a second before the close, and the
// stages of the import, each timed on its own:
//   - reading the source file (the floor),
//   - the ADIF reader, field mapping, normaliser and callsign check (a file of
//     the same shape whose calls the check rejects, so nothing is stored),
//   - the store stages, one contact after another as the store pipeline takes
//     them, each stage's calls timed by the cycle counter: record form,
//     log-record write, index row, award summary, checkpoints, and the close.
//     The checkpoints are timed where they are called, one at a time; in the
//     import the store steps run on the store stage's thread and the
//     checkpoints, in groups, on the storage thread, beside the reading.
// The figures are printed as a table after the benchmark's own line.
// A second benchmark imports one big file of each reader family.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>
#include <x86intrin.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "readers/dispatch.h"
#include "readers/import_context.h"
#include "readers/startup_tables.h"
#include "record/award_summary.h"
#include "record/log_database.h"
#include "record/record_form.h"
#include "record/run_state.h"
#include "record/state_tables.h"
#include "record/store_pipeline.h"
#include "suite/logfiles.h"
#include "suite/settings.h"
#include "suite/suite.h"
#include "suite/text.h"
#include "tests/block_fixture.h"
#include "tests/field_table.h"
#include "tools/setup.h"

namespace ridu2 {
namespace {

namespace fs = std::filesystem;
constexpr int kContacts = 1000000;
constexpr int kCheckpointEvery = 100;

using bench::Clock;
using bench::secondsSince;

struct Folder {
  fs::path path;
  explicit Folder(const char* name) : path(fs::temp_directory_path() / (name + std::to_string(::getpid()))) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Folder() { fs::remove_all(path); }
};

// A suite on a fresh data directory, as the import command sets it up.
struct FreshImport {
  explicit FreshImport(const fs::path& data) {
    fs::remove_all(data);
    createDataDirectory(data);
    suite.dataDirectory = data;
    LoadSettings(suite.settingsFile(), suite.settings);
    LoadFieldWidths(suite);
    opened = database.open();
    loadStateTable(suite, states);
  }
  Suite suite;
  LogDatabase database{suite};
  bool opened = false;
  bench::AcceptingControl control;
  RunState run;
  TransferRecord record;
  StartupTables tables = makeStartupTables();
  StateTable states;
  CountyTable counties;
  StorePipeline pipeline{suite, database, control, run};
};

double readFloorSeconds(const fs::path& file) {
  const auto start = Clock::now();
  const int fd = ::open(file.c_str(), O_RDONLY);
  std::vector<char> buffer(1 << 20);
  while (::read(fd, buffer.data(), buffer.size()) > 0) {
  }
  ::close(fd);
  return secondsSince(start);
}

// The import of `source` in this process: seconds until the close, and of the close.
void importInProcess(const fs::path& data, const fs::path& source, double& beforeClose, double& close,
                     int32_t& imported) {
  FreshImport in(data);
  in.database.startStorageThread();  // as the main flow stores
  in.pipeline.useStoreStage();
  ImportContext context{in.suite, source, in.record, in.run, in.tables, in.states, in.counties, in.pipeline,
                        in.control};
  const auto start = Clock::now();
  runKind(1, context);
  in.pipeline.drawPending();
  in.pipeline.checkpoint();
  in.pipeline.finish();
  in.database.flushToDisk();
  beforeClose = secondsSince(start);
  const auto closing = Clock::now();
  in.database.close();
  close = secondsSince(closing);
  imported = in.run.recordsImported;
}

struct Stage {
  const char* name;
  uint64_t ticks = 0;
  double seconds = 0;
};

// The store stages over 1,000,000 sample contacts, in the store pipeline's
// order; the cycle counter's ticks become seconds against the wall clock.
std::vector<Stage> storeStages(const fs::path& data) {
  std::vector<Stage> stages = {{"record form: fit, paced drawing"},
                               {"log-record write"},
                               {"index row: keys"},
                               {"award summary: band slot, prefix look-up"},
                               {"checkpoints, stored one at a time here: records, pending-table insert, COMMIT, headers, totals, awards"},
                               {"index close: rows moved, CREATE INDEX"}};
  FreshImport in(data);
  RecordForm form(in.suite, in.control);
  const std::vector<TransferRecord> samples = bench::sampleContacts(false);
  TransferRecord record;
  const auto start = Clock::now();
  const uint64_t startTicks = __rdtsc();
  auto timed = [&](Stage& stage, auto&& step) {
    const uint64_t before = __rdtsc();
    step();
    stage.ticks += __rdtsc() - before;
  };
  for (int32_t n = 1; n <= kContacts; ++n) {
    record = samples[static_cast<size_t>(n) % samples.size()];
    int code = 0;
    int32_t number = 0;
    timed(stages[0], [&] { form.fit(record); });
    timed(stages[1], [&] {
      code = SelectLogFile(record.call());
      number = in.database.appendContact(code, record);
    });
    timed(stages[2], [&] { in.database.insertIndexRow(code, number, record); });
    timed(stages[3], [&] { addToAwardSummary(in.suite, in.database, record, code, number); });
    timed(stages[0], [&] { form.stored(record, n); });
    record.clearContact();
    if (n % kCheckpointEvery == 0) timed(stages[4], [&] { in.database.checkpoint(); });
  }
  timed(stages[4], [&] {
    form.drawPending();
    in.database.checkpoint();
    in.database.flushToDisk();
  });
  timed(stages[5], [&] { in.database.close(); });
  const double secondsPerTick = secondsSince(start) / static_cast<double>(__rdtsc() - startTicks);
  for (Stage& stage : stages) stage.seconds = static_cast<double>(stage.ticks) * secondsPerTick;
  return stages;
}

fs::path jsParser() { return fs::path(RIDU2_SOURCE_DIR) / "bench/js/parse-adif.js"; }
bool haveJsParser() { return fs::exists(fs::path(RIDU2_SOURCE_DIR) / "bench/js/node_modules/adif-parser-ts"); }

void BM_ImportGoal(benchmark::State& state) {
  Folder folder("ridu2-goal-bench-");
  const fs::path source = folder.path / "BENCH.ADI", rejected = folder.path / "REJECTED.ADI";
  bench::writeAdif(source, kContacts, true);
  bench::writeAdif(rejected, kContacts, false);
  for (auto _ : state) {
    // The JS parser first, then the import, on a file both read from the cache.
    bench::ChildRun js;
    if (haveJsParser()) js = bench::runChild({"/usr/bin/node", "--max-old-space-size=8192", jsParser(), source});
    const fs::path data = folder.path / "data";
    fs::remove_all(data);
    createDataDirectory(data);
    const bench::ChildRun import =
        bench::runChild({RIDU2_BINARY, "import", "--data", data, "--kind", "1", "--yes", source});
    if (import.status != 0) state.SkipWithError("ridu2 import failed");

    double beforeClose = 0, close = 0, rejectedSeconds = 0, unused = 0;
    int32_t imported = 0, none = 0;
    importInProcess(data, source, beforeClose, close, imported);
    importInProcess(data, rejected, rejectedSeconds, unused, none);
    const double floor = readFloorSeconds(source);
    const std::vector<Stage> stages = storeStages(data);

    double jsSeconds = 0;
    long jsRecords = 0;
    if (js.status == 0) std::sscanf(js.out.c_str(), "%ld %lf", &jsRecords, &jsSeconds);
    state.counters["import_s"] = import.seconds;
    state.counters["import_rss_mb"] = static_cast<double>(import.maxRssKb) / 1024.0;
    state.counters["js_parse_s"] = js.seconds;
    state.counters["ratio_to_js"] = js.seconds > 0 ? import.seconds / js.seconds : 0;
    state.counters["before_close_per_s"] = kContacts / beforeClose;

    std::printf("\n1,000,000-contact ADIF import (%s)\n", source.c_str());
    std::printf("  ridu2 import: %.2f s, %.1f MB resident, %s\n", import.seconds,
                static_cast<double>(import.maxRssKb) / 1024.0, import.out.substr(0, import.out.find('\n')).c_str());
    if (js.status == 0)
      std::printf("  adif-parser-ts: %.2f s for the process (%.2f s parsing %ld records), %.0f MB resident\n",
                  js.seconds, jsSeconds, jsRecords, static_cast<double>(js.maxRssKb) / 1024.0);
    else
      std::printf("  adif-parser-ts: not run (bench/run-import-goal installs it into bench/js)\n");
    if (js.seconds > 0) std::printf("  ratio import / JS parse: %.2f (goal at most 0.5)\n", import.seconds / js.seconds);
    std::printf("  in process: %d contacts, %.2f s before the close (%.0f contacts a second; goal 1,000,000), "
                "close %.2f s\n",
                imported, beforeClose, kContacts / beforeClose, close);
    std::printf("\n  | stage | s |\n  |---|---|\n");
    std::printf("  | reading the 206 MB source (floor) | %.2f |\n", floor);
    std::printf("  | ADIF reader, field mapping, normaliser, callsign check | %.2f |\n", rejectedSeconds);
    for (const Stage& stage : stages) std::printf("  | %s | %.2f |\n", stage.name, stage.seconds);
    std::printf("\n  Each stage is timed on its own, one step after another. In the import the steps from the log-record\n"
                "  write to the award summary run on the store stage's thread and the checkpoints, gathered into\n"
                "  groups, on the storage thread, beside the reading; only the close waits for all of them.\n");
    std::fflush(stdout);
  }
  state.SetItemsProcessed(state.iterations() * kContacts);
}

// One big file of each reader family, 1,000,000 contacts each, imported by
// `ridu2 import`.
struct FamilyFile {
  const char* family;
  int kind;
  std::string name;
  std::string header;
  std::string (*contact)(int i);
};

const char* const kCalls[] = {"W1AW", "DL1ABC", "JA1XYZ", "G4XYZ", "VK2ABC"};

// Items (kind 2): 14 columns of 12 characters.
std::string itemLine(int i) {
  const char* const values[] = {kCalls[i % 5], "07/04/95", "23:05", "14.025", "599", "579", "Hans",
                                "Berlin",      "Yes",      "No",    "CW",     "100", "",    ""};
  std::string line;
  for (const char* value : values) line += fitWidth(value, 12);
  return line + "\r\n";
}

// Contact lines (kind 53): Cabrillo QSO lines.
std::string cabrilloLine(int i) {
  return std::string("QSO: 14025 CW 2024-01-01 1200 W1AW 599 14 ") + kCalls[i % 5] + " 599 " +
         std::to_string(1 + i % 40) + "\r\n";
}

// Random-access records (kind 41): 128-byte records after a 128-byte header.
std::string fixedRecord(int i) {
  std::string record =
      fitWidth(kCalls[i % 5], 12) + "07/04/95" + "23:05" + "14.025  " + "599 579 Hans Berlin Y N CW  100 ";
  record.resize(128, ' ');
  return record;
}

// Block stream (kind 20): 91-byte records of the first stream layout.
std::string streamRecord(int i) {
  static constexpr Field kLayout[] = {
      {"date", 11, 8},      {"time", 19, 5},        {"call", 24, 12},
      {"band code", 36, 2}, {"report sent", 40, 3}, {"report received", 43, 3},
      {"name and qth", 46, 39},
  };
  return test::record(FieldTable{kLayout}, 91,
                      {{"date", "07/04/95"},
                       {"time", "23:05"},
                       {"call", kCalls[i % 5]},
                       {"band code", " 3"},
                       {"report sent", "599"},
                       {"report received", "579"},
                       {"name and qth", "JOHN PARIS"}});
}

std::string blankHeader() {
  std::string header = "LOG FILE\r";
  header.resize(128, ' ');
  return header;
}

std::string streamHeader() {
  return test::firstBlock() + test::wholeBlock("STATION LOG\r\n") + std::string(70, 'F') + "\r\n";
}

void BM_ReaderFamilies(benchmark::State& state) {
  Folder folder("ridu2-family-bench-");
  const std::vector<FamilyFile> files = {
      {"items", 2, "ITEMS.TXT", "", itemLine},
      {"contact lines (text lines)", 53, "CONTEST.LOG", "START-OF-LOG: 3.0\r\nCONTEST: CQ-WW-CW\r\n", cabrilloLine},
      {"random-access records", 41, "FIXED.DAT", blankHeader(), fixedRecord},
      {"block stream", 20, "STREAM.DAT", streamHeader(), streamRecord},
  };
  for (auto _ : state) {
    std::printf("\n  | family (kind) | MB | s | contacts a second | MB resident | imported |\n"
                "  |---|---|---|---|---|---|\n");
    for (const FamilyFile& file : files) {
      const fs::path source = folder.path / file.name;
      {
        std::ofstream out(source, std::ios::binary);
        out << file.header;
        for (int i = 0; i < kContacts; ++i) out << file.contact(i);
      }
      const fs::path data = folder.path / "data";
      fs::remove_all(data);
      createDataDirectory(data);
      const bench::ChildRun import = bench::runChild(
          {RIDU2_BINARY, "import", "--data", data, "--kind", std::to_string(file.kind), "--yes", source});
      const std::string imported = import.out.substr(0, import.out.find(' '));
      std::printf("  | %s (%d) | %.0f | %.2f | %.0f | %.1f | %s |\n", file.family, file.kind,
                  static_cast<double>(fs::file_size(source)) / 1e6, import.seconds, kContacts / import.seconds,
                  static_cast<double>(import.maxRssKb) / 1024.0, imported.c_str());
      std::fflush(stdout);
      fs::remove(source);
    }
  }
}

BENCHMARK(BM_ImportGoal)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ReaderFamilies)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace ridu2
