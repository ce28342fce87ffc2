/*
 * Reads and writes the settings file, a text of lines such as `numeric.3 = 25` that fill three
 * numbered tables. Loading starts from default settings, reads the bytes, and either takes the
 * result kept for the same bytes or parses line by line. The small parsers throw a LineError with
 * only the reason, and parseSettings turns it into a RunTimeError with the path and line number.
 * Saving builds the whole text first and then replaces the file in one step; quoted and unquoted
 * must stay each other's inverse for texts to survive the round trip.
 */
#include "suite/settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "suite/errors.h"
#include "suite/files.h"
#include "suite/parsed_once.h"
#include "suite/text.h"

namespace ridu2 {

namespace {

// Bytes outside printable ASCII become \xHH, so a line break inside a value (\x0A) cannot split
// its line. The loop variable is unsigned because `c >> 4` indexes the digit table, and a negative
// char would index before it.
std::string quoted(const std::string& value) {
  static const char* hex = "0123456789ABCDEF";
  std::string out = "\"";
  for (unsigned char c : value) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 32 || c >= 127) {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Thrown by the parsers below and caught in parseSettings; it must not escape from there, as
// callers expect a RunTimeError.
struct LineError {
  std::string why;
};

// Expects text already trimmed in front, as parseLine passes it. After the closing quote only
// blanks may follow, so a trailing comment on a line is an error.
std::string unquoted(const std::string& text) {
  if (text.size() < 2 || text.front() != '"') throw LineError{"a text value must stand in double quotes"};
  std::string out;
  size_t i = 1;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') break;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++i >= text.size()) throw LineError{"an escape is cut short"};
    char e = text[i];
    if (e == '"' || e == '\\') {
      out += e;
    } else if (e == 'x' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
      out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
      i += 2;
    } else {
      throw LineError{"unknown escape"};
    }
  }
  if (i >= text.size()) throw LineError{"the closing double quote is missing"};
  if (!trim(text.substr(i + 1)).empty()) throw LineError{"text after the closing double quote"};
  return out;
}

// stol stops at the first character it cannot use, so `used` is compared with the length: "12x"
// uses 2 of 3 characters and is refused.
int16_t smallInteger(const std::string& text) {
  std::string t = trim(text);
  if (t.empty()) throw LineError{"a number is missing"};
  size_t used = 0;
  long value = 0;
  try {
    value = std::stol(t, &used);
  } catch (...) {
    throw LineError{"not a whole number"};
  }
  if (used != t.size() || value < -32768 || value > 32767) throw LineError{"not a 16-bit whole number"};
  return static_cast<int16_t>(value);
}

int entryIndex(const std::string& text, int count) {
  std::string t = trim(text);
  // At most four digits are let through, so stoi below can neither fail nor overflow, and a sign
  // is refused, so the index is never negative.
  if (t.empty() || t.size() > 4 || t.find_first_not_of("0123456789") != std::string::npos)
    throw LineError{"bad entry number"};
  int n = std::stoi(t);
  if (n >= count) throw LineError{"entry number out of range"};
  return n;
}

void parseLine(const std::string& line, Settings& settings) {
  std::string t = trimLeft(line);
  if (t.empty() || t[0] == '#') return;
  // Only the first equals sign splits the line, so a quoted value may contain others. When an
  // entry occurs twice, the later line wins.
  size_t eq = t.find('=');
  if (eq == std::string::npos) throw LineError{"expected name = value"};
  std::string name = trim(t.substr(0, eq));
  std::string value = trim(t.substr(eq + 1));
  size_t dot = name.find('.');
  if (dot == std::string::npos) throw LineError{"expected text.N, display.N or numeric.N"};
  std::string table = name.substr(0, dot);
  std::string index = name.substr(dot + 1);
  if (table == "text") {
    settings.text[entryIndex(index, Settings::kTextCount)] = unquoted(value);
  } else if (table == "display") {
    settings.display[entryIndex(index, Settings::kDisplayCount)] = smallInteger(value);
  } else if (table == "numeric") {
    settings.numeric[entryIndex(index, Settings::kNumericCount)] = smallInteger(value);
  } else {
    throw LineError{"unknown table " + table};
  }
}

// Stops at the first bad line, with the entries of the lines before it already set in `settings`.
// `file` serves only the error message.
void parseSettings(std::istream& in, const std::filesystem::path& file, Settings& settings) {
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    try {
      parseLine(line, settings);
    } catch (const LineError& e) {
      throw RunTimeError(kBadSettingsFile,
                         file.string() + " line " + std::to_string(number) + ": " + e.why);
    }
  }
}

}  // namespace

void LoadSettings(const std::filesystem::path& file, Settings& settings) {
  // Needed before any parse, since the lines set only the entries they name; it is also the result
  // when the file cannot be opened.
  settings = Settings{};
  // Read past the streams, which cost more to make than a small file to read;
  // a file that cannot be opened, or read (a folder), holds no lines.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  std::string bytes;
  char chunk[4096];
  // Reading ends once the limit is passed, so `bytes` then holds only the start of a large file.
  // That is why the branch below opens the file again and parses it from the beginning.
  while (bytes.size() <= kMostParsedOnceBytes) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes.append(chunk, static_cast<size_t>(got));
  }
  ::close(fd);
  if (bytes.size() > kMostParsedOnceBytes) {
    std::ifstream in(file, std::ios::binary);
    parseSettings(in, file, settings);
    return;
  }
  // Shared by all calls in the process and found by content, not path. A parse that throws never
  // reaches `keep`, so a bad file is parsed, and reported, on each load.
  static ParsedOnce<Settings> parsed;
  if (parsed.find(bytes, settings)) return;
  std::istringstream whole(bytes);
  parseSettings(whole, file, settings);
  parsed.keep(std::move(bytes), settings);
}

// Appended to one string: a stream costs more to make than the text to write.
std::string settingsFileText(const Settings& settings) {
  // Empty texts and zero numbers are left out, and on loading such an entry takes the value
  // Settings{} gives it. A default other than empty or zero would therefore replace a saved empty
  // or zero entry.
  std::string out = "# Settings shared by the programs of the suite.\n";
  auto line = [&out](const char* table, int i, const std::string& value) {
    out.append(table).append(".").append(std::to_string(i)).append(" = ").append(value).append("\n");
  };
  for (int i = 0; i < Settings::kTextCount; ++i)
    if (!settings.text[i].empty()) line("text", i, quoted(settings.text[i]));
  for (int i = 0; i < Settings::kDisplayCount; ++i)
    if (settings.display[i] != 0) line("display", i, std::to_string(settings.display[i]));
  for (int i = 0; i < Settings::kNumericCount; ++i)
    if (settings.numeric[i] != 0) line("numeric", i, std::to_string(settings.numeric[i]));
  return out;
}

void SaveSettings(const std::filesystem::path& file, const Settings& settings) {
  writeFileAtomically(file, settingsFileText(settings));
}

void PrepareSettings(Settings&) {}

}  // namespace ridu2
