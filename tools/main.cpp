// ridu2: the log-transfer program of the station-logging suite and its
// companion commands (setup, import, dump, export).
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::puts("usage: ridu2 [--data DIR] | ridu2 COMMAND --help");
    return 0;
  }
  std::fputs("ridu2: not built yet\n", stderr);
  return 1;
}
