// `ridu2 setup`: the files of a fresh data directory read back byte by byte and
// through the modules that use them (lookup table, county table, state table,
// import choices, log files, prefix table); refusals and errors of the command.
#include "tools/setup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "control/import_choices.h"
#include "record/award_summary.h"
#include "record/log_database.h"
#include "record/state_tables.h"
#include "record/transfer_record.h"
#include "suite/bytes.h"
#include "suite/errors.h"
#include "suite/items.h"
#include "suite/logfiles.h"
#include "suite/numbers.h"
#include "suite/settings.h"
#include "suite/suite.h"
#include "suite/text.h"
#include "suite/us_states.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace ridu2 {
namespace {

using test::readFile;
using test::runRidu2;
using test::ScopedEnvironment;
using test::TempDir;
using test::writeFile;


// Record n of a file's bytes, viewed in place (the bytes outlive the view).
std::string_view record(const std::string& bytes, size_t n, size_t length) {
  // Records count from 1: record 2 of length 21 starts at offset 21. A start beyond the end of the
  // bytes makes substr throw, and a cut last record comes back shorter than length.
  return std::string_view(bytes).substr((n - 1) * length, length);
}

// Maps a prefix's first character to one of 37 classes in ASCII order: '/' gives 0, '0' to '9'
// give 1 to 10, and 'A' to 'Z' give 11 to 36. For 'A', 65 - 47 is 18, and taking off 7 skips the
// characters between '9' and 'A'.
int leadingClass(char c) {
  int k = static_cast<unsigned char>(c) - 47;
  return k > 10 ? k - 7 : k;
}

// Reads the items up to the end mark and leaves out remarks. The mark is kept as a last "<END>"
// item, so a test can tell a file that ends properly from one that just runs out.
std::vector<std::string> itemsOf(const fs::path& file) {
  InputFile input(file);
  ItemReader reader(input);
  std::vector<std::string> items;
  std::string item;
  while (reader.next(item)) {
    if (isRemItem(item)) continue;
    if (isEndItem(item)) {
      items.push_back("<END>");
      break;
    }
    items.push_back(item);
  }
  return items;
}

// SetUp runs before each test, so each one gets its own new directory and may not rely on what
// another left. The data folder lies below the temporary one and does not exist until
// createDataDirectory makes it.
class FreshDataDirectory : public ::testing::Test {
 protected:
  void SetUp() override { createDataDirectory(dir()); }
  fs::path dir() const { return temp_ / "data"; }
  std::string file(const std::string& name) const { return readFile(dir() / name); }

  TempDir temp_;
};

TEST_F(FreshDataDirectory, WritesEveryFileWithWholeRecords) {
  struct Case {
    const char* name;
    size_t recordLength;
  } cases[] = {{"LOGP.INX", 21},   {"COUNTY.DAT", 26}, {"LOGCODES.DAT", 40}, {"LOGM.DAT", 128},
               {"LOG001.DAT", 128}, {"LOG002.DAT", 128}, {"DXCC.INX", 440}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An empty file passes this check as well, so the exact sizes are tested separately below.
    EXPECT_EQ(file(c.name).size() % c.recordLength, 0u);
  }
  // The totals file has its full 45 records from the start, while a log file begins with just its
  // header record and the DXCC index with none.
  EXPECT_EQ(file("LOGM.DAT").size(), 45u * 128);
  EXPECT_EQ(file("LOG001.DAT").size(), 128u);
  EXPECT_EQ(file("DXCC.INX").size(), 0u);
  for (const char* name : dataDirectoryFiles()) EXPECT_TRUE(fs::is_regular_file(dir() / name)) << name;
}

TEST_F(FreshDataDirectory, TotalsStartAtZeroInRecords44And45) {
  std::string totals = file("LOGM.DAT");
  for (size_t n = 1; n <= 43; ++n) EXPECT_EQ(record(totals, n, 128), std::string(128, ' ')) << n;
  // The zero is written as text with a leading blank, and the rest of the record is blank.
  for (size_t n : {44, 45}) EXPECT_EQ(record(totals, n, 128), fitWidth(" 0", 128)) << n;
}

TEST_F(FreshDataDirectory, LogFilesHoldAnEmptyHeaderOfTheirKind) {
  struct Case {
    int code;
    const char* kind;
  } cases[] = {{1, "DX"}, {2, "US"}};
  LogFiles logs(dir());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    std::string header = file(logFileName(c.code));
    // ByteRecord positions count from 1. The fields checked below cover the header without a gap:
    // 12 + 4 + 4 + 4 + 104 = 128 bytes.
    ByteRecord bytes(header);
    EXPECT_EQ(bytes.text(1, 12), fitWidth(c.kind, 12));
    EXPECT_EQ(bytes.le32(13), 0);
    EXPECT_EQ(bytes.text(17, 4), "    ");
    EXPECT_EQ(bytes.le32(21), 0);
    EXPECT_EQ(bytes.text(25, 104), std::string(104, ' '));
    // Opening the same file through LogFiles shows that the reader takes the header as a log of
    // this kind with no contacts yet.
    OpenedLog opened = logs.open(c.code);
    EXPECT_EQ(opened.kind, c.kind);
    EXPECT_EQ(opened.lastContact, 0);
  }
  // The kinds agree with the log-file selection: US blocks go to the "US" file.
  EXPECT_EQ(SelectLogFile("W1AW"), 2);
  EXPECT_EQ(SelectLogFile("DL1ABC"), 1);
}

TEST_F(FreshDataDirectory, SettingsHoldTotalsReportFolderColoursAndClassTable) {
  Settings settings;
  LoadSettings(dir() / "SETTINGS.DAT", settings);
  EXPECT_EQ(settings.text[1], "RIDU2");
  EXPECT_EQ(settings.text[32], " 0");
  EXPECT_EQ(settings.text[33], " 0");
  EXPECT_EQ(settings.text[89], fs::absolute(dir()).string() + "/");
  EXPECT_EQ(settings.text[90], "");
  EXPECT_EQ(settings.text[151], "");
  EXPECT_EQ(settings.text[167], "");
  EXPECT_EQ(settings.text[182], " 1");
  for (int pair : {1, 5, 7}) {
    SCOPED_TRACE(pair);
    // Each pair is a text colour followed by its background; equal values would make the text
    // invisible.
    EXPECT_NE(settings.display[static_cast<size_t>(pair)], settings.display[static_cast<size_t>(pair) + 1]);
    EXPECT_LT(settings.display[static_cast<size_t>(pair) + 1], 8);  // 8 background colours
  }
  EXPECT_EQ(settings.numeric[0], 1);
  // The slot after the 37 class starts holds one past the last entry, so the last class has an end
  // too. The table's 37 leading blank records are not entries: 44 records hold 7 entries, and the
  // value is 8.
  EXPECT_EQ(settings.numeric[37], file("LOGP.INX").size() / 21 - 37 + 1);
}

// Every entry lies in its class's range; classes ascend; within a class the
// prefixes ascend, so a prefix comes before every longer prefix it begins.
TEST_F(FreshDataDirectory, PrefixTableAgreesWithTheClassStartTable) {
  Settings settings;
  LoadSettings(dir() / "SETTINGS.DAT", settings);
  std::string table = file("LOGP.INX");
  size_t entries = table.size() / 21 - 37;
  ASSERT_GT(entries, 1000u);
  for (size_t n = 1; n <= 37; ++n) EXPECT_EQ(record(table, n, 21), std::string(21, ' ')) << n;

  for (int c = 0; c < 37; ++c) {
    // Class c owns the entries from its own start up to, but not including, the next class's
    // start. A class without prefixes has both equal, and the loop below does not run for it.
    int first = settings.numeric[static_cast<size_t>(c)], end = settings.numeric[static_cast<size_t>(c) + 1];
    ASSERT_LE(first, end) << "class " << c;
    // Starts empty for each class, so the first prefix passes the strict comparison; after that
    // the same comparison also rules out duplicates.
    std::string previous;
    for (int e = first; e < end; ++e) {
      // Entry numbers count from 1 behind the 37 blank records, so entry 1 is record 38. The
      // layout is prefix in bytes 1 to 6, country number in 7 to 12 and blanks in 13 to 21.
      ByteRecord entry(record(table, static_cast<size_t>(e) + 37, 21));
      std::string prefix = trimRight(entry.text(1, 6));
      ASSERT_FALSE(prefix.empty()) << e;
      EXPECT_EQ(leadingClass(prefix[0]), c) << prefix;
      EXPECT_LT(previous, prefix) << "class " << c;
      EXPECT_GT(leadingNumber(entry.text(7, 6)), 0) << prefix;
      EXPECT_EQ(entry.text(13, 9), std::string(9, ' ')) << prefix;
      previous = prefix;
    }
  }
}

// Known prefixes of cty.csv, found by the downward scan of their class and
// through the country resolution of the record layer.
TEST_F(FreshDataDirectory, ResolvesCountriesOfKnownPrefixes) {
  Settings settings;
  LoadSettings(dir() / "SETTINGS.DAT", settings);
  std::string table = file("LOGP.INX");
  // Looks for an exact prefix within its class and returns -1 when it is not there, which no
  // expected country number equals.
  auto entryCountry = [&](const std::string& prefix) {
    int c = leadingClass(prefix[0]);
    for (int e = settings.numeric[static_cast<size_t>(c)]; e < settings.numeric[static_cast<size_t>(c) + 1]; ++e) {
      ByteRecord entry(record(table, static_cast<size_t>(e) + 37, 21));
      if (trimRight(entry.text(1, 6)) == prefix) return static_cast<int>(leadingNumber(entry.text(7, 6)));
    }
    return -1;
  };
  EXPECT_EQ(entryCountry("K"), 291);
  EXPECT_EQ(entryCountry("DL"), 230);
  EXPECT_EQ(entryCountry("JA"), 339);
  EXPECT_EQ(entryCountry("KH6"), 110);
  EXPECT_EQ(entryCountry("AA0"), 291);  // annotations (4)[7] stripped

  // The same table is now used through the record layer with full callsigns. KH6QQX must give 110
  // and not the 291 of the shorter prefix K, so the longest matching prefix has to win.
  Suite suite;
  suite.dataDirectory = dir();
  LoadSettings(suite.settingsFile(), suite.settings);
  LogDatabase database(suite);
  ASSERT_TRUE(database.open());
  struct Case {
    const char* call;
    int country;
  } cases[] = {{"K1ABC", 291}, {"W6XYZ", 291}, {"KH6QQX", 110}, {"KL7AA", 6}, {"DL1ABC", 230},
               {"JA1XYZ", 339}, {"VE3ABC", 1},  {"G4ABC", 223},  {"VK2ABC", 150}};
  for (const auto& c : cases) {
    TransferRecord contact;
    contact.call() = c.call;
    contact.date() = "07/04/95";
    EXPECT_EQ(countryNumber(suite, database, contact), c.country) << c.call;
  }
  database.close();
}

// A small country file: annotations stripped, exact calls and long prefixes
// left out, a prefix repeated by a second line kept once, short lines ignored.
TEST(SetupCountryFile, BuildsThePrefixTableFromTheFile) {
  TempDir temp;
  writeFile(temp / "cty.csv",
            "K,United States,291,NA,5,8,37.60,91.87,5.0,K N W =N2NL/MM(7) AA0(4)[7] KH6ABCD;\r\n"
            "KH6,Hawaii,110,OC,31,61,21.12,157.48,10.0,KH6 KH7{OC}<21.1/157.4>~-10~;\r\n"
            "*KH6X,Hawaii again,110,OC,31,61,21.12,157.48,10.0,KH6;\r\n"
            "garbage line\r\n"
            "3A,Monaco,260,EU,14,27,43.73,-7.40,-1.0,3A =3A/4Z5KJ/LH;\r\n");
  createDataDirectory(temp / "data", temp / "cty.csv");
  std::string table = readFile(temp / "data" / "LOGP.INX");
  // Sorted by prefix with digits before letters, not in file order. =N2NL/MM(7) and =3A/4Z5KJ/LH
  // are exact calls, and KH6ABCD is longer than the 6-byte prefix field, so none of them appears.
  const char* expected[] = {"3A    260         ", "AA0   291         ", "K     291         ",
                            "KH6   110         ", "KH7   110         ", "N     291         ",
                            "W     291         "};
  ASSERT_EQ(table.size(), (37u + 7) * 21);
  for (size_t e = 1; e <= 7; ++e) EXPECT_EQ(record(table, e + 37, 21), fitWidth(expected[e - 1], 21)) << e;

  Settings settings;
  LoadSettings(temp / "data" / "SETTINGS.DAT", settings);
  auto start = [&](char c) { return settings.numeric[static_cast<size_t>(leadingClass(c))]; };
  // No prefix begins with '/', so that class is empty and starts where class '3' does, at entry 1.
  EXPECT_EQ(start('/'), 1);
  EXPECT_EQ(start('3'), 1);
  EXPECT_EQ(start('4'), 2);  // class 3 holds entry 1 only
  EXPECT_EQ(start('A'), 2);
  EXPECT_EQ(start('B'), 3);
  EXPECT_EQ(start('K'), 3);
  // Class K holds entries 3, 4 and 5 (K, KH6, KH7), so L starts at 6. L and M are empty, which
  // gives N the same start.
  EXPECT_EQ(start('L'), 6);
  EXPECT_EQ(start('N'), 6);
  EXPECT_EQ(start('W'), 7);
  EXPECT_EQ(start('X'), 8);
  EXPECT_EQ(settings.numeric[37], 8);
}

// Each entity as its own line gives it; a starred line that comes first (part
// of an entity some awards count apart) names nothing, its prefixes still go
// to the parent's number.
TEST(SetupCountryFile, EntitiesFromTheirOwnLinesNeverFromStarredOnes) {
  TempDir temp;
  // The Curacao line has a comma inside its unquoted name, so it has one column more than the
  // others. The name must come back whole and the number must still be found. Its zone "09" must
  // read as 9.
  writeFile(temp / "cty.csv",
            "*4U1V,Vienna Intl Ctr,206,EU,15,28,48.20,-16.30,-1.0,=4U0R 4U1V;\n"
            "DL,Fed. Rep. of Germany,230,EU,14,28,51.00,-10.00,-1.0,DA DB DL;\n"
            "PJ2,Curacao, Bonaire and Saba,517,SA,09,11,12.17,69.00,4.0,PJ2 PJ4;\n"
            "OE,Austria,206,EU,15,28,47.33,-13.33,-1.0,OE;\n"
            "*TA1,European Turkey,390,EU,20,39,41.02,-28.97,-2.0,TA1;\n"
            "TA,Asiatic Turkey,390,AS,20,39,39.18,-35.65,-2.0,TA;\n"
            "*XX9,Only starred,901,AS,20,39,0,0,0,XX9;\n"
            "X,too few columns\n"
            "Q0,No number,abc,EU,14,28,51.00,-10.00,-1.0,Q0;\n");
  std::map<int, CountryEntity> entities = readCountryEntities(temp / "cty.csv");
  // Left are 206, 230, 390 and 517. The starred-only 901, the short line and the line with the
  // number "abc" add no entity.
  ASSERT_EQ(entities.size(), 4u);
  struct Case {
    int number;
    const char *prefix, *name, *continent;
    int cq, itu;
  } cases[] = {{206, "OE", "Austria", "EU", 15, 28},
               {230, "DL", "Fed. Rep. of Germany", "EU", 14, 28},
               {390, "TA", "Asiatic Turkey", "AS", 20, 39},
               {517, "PJ2", "Curacao, Bonaire and Saba", "SA", 9, 11}};
  for (const Case& c : cases) {
    // Indexing a map adds an empty entity for an absent number, so the size is asserted before
    // this loop.
    const CountryEntity& e = entities[c.number];
    EXPECT_EQ(e.prefix, c.prefix) << c.number;
    EXPECT_EQ(e.name, c.name) << c.number;
    EXPECT_EQ(e.continent, c.continent) << c.number;
    EXPECT_EQ(e.cqZone, c.cq) << c.number;
    EXPECT_EQ(e.ituZone, c.itu) << c.number;
  }
  // Uses count because indexing with 901 would create the very entry that must be absent.
  EXPECT_EQ(entities.count(901), 0u);
  EXPECT_THROW(readCountryEntities(temp / "none.csv"), RunTimeError);

  // The starred line's prefix resolves to its parent's number.
  createDataDirectory(temp / "data", temp / "cty.csv");
  // The prefix is padded to six columns with the number right behind it, so the searches below
  // match prefix and number of one entry together.
  const std::string table = readFile(temp / "data" / "LOGP.INX");
  EXPECT_NE(table.find("4U1V  206"), std::string::npos);
  EXPECT_NE(table.find("TA1   390"), std::string::npos);
}

// The installed country file: every entity whose starred line comes first
// (Vienna Intl Ctr before Austria) is named by its own line.
TEST(SetupCountryFile, InstalledFileNamesAustriaAustria) {
  // Whether this file exists depends on the machine, so its absence skips the test and does not
  // fail it.
  if (!fs::exists(countryFilePath())) GTEST_SKIP() << "no country file at " << countryFilePath();
  std::map<int, CountryEntity> entities = readCountryEntities(countryFilePath());
  EXPECT_EQ(entities[206].name, "Austria");
  EXPECT_EQ(entities[206].prefix, "OE");
  EXPECT_EQ(entities[206].continent, "EU");
  EXPECT_EQ(entities[230].name, "Fed. Rep. of Germany");
  for (const auto& [number, entity] : entities) {
    EXPECT_NE(entity.prefix[0], '*') << number;
    EXPECT_FALSE(entity.name.empty()) << number;
    // Continents are two-letter codes such as EU; another length would mean that the columns were
    // split at the wrong place.
    EXPECT_EQ(entity.continent.size(), 2u) << number;
  }
}

TEST(SetupCountryFile, AFileWithoutPrefixesIsAnError) {
  TempDir temp;
  writeFile(temp / "cty.csv", "no prefixes here\n");
  EXPECT_THROW(createDataDirectory(temp / "data", temp / "cty.csv"), RunTimeError);
  // The failure may not leave a folder behind, not even an empty one.
  EXPECT_FALSE(fs::exists(temp / "data"));
}

TEST(LookupTable, HoldsTheStateCodesInCountyHeaderOrder) {
  Suite suite;
  LoadLookupTable(suite);
  std::string previous;
  // The 50 states and DC fill rows 0 to 50; the rows after them, up to 60, must stay blank.
  for (size_t row = 0; row < 51; ++row) {
    const std::string& code = suite.lookupTable[row][0];
    EXPECT_EQ(code.size(), 2u) << row;
    EXPECT_EQ(code, toUpper(code));
    EXPECT_LT(previous, code) << row;  // alphabetical, so no code twice
    previous = code;
  }
  for (size_t row = 51; row < 61; ++row) EXPECT_EQ(suite.lookupTable[row][0], "") << row;
  EXPECT_EQ(suite.lookupTable[0][0], "AK");
  EXPECT_EQ(suite.lookupTable[7][0], "DC");
  EXPECT_EQ(suite.lookupTable[50][0], "WY");
}

// Header k belongs to the state of lookup row k - 1; the lists are consecutive
// and start at entry 2, after record 51 (header 51 and entry 1 at once).
TEST_F(FreshDataDirectory, CountyHeadersAgreeWithTheLookupTable) {
  // A header record has the first entry number in bytes 1 to 4 and the count in bytes 7 to 26.
  // Entry e is record e + 50, so entry 2 is record 52, the first one behind the 51 headers.
  std::string counties = file("COUNTY.DAT");
  size_t records = counties.size() / 26;
  int expectedFirst = 2;
  std::map<std::string, int> countOf;
  for (size_t k = 1; k <= 51; ++k) {
    ByteRecord header(record(counties, k, 26));
    int first = static_cast<int>(leadingNumber(header.text(1, 4)));
    int count = static_cast<int>(leadingNumber(header.text(7, 20)));
    // Each list must begin right after the one before it: a first list of n counties from entry 2
    // puts the next header's first entry at 2 + n. A gap or an overlap fails here.
    EXPECT_EQ(first, expectedFirst) << k;
    for (int e = first; e < first + count; ++e) {
      ASSERT_LE(static_cast<size_t>(e) + 50, records);
      EXPECT_NE(trim(ByteRecord(record(counties, static_cast<size_t>(e) + 50, 26)).text(7, 20)), "") << e;
    }
    expectedFirst += count;
    countOf[kUsStates[k - 1].code] = count;
  }
  // expectedFirst is now one past the last entry, so the file must end exactly with the last
  // county.
  EXPECT_EQ(records, static_cast<size_t>(expectedFirst - 1) + 50);
  EXPECT_EQ(countOf["CT"], 8);
  EXPECT_EQ(countOf["DE"], 3);
  EXPECT_EQ(countOf["RI"], 5);
  EXPECT_EQ(countOf["HI"], 5);
  EXPECT_EQ(countOf["CA"], 58);
  // A state may have an empty list; its header then gives the same first entry as the next
  // state's.
  EXPECT_EQ(countOf["TX"], 0);

  Suite suite;
  suite.dataDirectory = dir();
  LoadLookupTable(suite);
  CountyTable table;
  table.open(suite);
  ASSERT_TRUE(table.isOpen());
  // The lookup ignores letter case. It returns "/u" followed by the entry number, which leads back
  // to the county's name in the file below.
  std::string hartford = table.countyItem(suite, "CT", "hartford");
  ASSERT_EQ(hartford.substr(0, 2), "/u");
  size_t entry = std::stoul(hartford.substr(2));
  EXPECT_EQ(trim(ByteRecord(record(counties, entry + 50, 26)).text(7, 20)), "Hartford");
  EXPECT_NE(table.countyItem(suite, "CA", "San Luis Obispo"), "");
  // Orange exists in both states and each must get its own entry. The check also fails if neither
  // is found, since both results would then be empty.
  EXPECT_NE(table.countyItem(suite, "CA", "Orange"), table.countyItem(suite, "VT", "Orange"));
  // A county is searched for in the given state's list only, so one of another state gives an
  // empty result, as does any county of a state whose list is empty.
  EXPECT_EQ(table.countyItem(suite, "CT", "Los Angeles"), "");
  EXPECT_EQ(table.countyItem(suite, "TX", "Harris"), "");
  table.close();
}

TEST_F(FreshDataDirectory, ImportChoicesHoldOneEntryPerSourceKind) {
  std::vector<std::string> items = itemsOf(dir() / "IMPORT.DAT");
  // Each kind has four items, and the end mark adds one: 53 * 4 + 1 = 213.
  ASSERT_EQ(items.size(), 53u * 4 + 1);
  EXPECT_EQ(items.back(), "<END>");
  for (size_t entry = 0; entry < 53; ++entry) {
    SCOPED_TRACE(entry + 1);
    for (size_t column = 0; column < 4; ++column) EXPECT_NE(items[entry * 4 + column], "");
    EXPECT_LE(items[entry * 4].size(), 9u);       // label: a blank before the description in its 10 columns
    EXPECT_LE(items[entry * 4 + 2].size(), 25u);  // description
  }
  EXPECT_EQ(items[0], "ADIF");
  EXPECT_EQ(items[3], "LOG.ADI");
  // Kind k starts at item (k - 1) * 4, so the second column of kind 36 is item 141.
  EXPECT_EQ(items[35 * 4 + 1], "DXLOG");  // kind 36
  EXPECT_EQ(items[51 * 4 + 1], "TURBO");  // kind 52
  EXPECT_EQ(items[52 * 4 + 1], "Cabrillo");  // kind 53

  ImportChoices choices;
  loadImportChoices(dir() / "IMPORT.DAT", choices);
  EXPECT_EQ(choices.count(), 53);
  EXPECT_EQ(choices.at(11, ImportChoices::kSourceName), "Q5RRX");
  // No two list lines agree, so every kind can be chosen.
  std::vector<std::string> list = chooserList(choices);
  // The answer is matched by the text of the whole list line, and line k has to lead back to kind
  // k.
  for (int kind = 1; kind <= 53; ++kind) EXPECT_EQ(kindOfAnswer(list, list[static_cast<size_t>(kind)]), kind);
}

TEST_F(FreshDataDirectory, StateCodesCoverStatesProvincesAndSections) {
  std::vector<std::string> items = itemsOf(dir() / "NASTATES.DAT");
  ASSERT_EQ(items.back(), "<END>");
  // With the end mark gone, the items are pairs of code and name, so their count must be even.
  items.pop_back();
  ASSERT_EQ(items.size() % 2, 0u);
  ASSERT_LE(items.size() / 2, 200u);
  std::map<std::string, std::string> names;
  for (size_t i = 0; i < items.size(); i += 2) {
    EXPECT_EQ(items[i], toUpper(items[i]));
    EXPECT_LE(items[i + 1].size(), 20u) << items[i];  // fits the QTH field
    // emplace refuses a code that is already in the map, which is how a duplicate shows up.
    EXPECT_TRUE(names.emplace(items[i], items[i + 1]).second) << items[i] << " twice";
  }
  // Indexing gives an empty name for an absent code, so a missing state fails the comparison.
  for (const auto& state : kUsStates) EXPECT_EQ(names[state.code], state.name);
  for (const char* code : {"ON", "QC", "BC", "NU", "YT", "EMA", "SCV", "NLI", "GTA"}) EXPECT_NE(names[code], "") << code;

  Suite suite;
  suite.dataDirectory = dir();
  StateTable table;
  loadStateTable(suite, table);
  EXPECT_EQ(table.count(), static_cast<int>(items.size() / 2));
  TransferRecord contact;
  // The section is the last word of the report. The lower-case "ct" must still match the table's
  // upper-case code and put the state's name into the QTH field.
  contact.reportReceived() = "59 1A ct";
  sectionToQth(table, contact);
  EXPECT_EQ(contact.qth(), "Connecticut");
}

TEST_F(FreshDataDirectory, CodeDescriptionsFollowTheirCount) {
  std::string codes = file("LOGCODES.DAT");
  // Record 1 holds the count in its first 8 bytes and description k is record k + 1, so 12
  // descriptions make 13 records, or 520 bytes.
  int count = static_cast<int>(leadingNumber(record(codes, 1, 40).substr(0, 8)));
  EXPECT_EQ(count, 12);
  ASSERT_EQ(codes.size(), (static_cast<size_t>(count) + 1) * 40);
  for (int k = 1; k <= count; ++k) EXPECT_NE(trim(record(codes, static_cast<size_t>(k) + 1, 40)), "") << k;
}

TEST_F(FreshDataDirectory, IndexTableOpensEmptyWithItsIndexes) {
  IndexedTable index;
  index.open(dir() / "LOGINDEX.INX");
  // Selecting an index by name returns its number, so the result also shows that the indexes were
  // made in field order.
  EXPECT_EQ(index.setCurrentIndex("Field1"), 1);
  EXPECT_EQ(index.setCurrentIndex("Field3"), 3);
  index.close();
}

// Any one file of a data directory, in any letter case, makes setup refuse
// the folder and leave it as it was.
TEST(SetupRefusal, RefusesAFolderHoldingAnyDataFile) {
  for (const char* name : dataDirectoryFiles()) {
    for (const std::string& spelling : {std::string(name), toLower(name)}) {
      SCOPED_TRACE(spelling);
      TempDir temp;
      writeFile(temp / spelling, "kept");
      // Catches the error by hand because the message matters too: a failure for some other reason
      // must not count as a refusal.
      try {
        createDataDirectory(temp.path());
        ADD_FAILURE() << "not refused";
      } catch (const RunTimeError& error) {
        EXPECT_NE(std::string(error.what()).find("already holds a data directory"), std::string::npos);
      }
      // One directory entry and its old content show that nothing was added and the file was not
      // rewritten.
      EXPECT_EQ(std::distance(fs::directory_iterator(temp.path()), fs::directory_iterator()), 1);
      EXPECT_EQ(readFile(temp / spelling), "kept");
    }
  }
}

TEST(SetupRefusal, FillsAnExistingEmptyFolderAndRefusesItAfterwards) {
  TempDir temp;
  // The folder already exists but is empty, which is allowed; once filled, it is refused like any
  // other data directory.
  createDataDirectory(temp.path());
  EXPECT_TRUE(fs::is_regular_file(temp / "SETTINGS.DAT"));
  std::string settings = readFile(temp / "SETTINGS.DAT");
  EXPECT_THROW(createDataDirectory(temp.path()), RunTimeError);
  EXPECT_EQ(readFile(temp / "SETTINGS.DAT"), settings);
}

TEST(SetupRefusal, AMissingCountryFileIsAClearErrorAndLeavesNothing) {
  TempDir temp;
  try {
    createDataDirectory(temp / "data", temp / "missing" / "cty.csv");
    ADD_FAILURE() << "no error";
  } catch (const RunTimeError& error) {
    std::string message = error.what();
    EXPECT_NE(message.find((temp / "missing" / "cty.csv").string()), std::string::npos) << message;
    EXPECT_NE(message.find("not found"), std::string::npos) << message;
    // The number lets callers tell a missing file from other run-time errors without reading the
    // message.
    EXPECT_EQ(error.number(), kFileNotFound);
  }
  EXPECT_FALSE(fs::exists(temp / "data"));
}

// A disk that fills up half way leaves no partial data directory behind, so
// setup can simply be run again.
TEST(SetupRefusal, AFailedWriteRemovesWhatWasWritten) {
  // Moves the failure from the first write to the tenth, so the cleanup is tried with different
  // amounts already written.
  for (long failingWrite = 1; failingWrite <= 10; ++failingWrite) {
    SCOPED_TRACE(failingWrite);
    TempDir temp;
    fs::create_directory(temp / "existing");
    // The two folders need different cleanup: one that setup made itself must vanish, while one
    // that was there before must remain and be empty.
    for (const fs::path& dir : {temp / "fresh", temp / "existing"}) {
      failWriteAfter(failingWrite);
      EXPECT_THROW(createDataDirectory(dir), RunTimeError);
      // Turns the simulated failure off again. It is set outside the call under test, so leaving
      // it on could make later writes fail, such as the retry below.
      failWriteAfter(0);
    }
    EXPECT_FALSE(fs::exists(temp / "fresh"));
    EXPECT_TRUE(fs::is_empty(temp / "existing"));
    createDataDirectory(temp / "existing");
    EXPECT_TRUE(fs::is_regular_file(temp / "existing" / "SETTINGS.DAT"));
  }
}

// Runs the real command, where status 0 means the directory was created and 1 that it was refused
// or failed, with the reason on the error output.
TEST(SetupCommand, CreatesRefusesAndReportsThroughExitStatus) {
  TempDir temp;
  std::string dir = (temp / "data").string();
  auto created = runRidu2("setup " + dir);
  EXPECT_EQ(created.status, 0) << created.err;
  EXPECT_TRUE(fs::is_regular_file(temp / "data" / "LOGP.INX"));

  auto again = runRidu2("setup " + dir);
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("already holds a data directory"), std::string::npos) << again.err;

  {
    // The variable replaces the country file for this block only; the runs in the next block need
    // a usable one again.
    ScopedEnvironment country("RIDU2_CTY_CSV", (temp / "nowhere.csv").string());
    auto missing = runRidu2("setup " + (temp / "other").string());
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("nowhere.csv"), std::string::npos) << missing.err;
    EXPECT_FALSE(fs::exists(temp / "other"));
  }
  {
    ScopedEnvironment data("RIDU2_DATA", (temp / "from-env").string());
    EXPECT_EQ(runRidu2("setup").status, 0);
    EXPECT_TRUE(fs::is_regular_file(temp / "from-env" / "SETTINGS.DAT"));
    // RIDU2_DATA is still set here, so this shows that the --data option takes precedence over it.
    EXPECT_EQ(runRidu2("setup --data " + (temp / "from-option").string()).status, 0);
    EXPECT_TRUE(fs::is_regular_file(temp / "from-option" / "SETTINGS.DAT"));
  }
}

TEST(SetupCommand, HelpAndUsageErrors) {
  auto help = runRidu2("setup --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: ridu2 setup"), std::string::npos) << help.out;

  auto programHelp = runRidu2("--help");
  EXPECT_EQ(programHelp.status, 0);
  for (const char* command : {"setup", "import", "dump", "export", "awards"})
    EXPECT_NE(programHelp.out.find(command), std::string::npos) << command;

  // Status 2 is kept for wrong usage: too many arguments, an unknown option, an option without its
  // value or an unknown command. Asking a subcommand for help is no error and gives 0.
  struct Case {
    const char* arguments;
    int status;
  } cases[] = {{"setup a b", 2},  {"setup --bogus", 2}, {"setup --data", 2},
               {"frobnicate", 2}, {"dump --help", 0},   {"export --help", 0}};
  for (const auto& c : cases) {
    auto result = runRidu2(c.arguments);
    EXPECT_EQ(result.status, c.status) << c.arguments << ": " << result.err;
    if (c.status == 2) {
      EXPECT_NE(result.err.find("usage"), std::string::npos) << c.arguments << ": " << result.err;
    }
  }
}

}  // namespace
}  // namespace ridu2
