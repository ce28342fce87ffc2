// Fuzz target of the readers of the data directory's text files: the first
// byte picks SETTINGS.DAT, IMPORT.DAT or NASTATES.DAT, the rest is the file.
// Settings that load must also come back unchanged from the file they save to.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "control/import_choices.h"
#include "fuzz/fuzz_support.h"
#include "record/state_tables.h"
#include "record/transfer_record.h"
#include "suite/errors.h"
#include "suite/settings.h"
#include "suite/suite.h"

namespace {

using namespace ridu2;

enum DataFile { kSettingsFile, kImportChoicesFile, kStatesFile, kDataFileCount };

void settingsRoundTrip(const fuzz::ScratchDataDirectory& scratch, std::string_view bytes) {
  Settings loaded;
  LoadSettings(scratch.writeBeside("SETTINGS.DAT", bytes), loaded);
  Settings again;
  SaveSettings(scratch.data() / "SAVED.DAT", loaded);
  LoadSettings(scratch.data() / "SAVED.DAT", again);
  if (again.text != loaded.text || again.display != loaded.display || again.numeric != loaded.numeric) {
    std::fprintf(stderr, "settings changed on the way through SaveSettings and LoadSettings\n");
    std::abort();
  }
}

void importChoices(const fuzz::ScratchDataDirectory& scratch, std::string_view bytes) {
  ImportChoices choices;
  loadImportChoices(scratch.writeBeside("IMPORT.DAT", bytes), choices);
  std::vector<std::string> list = chooserList(choices);
  for (const std::string& line : list) kindOfAnswer(list, line);
}

void stateTable(const fuzz::ScratchDataDirectory& scratch, std::string_view bytes) {
  fuzz::writeBytes(scratch.data() / "NASTATES.DAT", bytes);
  Suite suite;
  suite.dataDirectory = scratch.data();
  StateTable states;
  loadStateTable(suite, states);
  TransferRecord record;
  record.reportReceived() = "599 " + states.codes[static_cast<size_t>(states.count() % 201)];
  sectionToQth(states, record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fuzz::ScratchDataDirectory scratch;
  if (size == 0) return 0;
  std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    switch (data[0] % kDataFileCount) {
      case kSettingsFile: settingsRoundTrip(scratch, bytes); break;
      case kImportChoicesFile: importChoices(scratch, bytes); break;
      case kStatesFile: stateTable(scratch, bytes); break;
    }
  } catch (const RunTimeError&) {
    // A file the reader refuses with a clear message is fine.
  }
  return 0;
}
