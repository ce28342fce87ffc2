// Options, positional arguments and the data directory of a ridu2 command.
#include "tools/command_line.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace ridu2 {
namespace {

// Runs `body` with RIDU2_DATA set to `value` (unset for nullopt), then restores it.
template <typename Body>
void withDataEnvironment(const std::optional<std::string>& value, Body body) {
  // The value is copied because the pointer from getenv() may no longer be valid after setenv().
  // An unset variable stays nullopt, which keeps it apart from an empty one when it is restored.
  std::optional<std::string> old;
  if (const char* current = std::getenv("RIDU2_DATA")) old = current;
  if (value) ::setenv("RIDU2_DATA", value->c_str(), 1);
  else ::unsetenv("RIDU2_DATA");
  body();
  if (old) ::setenv("RIDU2_DATA", old->c_str(), 1);
  else ::unsetenv("RIDU2_DATA");
}

TEST(CommandLine, SplitsOptionsFlagsAndPositionalArguments) {
  // The first list names the options that take a value, the second the flags. A value may follow
  // as the next argument or after "=", and everything behind "--" is positional even if it looks
  // like an option.
  ParsedArguments parsed = parseArguments({"--data", "D", "--kind=3", "--yes", "FILE", "--", "--not-an-option"},
                                          {"--data", "--kind", "--keys"}, {"--yes"});
  EXPECT_EQ(parsed.options.at("--data"), "D");
  EXPECT_EQ(parsed.options.at("--kind"), "3");
  EXPECT_TRUE(parsed.has("--yes"));
  EXPECT_FALSE(parsed.has("--keys"));
  EXPECT_EQ(parsed.positional, (std::vector<std::string>{"FILE", "--not-an-option"}));
  // A lone "-" is a positional argument (standard input, by custom).
  EXPECT_EQ(parseArguments({"-"}, {}).positional, std::vector<std::string>{"-"});
}

TEST(CommandLine, RejectsWhatTheUsageDoesNotAllow) {
  // In order: a value missing, an empty value, an unknown name, a flag given a value, and a valid
  // option followed by one without its value.
  const std::vector<std::vector<std::string>> bad = {
      {"--data"}, {"--data="}, {"--unknown"}, {"--yes=1"}, {"--kind", "2", "--data"}};
  for (const auto& args : bad) EXPECT_THROW(parseArguments(args, {"--data", "--kind"}, {"--yes"}), UsageError);
}

TEST(CommandLine, DataDirectoryFromOptionThenEnvironmentThenDefault) {
  // The variable is set for all four checks, so the first two show that the option wins over it.
  withDataEnvironment("/env/dir", [] {
    EXPECT_EQ(dataDirectoryFrom(std::vector<std::string>{"--data", "/opt/dir"}), "/opt/dir");
    EXPECT_EQ(dataDirectoryFrom(std::vector<std::string>{"x", "--data=/opt/dir"}), "/opt/dir");
    EXPECT_EQ(dataDirectoryFrom(std::vector<std::string>{"FILE"}), "/env/dir");
    EXPECT_EQ(dataDirectoryFrom(parseArguments({}, {"--data"})), "/env/dir");
  });
  // An empty variable counts as not set.
  withDataEnvironment("", [] { EXPECT_EQ(dataDirectoryFrom(std::vector<std::string>{}), "./data"); });
  withDataEnvironment(std::nullopt, [] {
    EXPECT_EQ(dataDirectoryFrom(std::vector<std::string>{}), "./data");
    EXPECT_EQ(dataDirectoryFrom(parseArguments({"--data", "d"}, {"--data"})), "d");
  });
}

}  // namespace
}  // namespace ridu2
