/*
 * Gives the tests temporary folders, whole-file reading and writing, and runs of the built program
 * through the shell. A run keeps its input and both outputs as files in a scratch folder of its
 * own. The outputs are read back into the result before that folder is removed.
 */
#include "tests/test_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace ridu2::test {

TempDir::TempDir() {
  std::random_device rd;
  for (;;) {
    path_ = fs::temp_directory_path() / ("ridu2-test-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
    std::error_code ec;
    // False for a name already taken, so another number is drawn and no existing folder is shared.
    if (fs::create_directory(path_, ec)) break;
  }
}

TempDir::~TempDir() {
  // With an error code remove_all reports failure without throwing, which a destructor must not
  // do.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void writeFile(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

CommandResult runRidu2(const std::string& arguments, const std::string& input) {
  TempDir scratch;
  fs::path in = scratch / "stdin", out = scratch / "stdout", err = scratch / "stderr";
  writeFile(in, input);
  std::string command = std::string(RIDU2_BINARY) + " " + arguments + " <" + in.string() + " >" +
                        out.string() + " 2>" + err.string();
  int raw = std::system(command.c_str());
  CommandResult result;
  // A shell reports a command killed by a signal as 128 + signal; the branch below forms the same
  // number when the shell's own process was killed, so SIGKILL is 137 either way.
  if (WIFEXITED(raw)) result.status = WEXITSTATUS(raw);
  else if (WIFSIGNALED(raw)) result.status = 128 + WTERMSIG(raw);
  result.out = readFile(out);
  result.err = readFile(err);
  return result;
}

fs::path corpusDir() { return RIDU2_CORPUS_DIR; }
fs::path sourceDir() { return RIDU2_SOURCE_DIR; }

}  // namespace ridu2::test
