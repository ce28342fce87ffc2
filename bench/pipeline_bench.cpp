// The store pipeline alone: accepted contacts stored into a fresh data
// directory on the headless screen, without a reader. The goal is at least
// 200,000 contacts a second on one core, with memory that stays flat.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "record/log_database.h"
#include "record/run_state.h"
#include "record/store_pipeline.h"
#include "record/transfer_record.h"
#include "suite/numbers.h"
#include "suite/settings.h"
#include "suite/suite.h"
#include "tools/setup.h"

namespace ridu2 {
namespace {

// A fresh data directory made by `ridu2 setup`, removed again at the end.
struct FreshDataDirectory {
  std::filesystem::path path;
  FreshDataDirectory() {
    path = std::filesystem::temp_directory_path() / ("ridu2-pipeline-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path);
    createDataDirectory(path);
  }
  ~FreshDataDirectory() { std::filesystem::remove_all(path); }
};

void storeContacts(benchmark::State& state, bool withCode) {
  FreshDataDirectory data;
  Suite suite;
  suite.dataDirectory = data.path;
  LoadSettings(suite.settingsFile(), suite.settings);
  LoadFieldWidths(suite);
  suite.clockText = [] { return std::string("12:00:00"); };
  LogDatabase database(suite);
  if (!database.open()) {
    state.SkipWithError("the data directory is incomplete");
    return;
  }
  bench::AcceptingControl control;
  RunState run;
  StorePipeline pipeline(suite, database, control, run);
  const std::vector<TransferRecord> contacts = bench::sampleContacts(withCode);

  TransferRecord record;
  size_t next = 0;
  long residentAtStart = 0;
  for (auto _ : state) {
    record = contacts[next++ % contacts.size()];
    pipeline.store(record);
    if (next == 1000) residentAtStart = bench::maxResidentKb();
  }
  database.checkpoint();
  database.flushToDisk();
  database.close();
  state.SetItemsProcessed(state.iterations());
  state.counters["rss_growth_kb"] = static_cast<double>(bench::maxResidentKb() - residentAtStart);
}

void BM_StorePipeline(benchmark::State& state) { storeContacts(state, false); }
void BM_StorePipelineWithCodes(benchmark::State& state) { storeContacts(state, true); }

BENCHMARK(BM_StorePipeline)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_StorePipelineWithCodes)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
}  // namespace ridu2
