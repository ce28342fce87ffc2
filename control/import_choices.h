// The import menu: the import choice table loaded from IMPORT.DAT (one entry
// per source kind, in dispatch order) and the chooser that shows it in a list
// dialog and returns the source kind, the position of the chosen entry.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace ridu2 {

struct Suite;

// Up to 60 entries, so that every kind of the dispatch table can be chosen.
inline constexpr int kMaxImportChoices = 60;

// Rows 1..60, columns 1..4: label, source name, description, default file name,
// each with its leading blanks removed. Row 0, column 0: the number of entries
// as decimal text with a leading blank (empty when nothing was loaded).
struct ImportChoices {
  enum Column { kLabel = 1, kSourceName = 2, kDescription = 3, kDefaultFile = 4 };
  std::array<std::array<std::string, 5>, kMaxImportChoices + 1> table;

  int count() const;
  const std::string& at(int entry, Column column) const { return table.at(static_cast<size_t>(entry))[column]; }
};

// Reads `file` item by item, four items an entry; REM items are skipped, an END
// item (or the end of the file) ends the list, entries past the 60th are
// ignored. An empty path loads no entries.
void loadImportChoices(const std::filesystem::path& file, ImportChoices& choices);

// The chooser's list: slot 0 unused, slot i the label of entry i cut or padded
// to 10 characters followed by its description cut or padded to 25.
std::vector<std::string> chooserList(const ImportChoices& choices);

// The number of the last list line equal to `answer`; 0 when none is.
int kindOfAnswer(const std::vector<std::string>& list, const std::string& answer);

// Shows " Import Choices " and returns the chosen source kind, 0 for none.
int chooseImportKind(Suite& suite, const ImportChoices& choices);

}  // namespace ridu2
