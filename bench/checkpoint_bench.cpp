// The checkpoints of a 1,000,000-contact import, one every 100 contacts as the
// store pipeline takes them: stored on the calling thread (the seconds of the
// storage thread's work, timed around each checkpoint, in seconds and in CPU
// seconds of the thread), and handed over to
// the storage thread (the seconds of the whole store loop, which the reading
// would share, how long the hand-overs made it wait, and the CPU seconds of
// the storage thread).
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "record/award_summary.h"
#include "record/log_database.h"
#include "suite/logfiles.h"
#include "suite/settings.h"
#include "suite/suite.h"
#include "tools/setup.h"

namespace ridu2 {
namespace {

namespace fs = std::filesystem;
constexpr int kContacts = 1000000;
constexpr int kCheckpointEvery = 100;

// CPU seconds of the calling thread, or of the whole process: less at the
// mercy of the machine's load than the wall clock.
double cpuSeconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
double threadSeconds() { return cpuSeconds(CLOCK_THREAD_CPUTIME_ID); }

void checkpoints(benchmark::State& state, bool onStorageThread) {
  const fs::path data = fs::temp_directory_path() / ("ridu2-checkpoint-bench-" + std::to_string(::getpid()));
  const std::vector<TransferRecord> samples = bench::sampleContacts(false);
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(data);
    createDataDirectory(data);
    Suite suite;
    suite.dataDirectory = data;
    LoadSettings(suite.settingsFile(), suite.settings);
    LogDatabase database(suite);
    database.open();
    if (onStorageThread) database.startStorageThread();
    state.ResumeTiming();
    double checkpointSeconds = 0, checkpointCpu = 0;
    const auto start = bench::Clock::now();
    const double processStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID), threadStart = threadSeconds();
    for (int n = 1; n <= kContacts; ++n) {
      const TransferRecord& record = samples[static_cast<size_t>(n) % samples.size()];
      const int code = SelectLogFile(record.call());
      const int32_t number = database.appendContact(code, record);
      database.insertIndexRow(code, number, record);
      addToAwardSummary(suite, database, record, code, number);
      if (n % kCheckpointEvery == 0) {
        const auto before = bench::Clock::now();
        const double cpuBefore = threadSeconds();
        database.handOverCheckpoint();
        checkpointCpu += threadSeconds() - cpuBefore;
        checkpointSeconds += bench::secondsSince(before);
      }
    }
    database.checkpoint();
    const double loop = bench::secondsSince(start);
    // The process's other thread is the storage thread.
    const double storageCpu = (cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processStart) - (threadSeconds() - threadStart);
    state.PauseTiming();
    database.close();
    fs::remove_all(data);
    state.ResumeTiming();
    state.counters["store_loop_s"] = loop;
    state.counters[onStorageThread ? "hand_over_s" : "checkpoints_s"] = checkpointSeconds;
    state.counters[onStorageThread ? "hand_over_cpu_s" : "checkpoints_cpu_s"] = checkpointCpu;
    if (onStorageThread) state.counters["storage_thread_cpu_s"] = storageCpu;
  }
}

void BM_CheckpointsStoredInPlace(benchmark::State& state) { checkpoints(state, false); }
void BM_CheckpointsOnTheStorageThread(benchmark::State& state) { checkpoints(state, true); }

BENCHMARK(BM_CheckpointsStoredInPlace)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_CheckpointsOnTheStorageThread)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace ridu2
