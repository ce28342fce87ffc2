// The store pipeline alone: accepted contacts stored into a fresh data
// directory on the headless screen, without a reader. The goal is at least
// 200,000 contacts a second on one core, with memory that stays flat. With
// the storage thread the CPU time is the reading thread's share alone.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "record/award_summary.h"
#include "record/log_database.h"
#include "record/record_form.h"
#include "record/run_state.h"
#include "record/store_pipeline.h"
#include "record/transfer_record.h"
#include "suite/keys.h"
#include "suite/logfiles.h"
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

// `onThread`: the checkpoints are stored on the storage thread, as in the
// import, so the CPU time is the reading thread's own per-contact work;
// `withStage`: the contacts too are stored on the store stage, as in the
// import, and the CPU time is what the hand-over leaves the reading thread.
void storeContacts(benchmark::State& state, bool withCode, bool onThread = false, bool withStage = false) {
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
  if (onThread) database.startStorageThread();
  bench::AcceptingControl control;
  RunState run;
  StorePipeline pipeline(suite, database, control, run);
  if (withStage) pipeline.useStoreStage();
  const std::vector<TransferRecord> contacts = bench::sampleContacts(withCode);

  TransferRecord record;
  size_t next = 0;
  long residentAtStart = 0;
  for (auto _ : state) {
    record = contacts[next++ % contacts.size()];
    pipeline.store(record);
    if (next == 1000) residentAtStart = bench::maxResidentKb();
  }
  pipeline.checkpoint();
  pipeline.finish();
  database.flushToDisk();
  database.close();
  state.SetItemsProcessed(state.iterations());
  state.counters["rss_growth_kb"] = static_cast<double>(bench::maxResidentKb() - residentAtStart);
}

void BM_StorePipeline(benchmark::State& state) { storeContacts(state, false); }
void BM_StorePipelineWithCodes(benchmark::State& state) { storeContacts(state, true); }
void BM_StorePipelineStorageThread(benchmark::State& state) { storeContacts(state, false, true); }
void BM_StorePipelineStoreStage(benchmark::State& state) { storeContacts(state, false, true, true); }

// The reading thread's own steps of a stored contact, as the store pipeline
// takes them, without the checkpoints (stored on the storage thread in the
// import; here they are left out of the timing): what the reader's hand-over
// of a contact costs that thread.
void BM_StoreStepsWithoutCheckpoints(benchmark::State& state) {
  FreshDataDirectory data;
  Suite suite;
  suite.dataDirectory = data.path;
  LoadSettings(suite.settingsFile(), suite.settings);
  LoadFieldWidths(suite);
  LogDatabase database(suite);
  if (!database.open()) {
    state.SkipWithError("the data directory is incomplete");
    return;
  }
  bench::AcceptingControl control;
  RecordForm form(suite, control);
  const std::vector<TransferRecord> contacts = bench::sampleContacts(false);
  TransferRecord record;
  int32_t stored = 0;
  for (auto _ : state) {
    record = contacts[static_cast<size_t>(stored) % contacts.size()];
    form.fit(record);
    const int code = SelectLogFile(record[kCall]);
    const int32_t number = database.appendContact(code, record);
    const int16_t day = DayNumber(record.date());
    database.insertIndexRow(code, number, record, day);
    addToAwardSummary(suite, database, record, code, number, day);
    form.stored(record, ++stored);
    record.clearContact();
    if (stored % 100 == 0) {
      state.PauseTiming();
      database.checkpoint();
      state.ResumeTiming();
    }
  }
  database.checkpoint();
  database.close();
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_StorePipeline)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_StorePipelineWithCodes)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_StorePipelineStorageThread)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_StorePipelineStoreStage)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_StoreStepsWithoutCheckpoints)->Unit(benchmark::kNanosecond)->MinTime(2.0);

}  // namespace
}  // namespace ridu2
