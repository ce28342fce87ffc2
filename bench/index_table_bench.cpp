// The close of the index table after an import of 1,000,000 contacts: the
// pending rows moved into LITable, its indexes built, the file written out.
// The rows go in untimed, a checkpoint every hundred as an import does.
#include <benchmark/benchmark.h>
#include <unistd.h>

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
  const std::string call = "K" + std::to_string(n % 997) + "X" + std::to_string(n % 13);
  return {call, call, 40000.0 + n % 9000 + (n % 1440) / 1440.0, static_cast<int16_t>(1 + n % 2), n};
}

double processSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

void BM_IndexTableClose(benchmark::State& state) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("ridu2-index-bench-" + std::to_string(::getpid()));
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "LOGINDEX.INX";
    IndexedTable::create(file);
    IndexedTable table;
    table.open(file);
    for (int n = 1; n <= kRows; ++n) {
      table.insert(rowNumber(n));
      if (n % kCheckpointEvery == 0) table.checkpoint();
    }
    const double cpuBefore = processSeconds();
    state.ResumeTiming();
    table.close();
    state.counters["close_cpu_s"] = processSeconds() - cpuBefore;
  }
  std::filesystem::remove_all(folder);
}

BENCHMARK(BM_IndexTableClose)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace ridu2
