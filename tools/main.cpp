// ridu2: the log-transfer program of the station-logging suite and its
// companion commands. One table lists every command (name, usage, summary,
// entry); exit status 0 on success, 1 on a reported error, 2 on a usage error.
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "suite/errors.h"
#include "tools/command_line.h"
#include "tools/identify.h"
#include "tools/import_command.h"
#include "tools/log_commands.h"
#include "tools/setup.h"

namespace {

using Arguments = std::vector<std::string>;

// The directory comes from the positional word when there is one; only without it is
// dataDirectoryFrom asked, so in `setup --data a b` the directory is b. Errors are thrown, not
// returned: runCommand turns them into a message and an exit status.
int setupCommand(const Arguments& args) {
  ridu2::ParsedArguments parsed = ridu2::parseArguments(args, {"--data"});
  if (parsed.positional.size() > 1) throw ridu2::UsageError("one data directory only");
  std::filesystem::path directory =
      parsed.positional.empty() ? ridu2::dataDirectoryFrom(parsed) : std::filesystem::path(parsed.positional[0]);
  // Throws on failure, after removing what it had written, so the message below appears only once
  // every file of the directory is in place.
  ridu2::createDataDirectory(directory);
  std::printf("data directory %s created\n", directory.string().c_str());
  return 0;
}

// One row of the command table, which serves the lookup, the help texts and the usage line printed
// after a usage error, so a change to a row reaches all three.
struct Command {
  const char* name;     // empty: the program run without a command word
  const char* usage;    // after "ridu2 "
  const char* summary;  // one line for the command list
  const char* details;  // the rest of its --help
  int (*run)(const Arguments& args);  // null: not built yet
  // Rows that leave this out get null. When set, its text ends the command's help in place of the
  // common closing lines about DIR and the exit status.
  std::string (*moreHelp)() = nullptr;  // the rest of a help built from tables
};

// The order here is the order of the list in the program help. Names must differ, because the
// lookup stops at the first match, and the row with the empty name must stay, because main
// dereferences its lookup without a null check. importCommand is overloaded; the type of `run`
// selects the version that takes only the arguments.
const Command kCommands[] = {
    {"", "[--data DIR]", "import a log interactively in the terminal",
     "Start-up, import menu, file name, transfer, summary; then prints the next\n"
     "program of the suite as \"next program: NAME\".\n",
     ridu2::interactiveCommand},
    {"setup", "setup [DIR]", "create a complete, empty data directory",
     "Writes the settings, the import choices, the empty log database, the prefix\n"
     "table and the state, county and code tables into DIR, creating it when\n"
     "missing; refuses a directory that already holds a data directory.\n"
     "The prefix table is built from /usr/share/hamradio-files/cty.csv (package\n"
     "hamradio-files), or the file named in RIDU2_CTY_CSV.\n",
     setupCommand},
    {"import",
     "import [--data DIR] --kind N|auto [--yes] [--keys SCRIPT]\n"
     "         [--duplicates keep|skip [--window MINUTES]] [--again] [--dry-run] FILE",
     "import FILE without a terminal, for scripts",
     "Choice N of the import menu, FILE into the file-name dialog; --yes answers the\n"
     "confirmation with Y; questions are answered from SCRIPT, then by their defaults.\n",
     ridu2::importCommand, ridu2::importHelp},
    {"dump", "dump [--data DIR]", "print every stored contact, index row and award slot",
     "Under a \"== \" heading per file: each log file's contacts (file code, contact\n"
     "number, the 16 fields without trailing blanks), the rows of LITable and the\n"
     "used award slots of DXCC.INX, \"|\" between the fields. Bytes outside 32-126,\n"
     "\"|\" and \"\\\" are written as \\xHH.\n",
     ridu2::dumpCommand},
    {"export", "export [--data DIR] [--out FILE]", "write the log database as ADIF",
     "An ADIF 3 file (standard output without --out), one record per contact in\n"
     "contact order of each log file; ridu2 import --kind 1 reads it back into the\n"
     "same log records.\n",
     ridu2::exportCommand},
    {"awards", "awards [--data DIR] [--html FILE] [--needed] [--band B] [--mode M] [--since DATE]",
     "print the award standings counted from the stored contacts",
     "One row per entity worked (number, main prefix, continent, name from the\n"
     "country file): C confirmed, W worked on any band, in CW, phone and digital,\n"
     "and on each band; totals per band and mode class, the DXCC Challenge count,\n"
     "and a check of DXCC.INX against the contacts. --needed lists what is worked\n"
     "and not confirmed; --band B (20m, 70cm), --mode M (cw, phone, digital) and\n"
     "--since DATE (YYYY-MM-DD) count only those contacts; --html writes a page to FILE.\n",
     ridu2::awardsCommand},
    {"identify", "identify [--all] FILE", "find the source kind of FILE",
     "Reads the start of FILE (64 KB) as every source kind, storing nothing and\n"
     "asking nothing, and prints the kinds that read it plausibly, best first: kind\n"
     "number, source, contacts read and the share with a valid callsign and at\n"
     "least two of a real date, a real time and a frequency on an amateur band.\n"
     "--all lists every kind. Exit status 1 (\"none\") when no kind reads it plausibly.\n",
     ridu2::identifyCommand},
};

// Compares the whole name, case included, so "Dump" finds nothing. The result points into the
// constant table and stays valid for the whole run; it is null for an unknown name. The empty
// string finds the interactive row.
const Command* findCommand(const std::string& name) {
  for (const Command& command : kCommands)
    if (name == command.name) return &command;
  return nullptr;
}

// The start of the help summary and of each error message: "ridu2 dump" for a named row, plain
// "ridu2" for the interactive one.
std::string commandLabel(const Command& command) {
  return *command.name ? std::string("ridu2 ") + command.name : std::string("ridu2");
}

bool isHelp(const std::string& word) { return word == "--help" || word == "-h"; }

constexpr const char* kExitStatus = "exit status: 0 on success, 1 on an error it reports, 2 on a usage error.\n";

// Names are padded to 9 columns, which fits the longest, "identify" with 8; a name longer than 9
// would push its summary out of line.
void printProgramHelp() {
  std::printf("usage: ridu2 [--data DIR]\n       ridu2 COMMAND [ARGUMENTS]\n       ridu2 COMMAND --help\n"
              "       ridu2 --version\n\n");
  std::printf("RIDU2 imports a log of radio contacts into the station log database.\n\ncommands:\n");
  for (const Command& command : kCommands)
    std::printf("  %-9s %s\n", *command.name ? command.name : "(none)", command.summary);
  std::printf("\nDIR defaults to $RIDU2_DATA, else ./data.\n%s", kExitStatus);
}

void printCommandHelp(const Command& command) {
  std::printf("usage: ridu2 %s\n\n%s: %s\n%s", command.usage, commandLabel(command).c_str(), command.summary,
              command.details);
  // The early return skips the two closing lines below, so a command with its own help text has to
  // state there whatever it needs of them.
  if (command.moreHelp) {
    std::printf("%s", command.moreHelp().c_str());
    return;
  }
  std::printf("DIR defaults to $RIDU2_DATA, else ./data.\n%s", kExitStatus);
}

// Turns every outcome of a command into an exit status: its own return value, 2 with the usage
// line for a UsageError, 1 for the other errors caught here.
int runCommand(const Command& command, const Arguments& args) {
  // Help is looked for before the command runs, so asking for it has no side effects and works
  // beside otherwise wrong arguments. Each word counts, even one standing where an option's value
  // would: `dump --data --help` prints the help. After "--" words are left to the command, so
  // `identify -- --help` reaches it with both words.
  for (const std::string& word : args) {
    if (word == "--") break;
    if (isHelp(word)) {
      printCommandHelp(command);
      return 0;
    }
  }
  if (!command.run) {
    std::fprintf(stderr, "%s: not built yet\n", commandLabel(command).c_str());
    return 1;
  }
  // Handlers are tried from top to bottom, so the general std::exception must stay last; placed
  // earlier it would also take any type derived from it, and a usage error could lose its status
  // 2.
  try {
    return command.run(args);
  } catch (const ridu2::UsageError& error) {
    std::fprintf(stderr, "%s: %s\nusage: ridu2 %s\n", commandLabel(command).c_str(), error.what(), command.usage);
    return 2;
  } catch (const ridu2::RunTimeError& error) {
    std::fprintf(stderr, "%s: %s\n", commandLabel(command).c_str(), error.what());
    return 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s: %s\n", commandLabel(command).c_str(), error.what());
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit (ulimit -f) makes a write fail with EFBIG, reported like
  // a full disk through the trap, instead of killing the program mid-write.
  std::signal(SIGXFSZ, SIG_IGN);
  Arguments args(argv + 1, argv + argc);
  // Only the first word asks for the program help. `ridu2 --data d --help` goes on to the
  // interactive row and prints that row's help instead.
  if (!args.empty() && isHelp(args[0])) {
    printProgramHelp();
    return 0;
  }
  if (!args.empty() && args[0] == "--version") {
    std::printf("ridu2 %s\n", RIDU2_VERSION);
    return 0;
  }
  // Without a command word (nothing, or options first) the interactive program runs.
  if (args.empty() || args[0].rfind("-", 0) == 0) return runCommand(*findCommand(""), args);
  const Command* command = findCommand(args[0]);
  // An empty first word (`ridu2 ""`) does not start with "-" and so gets this far, where it finds
  // the interactive row; the second test rejects it as an unknown command.
  if (!command || !*command->name) {
    std::fprintf(stderr, "ridu2: unknown command %s\nusage: ridu2 [--data DIR] | ridu2 COMMAND --help\n",
                 args[0].c_str());
    return 2;
  }
  // The command word is dropped, so `ridu2 dump --data d` hands the command just "--data" and "d",
  // the same form the interactive row gets.
  return runCommand(*command, Arguments(args.begin() + 1, args.end()));
}
