// The steps of storing one contact, each on its own: the country of its call,
// its award slot, its index keys, its log record and the record form's fit
// and keeping of it. Each reads a ring of prepared inputs, so the time per
// item is the step's own.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "record/award_summary.h"
#include "record/log_database.h"
#include "record/record_form.h"
#include "record/transfer_record.h"
#include "suite/keys.h"
#include "suite/logfiles.h"
#include "suite/settings.h"
#include "suite/suite.h"
#include "tools/setup.h"

namespace ridu2 {
namespace {

// An open log database on a fresh data directory made by `ridu2 setup`.
struct OpenDatabase {
  std::filesystem::path path;
  Suite suite;
  std::unique_ptr<LogDatabase> database;
  OpenDatabase() {
    path = std::filesystem::temp_directory_path() / ("ridu2-steps-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path);
    createDataDirectory(path);
    suite.dataDirectory = path;
    LoadSettings(suite.settingsFile(), suite.settings);
    LoadFieldWidths(suite);
    database = std::make_unique<LogDatabase>(suite);
    if (!database->open()) database.reset();
  }
  ~OpenDatabase() {
    if (database) database->close();
    std::filesystem::remove_all(path);
  }
};

// The benchmark's sample calls (a few, repeated), or calls made from the
// prefix table's own entries with an area digit and a suffix (thousands of
// distinct calls, as a contest log has them).
std::vector<std::string> callsOf(const LogDatabase& database, bool fromTable) {
  std::vector<std::string> calls;
  for (const TransferRecord& contact : bench::sampleContacts(false)) calls.push_back(contact.call());
  if (!fromTable) return calls;
  calls.clear();
  std::mt19937 random(7);
  for (const PrefixEntry& entry : database.prefixEntries()) {
    std::string call = entry.prefix;
    if (call.empty() || call.size() < 3) call += static_cast<char>('0' + random() % 10);
    for (int i = 0; i < 2; ++i) call += static_cast<char>('A' + random() % 26);
    if (random() % 16 == 0) call += "/P";
    calls.push_back(call);
  }
  std::shuffle(calls.begin(), calls.end(), random);
  return calls;
}

void countryOfCalls(benchmark::State& state, bool fromTable) {
  OpenDatabase open;
  if (!open.database) return state.SkipWithError("the data directory is incomplete");
  const std::vector<std::string> calls = callsOf(*open.database, fromTable);
  TransferRecord record = bench::sampleContacts(false)[0];
  record.flags().clear();
  size_t next = 0;
  for (auto _ : state) {
    record.call() = calls[next++ % calls.size()];
    benchmark::DoNotOptimize(countryNumber(open.suite, *open.database, record));
  }
  state.SetItemsProcessed(state.iterations());
}
void BM_CountryOfSampleCalls(benchmark::State& state) { countryOfCalls(state, false); }
void BM_CountryOfTableCalls(benchmark::State& state) { countryOfCalls(state, true); }

void BM_AwardSlot(benchmark::State& state) {
  const std::vector<TransferRecord> contacts = bench::sampleContacts(false);
  size_t next = 0;
  for (auto _ : state) benchmark::DoNotOptimize(AwardSlot(contacts[next++ % contacts.size()]));
  state.SetItemsProcessed(state.iterations());
}

void BM_IndexKeys(benchmark::State& state) {
  OpenDatabase open;
  if (!open.database) return state.SkipWithError("the data directory is incomplete");
  const std::vector<std::string> calls = callsOf(*open.database, true);
  std::string callbook, alpha;
  size_t next = 0;
  for (auto _ : state) {
    const std::string& call = calls[next++ % calls.size()];
    CallbookKey(callbook, call);
    AlphaKey(alpha, call);
    benchmark::DoNotOptimize(callbook.data());
    benchmark::DoNotOptimize(alpha.data());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_FormLogRecord(benchmark::State& state) {
  const std::vector<TransferRecord> contacts = bench::sampleContacts(false);
  char bytes[kLogRecordLength];
  size_t next = 0;
  for (auto _ : state) {
    formLogRecord(bytes, contacts[next++ % contacts.size()]);
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(state.iterations());
}

// Fit and keep, as every stored contact takes them; the form is drawn every
// 30 ms as in a transfer.
void BM_RecordFormFitAndStored(benchmark::State& state) {
  OpenDatabase open;
  if (!open.database) return state.SkipWithError("the data directory is incomplete");
  bench::AcceptingControl control;
  RecordForm form(open.suite, control);
  // Fitted once, a contact is fitted again unchanged: no copy per round.
  std::vector<TransferRecord> contacts = bench::sampleContacts(false);
  int32_t stored = 0;
  for (auto _ : state) {
    TransferRecord& record = contacts[static_cast<size_t>(stored) % contacts.size()];
    form.fit(record);
    form.stored(record, ++stored);
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_CountryOfSampleCalls)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_CountryOfTableCalls)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_AwardSlot)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_IndexKeys)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_FormLogRecord)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_RecordFormFitAndStored)->Unit(benchmark::kNanosecond);

}  // namespace
}  // namespace ridu2
