// Options, positional arguments and the data directory of a `ridu2` command.
#include "tools/command_line.h"

#include <algorithm>
#include <cstdlib>

namespace ridu2 {
namespace {

// Sorts a command's words into an option map and a positional list by exact name, stopping with a
// UsageError at the first word that does not fit. The data directory is then looked up in that
// map. The overload for raw words fills a map of its own without parseArguments, so unknown
// options raise no error there, and hands it to the other overload.
bool listed(std::initializer_list<std::string_view> names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

ParsedArguments parseArguments(const std::vector<std::string>& args, std::initializer_list<std::string_view> valued,
                               std::initializer_list<std::string_view> flags) {
  ParsedArguments parsed;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (word == "--") {
      parsed.positional.insert(parsed.positional.end(), args.begin() + static_cast<long>(i) + 1, args.end());
      break;
    }
    if (word.size() < 2 || word.compare(0, 2, "--") != 0) {
      parsed.positional.push_back(word);
      continue;
    }
    std::string name = word, value;
    bool inlineValue = false;
    // Only the first "=" splits: "--data=a=b" gives the name "--data" and the value "a=b".
    if (auto equals = word.find('='); equals != std::string::npos) {
      name = word.substr(0, equals);
      value = word.substr(equals + 1);
      inlineValue = true;
    }
    if (listed(valued, name)) {
      if (!inlineValue) {
        if (i + 1 >= args.size()) throw UsageError(name + " needs a value");
        // The next word is taken even when it starts with "--"; advancing i keeps it from being
        // read again as an option.
        value = args[++i];
      }
      if (value.empty()) throw UsageError(name + " needs a value");
      // A repeated option keeps its last value.
      parsed.options[name] = value;
    } else if (listed(flags, name) && !inlineValue) {
      parsed.options[name] = "";
    } else {
      throw UsageError("unknown option " + word);
    }
  }
  return parsed;
}

std::filesystem::path dataDirectoryFrom(const ParsedArguments& parsed) {
  if (auto option = parsed.options.find("--data"); option != parsed.options.end()) return option->second;
  const char* environment = std::getenv("RIDU2_DATA");
  // A variable set to empty text counts as unset.
  if (environment && *environment) return environment;
  return "./data";
}

std::filesystem::path dataDirectoryFrom(const std::vector<std::string>& args) {
  ParsedArguments parsed;
  for (size_t i = 0; i < args.size(); ++i) {
    // 7 is the length of "--data=".
    if (args[i] == "--data" && i + 1 < args.size()) parsed.options["--data"] = args[i + 1];
    else if (args[i].rfind("--data=", 0) == 0 && args[i].size() > 7) parsed.options["--data"] = args[i].substr(7);
  }
  return dataDirectoryFrom(parsed);
}

}  // namespace ridu2
