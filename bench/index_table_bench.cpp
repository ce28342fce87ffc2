// The close of the index table after an import of 1,000,000 contacts: the
// pending rows moved into LITable, its indexes built, the file written out;
// and the close after a second import of some of that size into a table that
// holds 1,000,000 rows already. The rows go in untimed, a checkpoint every
// hundred as an import does. The peak resident memory of the process
// so far is reported beside the time: the close's sort is the import's largest
// use of memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "suite/index_table.h"

namespace ridu2 {
namespace {

constexpr int kRows = 1000000;
constexpr int kCheckpointEvery = 100;

// Keys spread like callsigns: a few hundred distinct prefixes, many contacts each.
IndexRow rowNumber(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "K%dX%d", n % 997, n % 13);
  const std::string call = text;
  return {call, call, 40000.0 + n % 9000 + (n % 1440) / 1440.0, static_cast<int16_t>(1 + n % 2), n};
}

double processSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

double peakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

// Rows `first` to `last`, checkpointed every hundred.
void insertRows(IndexedTable& table, int first, int last) {
  for (int n = first; n <= last; ++n) {
    table.insert(rowNumber(n));
    if (n % kCheckpointEvery == 0) table.checkpoint();
  }
}

void BM_IndexTableClose(benchmark::State& state) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("ridu2-index-bench-" + std::to_string(::getpid()));
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "LOGINDEX.INX";
    IndexedTable::create(file);
    if (state.range(0) > 0) {
      IndexedTable first;
      first.open(file);
      insertRows(first, 1, kRows);
      first.close();
    }
    const int pending = state.range(0) > 0 ? static_cast<int>(state.range(0)) : kRows;
    IndexedTable table;
    table.open(file);
    insertRows(table, kRows + 1, kRows + pending);
    const double cpuBefore = processSeconds();
    state.ResumeTiming();
    table.close();
    state.counters["close_cpu_s"] = processSeconds() - cpuBefore;
    state.counters["peak_rss_mb"] = peakResidentMegabytes();
  }
  std::filesystem::remove_all(folder);
}

// 0: the first import into an empty table; n: n rows more into a table of
// 1,000,000 (150,000 rebuild the indexes, 60,000 go in through them).
BENCHMARK(BM_IndexTableClose)->Arg(0)->Arg(60000)->Arg(150000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace ridu2
