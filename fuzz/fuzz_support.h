// What the fuzz targets share: the layout of an import input (the source
// kind, the operator's keys, the source file), with the kind a row of the
// whole dispatch table so readers added later are fuzzed too; and a scratch
// data directory that is made once and put back to its first bytes before
// every run, which costs far less than a new setup.
#pragma once

#include <dirent.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace ridu2::fuzz {

// Byte b selects row b of the dispatch table (counted from 0, wrapping); the
// byte of a kind is the inverse for kinds of the table.
int kindOfInputByte(unsigned char byte);
unsigned char inputByteOfKind(int kind);

// An import input: byte 1 the kind, byte 2 the number n of key bytes (0 to
// 15), n bytes each naming a key the operator types at the reader's questions
// (before the defaults answer the rest), then the source file.
struct ImportInput {
  int kind = 0;
  std::string keys;  // a key script (suite/keyboard.h)
  std::string_view source;
};
// Empty `kind` (0) when the input is too short to hold one.
ImportInput splitImportInput(std::string_view input);
// The input of a seed: no keys.
std::string importInput(int kind, std::string_view source);

// An input of the fault-injecting target: byte 1 the call of the fault layer
// that fails (1 to 256, counted over the selected kinds), byte 2 the kinds of
// calls counted (its low three bits) and what happens at the call (the rest:
// a failure with one of three errnos, or from 192 on a kill of the process),
// then an import input.
struct FaultInput {
  long failingCall = 0;  // 0 when the input is too short to name one
  unsigned kinds = 0;    // FaultKind bits
  bool kill = false;     // SIGKILL at the call instead of a failure
  int error = 0;         // the errno of a failure
  ImportInput import;
};
FaultInput splitFaultInput(std::string_view input);
// The input of a seed: the call counted over every kind, failing with EIO or
// killing the process.
std::string faultInput(long failingCall, int kind, std::string_view source, bool kill = false);

// For the targets that import, before anything else: standard output to
// /dev/null (the summary lines of every run would drown the fuzzer's own
// output), the temp folder under /dev/shm where it exists (the scratch folders
// of the look at the source cost a disk's inode each) and SQLite's memory from
// beneath the sanitizers. False when stdout cannot be redirected.
bool startImportingProcess();

class ScratchDataDirectory {
 public:
  // A fresh data directory under /dev/shm (the temp folder where that is
  // missing), so the durable writes of the import cost no disk flushes.
  ScratchDataDirectory();
  ~ScratchDataDirectory();
  ScratchDataDirectory(const ScratchDataDirectory&) = delete;
  ScratchDataDirectory& operator=(const ScratchDataDirectory&) = delete;

  const std::filesystem::path& data() const { return data_; }
  // Writes `bytes` as the file `name` beside the data directory; returns its path.
  std::filesystem::path writeBeside(const std::string& name, std::string_view bytes) const;
  // Every file of the data directory as setup wrote it; files added by a run
  // removed. A file the runs leave alone is not written again (below).
  void reset();

 private:
  // A file as reset left it: its bytes after setup and the identity they were
  // written under.
  struct SetupFile {
    std::string bytes;
    uint64_t inode = 0, size = 0;
    bool written = false;  // false: write it at the next reset
  };
  std::filesystem::path root_, data_;
  std::map<std::string, SetupFile, std::less<>> files_;
  // The data directory, open for the life of the scratch folder: reset lists
  // it again (rewound) and reaches its files by name from it, with no buffer
  // and no path made anew each run.
  DIR* folder_ = nullptr;
};

// What an import target does before each run: the scratch data directory put
// back to its first bytes and the input's source written beside it. `arguments`
// are those of `ridu2 import --yes` of that source as the input's kind, with
// its keys; both are empty, and nothing is done, when the input holds no kind.
struct PreparedImport {
  std::string source;
  std::vector<std::string> arguments;
};
PreparedImport prepareImport(ScratchDataDirectory& scratch, const ImportInput& input);

// Writes `bytes` to `file`, replacing it.
void writeBytes(const std::filesystem::path& file, std::string_view bytes);

}  // namespace ridu2::fuzz
