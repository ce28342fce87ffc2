// A generated ADIF file of 1,000,000 contacts imported headless through the
// ADIF reader and the real store pipeline into a fresh data directory. The
// goal is at least 100,000 contacts a second with under 50 MB resident.
// The second benchmark gives every contact a callsign the check rejects, so
// it measures the reader and the record loop without the storing. The third
// runs the real `ridu2 import` on the file, start-up, summary and the closing
// of the index table included, and reports the peak memory of that process;
// the fourth does so with `--duplicates skip`. The fifth reads the file of
// valid calls into a store that keeps nothing: the ADIF reader with the record
// loop, the normaliser and the callsign check, and no storing.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "bench/bench_support.h"
#include "readers/dispatch.h"
#include "readers/import_context.h"
#include "readers/startup_tables.h"
#include "record/contact_store.h"
#include "record/log_database.h"
#include "record/run_state.h"
#include "record/state_tables.h"
#include "record/store_pipeline.h"
#include "record/transfer_record.h"
#include "suite/numbers.h"
#include "suite/settings.h"
#include "suite/suite.h"
#include "tools/setup.h"

namespace ridu2 {
namespace {

constexpr int kContacts = 1000000;

// A fresh folder of the benchmark's own, holding the generated file BENCH.ADI.
std::filesystem::path folderWithAdif(const std::string& name, bool validCalls) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  bench::writeAdif(folder / "BENCH.ADI", kContacts, validCalls);
  return folder;
}

void importAdif(benchmark::State& state, bool validCalls) {
  const std::filesystem::path folder = folderWithAdif("ridu2-adif-bench-", validCalls);
  const std::filesystem::path source = folder / "BENCH.ADI";

  for (auto _ : state) {
    state.PauseTiming();
    const std::filesystem::path data = folder / "data";
    std::filesystem::remove_all(data);
    createDataDirectory(data);
    Suite suite;
    suite.dataDirectory = data;
    LoadSettings(suite.settingsFile(), suite.settings);
    LoadFieldWidths(suite);
    LogDatabase database(suite);
    if (!database.open()) {
      state.SkipWithError("the data directory is incomplete");
      break;
    }
    bench::AcceptingControl control;
    RunState run;
    TransferRecord record;
    StartupTables tables = makeStartupTables();
    StateTable states;
    loadStateTable(suite, states);
    CountyTable counties;
    StorePipeline pipeline(suite, database, control, run);
    ImportContext context{suite, source, record, run, tables, states, counties, pipeline, control};
    state.ResumeTiming();

    runKind(1, context);
    database.checkpoint();
    database.flushToDisk();
    database.close();

    state.counters["imported"] = run.recordsImported;
    state.counters["rejected"] = run.recordsRejected;
  }
  state.SetItemsProcessed(state.iterations() * kContacts);
  state.counters["max_rss_mb"] = static_cast<double>(bench::maxResidentKb()) / 1024.0;
  std::filesystem::remove_all(folder);
}

// `ridu2 import` of the file into a fresh data directory, as a child process
// (with `--duplicates skip` when `skipDuplicates`); returns its exit status and
// peak resident memory.
int runImportCommand(const std::filesystem::path& data, const std::filesystem::path& source, long& maxRssKb,
                     bool skipDuplicates = false) {
  pid_t child = ::fork();
  if (child == 0) {
    std::freopen("/dev/null", "w", stdout);
    if (skipDuplicates)
      ::execl(RIDU2_BINARY, "ridu2", "import", "--data", data.c_str(), "--kind", "1", "--yes", "--duplicates", "skip",
              source.c_str(), static_cast<char*>(nullptr));
    else
      ::execl(RIDU2_BINARY, "ridu2", "import", "--data", data.c_str(), "--kind", "1", "--yes", source.c_str(),
              static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  maxRssKb = usage.ru_maxrss;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

void importByCommand(benchmark::State& state, bool skipDuplicates) {
  const std::filesystem::path folder = folderWithAdif("ridu2-adif-command-bench-", true);
  const std::filesystem::path source = folder / "BENCH.ADI";
  long maxRssKb = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::filesystem::path data = folder / "data";
    std::filesystem::remove_all(data);
    createDataDirectory(data);
    state.ResumeTiming();
    if (runImportCommand(data, source, maxRssKb, skipDuplicates) != 0) state.SkipWithError("ridu2 import failed");
  }
  state.SetItemsProcessed(state.iterations() * kContacts);
  state.counters["max_rss_mb"] = static_cast<double>(maxRssKb) / 1024.0;
  std::filesystem::remove_all(folder);
}

void BM_AdifImportCommand(benchmark::State& state) { importByCommand(state, false); }
// The same with the duplicate check on: every contact is looked up in, and
// added to, the set of fingerprints; the goal stays the same, memory included.
void BM_AdifImportCommandSkippingDuplicates(benchmark::State& state) { importByCommand(state, true); }

// Takes every accepted contact and keeps nothing of it.
class DiscardingStore : public ContactStore {
 public:
  void store(TransferRecord& record) override {
    ++stored;
    record.clearContact();
  }
  void showContact(TransferRecord&) override {}
  int64_t stored = 0;
};

void BM_AdifReadToNothing(benchmark::State& state) {
  const std::filesystem::path folder = folderWithAdif("ridu2-adif-read-bench-", true);
  const std::filesystem::path source = folder / "BENCH.ADI";
  Suite suite;
  suite.dataDirectory = folder / "data";
  createDataDirectory(suite.dataDirectory);
  LoadSettings(suite.settingsFile(), suite.settings);
  LoadFieldWidths(suite);
  bench::AcceptingControl control;
  StartupTables tables = makeStartupTables();
  StateTable states;
  loadStateTable(suite, states);
  CountyTable counties;
  for (auto _ : state) {
    RunState run;
    TransferRecord record;
    DiscardingStore store;
    ImportContext context{suite, source, record, run, tables, states, counties, store, control};
    runKind(1, context);
    if (store.stored != kContacts) state.SkipWithError("not every contact was read");
  }
  state.SetItemsProcessed(state.iterations() * kContacts);
  std::filesystem::remove_all(folder);
}

void BM_AdifImport(benchmark::State& state) { importAdif(state, true); }
void BM_AdifReadRejected(benchmark::State& state) { importAdif(state, false); }

BENCHMARK(BM_AdifImport)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AdifReadRejected)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AdifReadToNothing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdifImportCommand)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_AdifImportCommandSkippingDuplicates)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace ridu2
