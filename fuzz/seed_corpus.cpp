// ridu2_fuzz_seeds OUT [CAPTURED]: writes the seed corpora of the fuzz targets.
// OUT/import gets every source file the reader tests imported (CAPTURED/kind-N/*,
// kept there by the tests when RIDU2_SEED_CORPUS names CAPTURED) and the sample
// sources of every kind of the dispatch table, whole and cut short
// (tests/sample_sources.h);
// OUT/fault_import the first sample source of every kind and an ADIF log long
// enough for a checkpoint inside the run, each with a few failing calls;
// OUT/data_files the settings, import choices and state table of a fresh data
// directory and a few small variants.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "readers/dispatch.h"
#include "suite/files.h"
#include "tests/generated_logs.h"
#include "tests/sample_sources.h"

namespace fs = std::filesystem;

namespace {

void writeNamedByHash(const fs::path& folder, const std::string& seed) {
  char name[32];
  std::snprintf(name, sizeof name, "%016zx", std::hash<std::string>{}(seed));
  ridu2::fuzz::writeBytes(folder / name, seed);
}

void writeSeed(const fs::path& folder, unsigned char selector, const std::string& bytes) {
  writeNamedByHash(folder, std::string(1, static_cast<char>(selector)) + bytes);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: ridu2_fuzz_seeds OUT [CAPTURED]\n");
    return 2;
  }
  const fs::path out = argv[1];
  const fs::path importSeeds = out / "import", faultSeeds = out / "fault_import", dataFileSeeds = out / "data_files";
  fs::create_directories(importSeeds);
  fs::create_directories(faultSeeds);
  fs::create_directories(dataFileSeeds);

  std::error_code ec;
  if (argc == 3 && fs::is_directory(argv[2], ec)) {
    for (const auto& kindFolder : fs::directory_iterator(argv[2])) {
      const std::string name = kindFolder.path().filename().string();
      if (name.rfind("kind-", 0) != 0) continue;
      const int kind = std::stoi(name.substr(5));
      for (const auto& file : fs::directory_iterator(kindFolder.path()))
        writeNamedByHash(importSeeds, ridu2::fuzz::importInput(kind, ridu2::readWholeFile(file.path())));
    }
  }
  for (const ridu2::DispatchRow& row : ridu2::dispatchTable()) {
    for (const ridu2::test::SampleSource& sample : ridu2::test::sampleSources(row))
      writeNamedByHash(importSeeds, ridu2::fuzz::importInput(row.kind, sample.bytes));
    for (const ridu2::test::CutSample& cut : ridu2::test::cutSamples(row))
      writeNamedByHash(importSeeds, ridu2::fuzz::importInput(row.kind, cut.bytes));
  }

  // A whole import is costly next to a seed of the import target, so a few
  // failing calls per kind; the long log with failures spread over its run.
  const int adifKind = 1;
  std::string longLog = "Seed log<EOH>\n";
  for (int64_t i = 0; i < 120; ++i) {
    const std::string call = ridu2::test::generatedCall(i);
    longLog += "<CALL:" + std::to_string(call.size()) + ">" + call + "<QSO_DATE:8>20240110<TIME_ON:4>12" +
               std::to_string(10 + i % 50) + "<EOR>\n";
  }
  for (long call : {1, 2, 4, 8, 16, 24, 32, 48, 64, 96})
    writeNamedByHash(faultSeeds, ridu2::fuzz::faultInput(call, adifKind, longLog));
  for (long call : {3, 20, 40, 60})
    writeNamedByHash(faultSeeds, ridu2::fuzz::faultInput(call, adifKind, longLog, true));
  for (const ridu2::DispatchRow& row : ridu2::dispatchTable()) {
    const std::vector<ridu2::test::SampleSource> samples = ridu2::test::sampleSources(row);
    if (samples.empty()) continue;
    for (long call : {1L, 4L + row.kind % 12})
      writeNamedByHash(faultSeeds, ridu2::fuzz::faultInput(call, row.kind, samples.front().bytes));
  }

  // Selectors as the data-files target reads them.
  const ridu2::fuzz::ScratchDataDirectory scratch;
  const char* files[] = {"SETTINGS.DAT", "IMPORT.DAT", "NASTATES.DAT"};
  for (unsigned char selector = 0; selector < 3; ++selector)
    writeSeed(dataFileSeeds, selector, ridu2::readWholeFile(scratch.data() / files[selector]));
  writeSeed(dataFileSeeds, 0,
            "# comment\ntext.1 = \"a \\\"b\\\" \\\\ \\x7f\"\ndisplay.30 = -32768\nnumeric.37 = 32767\n");
  writeSeed(dataFileSeeds, 1, "REM menu\n\"ADIF\",\"ADIF\",\"ADIF file\",\"LOG.ADI\"\nEND\n");
  writeSeed(dataFileSeeds, 2, "\"MA\",\"Massachusetts\"\r\n\"ON\",\"Ontario\"\r\nEND\r\n");

  std::printf("seed corpus written to %s\n", out.c_str());
  return 0;
}
