// Command-line helpers shared by the commands of `ridu2`: options and
// positional arguments, the usage error (exit status 2), and the data
// directory of a command: --data DIR, else $RIDU2_DATA, else ./data.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ridu2 {

// A command line that does not fit the command's usage; main prints the
// message and the usage line and exits with status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ParsedArguments {
  std::map<std::string, std::string> options;  // "--kind" -> "3"; a flag maps to ""
  std::vector<std::string> positional;
  bool has(const std::string& option) const { return options.count(option) != 0; }
};

// Splits `args` (the words after the command) into options and positional
// arguments. `valued` options take a value ("--data DIR" or "--data=DIR"),
// `flags` take none; any other word starting with "--" is a UsageError, and so
// is a valued option without its value. "--" ends the options.
ParsedArguments parseArguments(const std::vector<std::string>& args, std::initializer_list<std::string_view> valued,
                               std::initializer_list<std::string_view> flags = {});

// The data directory: the value of --data, else $RIDU2_DATA, else ./data.
std::filesystem::path dataDirectoryFrom(const ParsedArguments& parsed);
// The same from the raw words; only --data is looked at.
std::filesystem::path dataDirectoryFrom(const std::vector<std::string>& args);

}  // namespace ridu2
