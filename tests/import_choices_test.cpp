/*
 * Checks the path from the text of IMPORT.DAT to the kind number the operator chooses. The text is
 * loaded into a table of four-item entries, the table becomes the lines of a chooser, and the
 * chosen line is turned back into a number. That number is the position of the entry in the file,
 * counted from 1, so the order of the entries decides which kind is meant; 0 stands for no choice.
 * The last test drives the chooser with scripted keys.
 */
#include "control/import_choices.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/control_test_support.h"
#include "tests/test_support.h"

namespace ridu2 {
namespace {

using Entry = std::vector<std::string>;  // label, source name, description, default file

ImportChoices load(const std::string& content) {
  test::TempDir dir;
  test::writeFile(dir / "IMPORT.DAT", content);
  ImportChoices choices;
  loadImportChoices(dir / "IMPORT.DAT", choices);
  return choices;
}

// Entries count from 1, because row 0 of the table holds the number of entries as text.
std::vector<Entry> entries(const ImportChoices& choices) {
  std::vector<Entry> out;
  for (int i = 1; i <= choices.count(); ++i)
    out.push_back({choices.at(i, ImportChoices::kLabel), choices.at(i, ImportChoices::kSourceName),
                   choices.at(i, ImportChoices::kDescription), choices.at(i, ImportChoices::kDefaultFile)});
  return out;
}

// Items end at a comma or a line end, and four of them make an entry wherever the lines break; an
// entry left short is filled with empty items. An item of three or more characters starting with
// REM or END, in any case, is a comment or the end of the list. So EN is a label, while Endurance
// ends the list.
TEST(ImportChoices, LoadsFourItemsAnEntry) {
  struct Case {
    const char* name;
    std::string file;
    std::vector<Entry> expected;
  } cases[] = {
      {"one entry a line",
       "ADIF,ADIF,Interchange format,LOG.ADI\r\nCT,CT,CT text listing,\r\nEND\r\n",
       {{"ADIF", "ADIF", "Interchange format", "LOG.ADI"}, {"CT", "CT", "CT text listing", ""}}},
      {"an entry over several lines, leading blanks removed, quotes kept apart",
       "  Logic,\n   \"LOGIC, v5\"\n\"  Table file\", LOGIC.DBF\nend\n",
       {{"Logic", "LOGIC, v5", "Table file", "LOGIC.DBF"}}},
      {"only comments", "REM first\nrem second\nEND", {}},
      {"Remote is a comment, Endurance ends the list",
       "Remote control\nA,B,C,D\nEndurance,E,F,G\n",
       {{"A", "B", "C", "D"}}},
      {"a control item needs three characters", "RE,EN,Re,En\nEN\nEND\n", {{"RE", "EN", "Re", "En"}, {"EN", "", "", ""}}},
      {"seven items and END", "a,b,c,d,e,f,g,END\n", {{"a", "b", "c", "d"}, {"e", "f", "g", ""}}},
      {"no END item: the list ends at the end of the file", "a,b,c,d\ne,f", {{"a", "b", "c", "d"}, {"e", "f", "", ""}}},
      {"letter case is kept", "adif,Adif,aDIF,log.adi,END", {{"adif", "Adif", "aDIF", "log.adi"}}},
  };
  for (const Case& c : cases) {
    ImportChoices choices = load(c.file);
    EXPECT_EQ(entries(choices), c.expected) << c.name;
    // The count is stored with a blank in front, as in " 2"; a file holding only comments gives "
    // 0".
    EXPECT_EQ(choices.table[0][0], " " + std::to_string(c.expected.size())) << c.name;
  }
}

TEST(ImportChoices, SixtyEntriesAtMostSoKinds51And52CanBeChosen) {
  std::string file;
  for (int i = 1; i <= 62; ++i) file += "K" + std::to_string(i) + ",S,D,F\n";
  file += "END\n";
  ImportChoices choices = load(file);
  EXPECT_EQ(choices.count(), 60);
  EXPECT_EQ(choices.at(52, ImportChoices::kLabel), "K52");
  EXPECT_EQ(choices.at(60, ImportChoices::kLabel), "K60");
  // Sixty entries and the line at index 0, which is no entry.
  EXPECT_EQ(chooserList(choices).size(), 61u);
}

TEST(ImportChoices, MissingFileGivesNoEntries) {
  ImportChoices choices;
  // A count left from earlier, to show that loading without a file clears it instead of leaving
  // three entries that are not there.
  choices.table[0][0] = " 3";
  loadImportChoices({}, choices);
  EXPECT_EQ(choices.table[0][0], "");
  EXPECT_EQ(choices.count(), 0);
  EXPECT_EQ(chooserList(choices).size(), 1u);
}

// A line is 10 characters of label and 25 of description, cut or filled with blanks, so 35 in all.
TEST(ImportChoices, ListLinesCutLabelAndDescription) {
  ImportChoices choices = load("Q5RRX-Contest,Q5RRX,A description longer than twenty-five,Q.LOG\nCT,CT,Short,\nEND\n");
  std::vector<std::string> list = chooserList(choices);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[1], "Q5RRX-ContA description longer than");
  EXPECT_EQ(list[1].size(), 35u);
  EXPECT_EQ(list[2], "CT        Short                    ");
  EXPECT_EQ(choices.at(1, ImportChoices::kLabel), "Q5RRX-Contest");  // whole in the table
}

// The first two entries differ only in the 11th character of the label and the 26th of the
// description. Both are cut off, so their lines are equal and the answer gives the later entry, 2.
TEST(ImportChoices, AnswerGivesTheLastEqualLine) {
  ImportChoices choices = load("LabelLabelX,S1,Same description here ok 1,F1\n"
                               "LabelLabelY,S2,Same description here ok 2,F2\n"
                               "Other,S3,Third,F3\nEND\n");
  std::vector<std::string> list = chooserList(choices);
  EXPECT_EQ(list[1], list[2]);
  EXPECT_EQ(kindOfAnswer(list, list[1]), 2);
  EXPECT_EQ(kindOfAnswer(list, list[3]), 3);
  EXPECT_EQ(kindOfAnswer(list, ""), 0);
  EXPECT_EQ(kindOfAnswer(list, "nothing like it"), 0);
}

TEST(ImportChoices, ChooserReturnsTheKindOfTheChosenLine) {
  ImportChoices choices = load("ADIF,ADIF,Interchange,LOG.ADI\nCT,CT,Text listing,\nDXLOG,DXLOG,Block stream,\nEND\n");
  {
    // The chooser starts on entry 1, so two steps down reach entry 3. Each block has a suite of
    // its own, so its key script stands alone.
    test::HeadlessSuite h("{Down}{Down}{Enter}");
    EXPECT_EQ(chooseImportKind(h.suite, choices), 3);
  }
  {
    test::HeadlessSuite h("{Enter}");
    EXPECT_EQ(chooseImportKind(h.suite, choices), 1);
  }
  {
    test::HeadlessSuite h("{Esc}");
    EXPECT_EQ(chooseImportKind(h.suite, choices), 0);
  }
  {
    // With no entries Enter cannot yield a kind; the Escape after it is there to leave the
    // chooser.
    test::HeadlessSuite h("{Enter}{Esc}");
    EXPECT_EQ(chooseImportKind(h.suite, ImportChoices{}), 0);
  }
}

}  // namespace
}  // namespace ridu2
