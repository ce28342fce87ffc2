// `ridu2 export` of a log file of 1,000,000 contacts (LOG001.DAT written
// directly) to an ADIF file. The goal is at least 200,000 contacts a second
// with under 20 MB resident: the log file is streamed, one record at a time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/bench_support.h"
#include "record/log_database.h"
#include "suite/bytes.h"
#include "suite/text.h"
#include "tools/log_commands.h"
#include "tools/setup.h"

namespace ridu2 {
namespace {

constexpr int kContacts = 1000000;

std::string logRecord(int i) {
  const std::string fields[] = {"DL" + std::to_string(i % 10) + "ABC", "07/04/95", "23:05", "14.0", "599", "579",
                                "Hans", "Berlin", "Y", "N", "CW", "100", "007", "/q14 /i28 /D230 tnx", "25"};
  std::string record;
  for (size_t k = 1; k <= 15; ++k) record += fitWidth(fields[k - 1], static_cast<size_t>(kLogFieldWidths[k]));
  return record + singleBytes(0);
}

void exportLog(benchmark::State& state) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("ridu2-export-bench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  createDataDirectory(folder / "data");
  {
    std::ofstream log(folder / "data" / "LOG001.DAT", std::ios::binary);
    log << fitWidth(fitWidth("DX", 12) + le32Bytes(kContacts) + "    " + le32Bytes(0), 128);
    for (int i = 0; i < kContacts; ++i) log << logRecord(i);
  }
  const std::vector<std::string> args = {"--data", (folder / "data").string(), "--out", (folder / "out.adi").string()};
  for (auto _ : state) benchmark::DoNotOptimize(exportCommand(args));
  state.SetItemsProcessed(state.iterations() * kContacts);
  state.counters["max_rss_kb"] = static_cast<double>(bench::maxResidentKb());
  std::filesystem::remove_all(folder);
}

BENCHMARK(exportLog)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace ridu2
