// Loading IMPORT.DAT and choosing a source kind from it.
#include "control/import_choices.h"

#include "suite/dialogs.h"
#include "suite/files.h"
#include "suite/items.h"
#include "suite/numbers.h"
#include "suite/parsed_once.h"
#include "suite/text.h"

namespace ridu2 {

namespace {
constexpr size_t kLabelWidth = 10;
constexpr size_t kDescriptionWidth = 25;
constexpr int kItemsPerEntry = 4;
}  // namespace

int ImportChoices::count() const { return static_cast<int>(leadingNumber(table[0][0])); }

void loadImportChoices(const std::filesystem::path& file, ImportChoices& choices) {
  choices = ImportChoices{};
  if (file.empty()) return;
  static ParsedOnce<ImportChoices> parsed;
  parsed.load(file, choices, [](InputFile& input, ImportChoices& loaded) {
    loaded = ImportChoices{};
    ItemReader items(input);
    // Row 0 is kept for the count, so entries start at row 1; column starts at 0 because it is
    // raised before each store.
    int row = 1, column = 0, filled = 0;
    std::string item;
    while (items.next(item)) {
      if (isRemItem(item)) continue;
      if (isEndItem(item)) break;
      // The fifth item kept makes column 5, which wraps to column 1 of row 2.
      if (++column > kItemsPerEntry) {
        column = 1;
        ++row;
      }
      // Tested before the store: the table ends at row 60, so the first item of a 61st entry must
      // stop the loop here.
      if (row > kMaxImportChoices) break;
      loaded.table[static_cast<size_t>(row)][static_cast<size_t>(column)] = trimLeft(item);
      // Set on every item, so an entry cut short still counts: six items give 2, the second with
      // its last two columns empty.
      filled = row;
    }
    loaded.table[0][0] = numberText(filled);
  });
}

std::vector<std::string> chooserList(const ImportChoices& choices) {
  int n = choices.count();
  // The unused first slot keeps list positions equal to entry numbers, which kindOfAnswer relies
  // on.
  std::vector<std::string> list(1);
  for (int i = 1; i <= n && i <= kMaxImportChoices; ++i)
    list.push_back(fitWidth(choices.at(i, ImportChoices::kLabel), kLabelWidth) +
                   fitWidth(choices.at(i, ImportChoices::kDescription), kDescriptionWidth));
  return list;
}

int kindOfAnswer(const std::vector<std::string>& list, const std::string& answer) {
  int kind = 0;
  // No early exit: of two identical lines, the later entry wins.
  for (size_t i = 1; i < list.size(); ++i)
    if (list[i] == answer) kind = static_cast<int>(i);
  return kind;
}

int chooseImportKind(Suite& suite, const ImportChoices& choices) {
  std::vector<std::string> list = chooserList(choices);
  std::vector<std::string> lines = {" Import Choices ", "< OK >", "< Cancel >", "|111| Make a Selection"};
  std::vector<std::string> answers(lines.size());
  RunDialog(suite, lines, answers, list, 0, 11, 112);
  // Slot 3 matches the selection line's place in `lines`.
  return kindOfAnswer(list, answers.at(3));
}

}  // namespace ridu2
