// `ridu2 export`: the log database as ADIF 3. An ADIF file imported, exported
// and imported again gives the same log records byte for byte; every length
// counts the bytes of its value; the standard fields other programs read;
// texts and bytes ADIF has no room for; damaged and missing databases.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "suite/text.h"
#include "tests/log_store_fixture.h"
#include "tests/test_support.h"

namespace ridu2 {
namespace {

using test::adifField;
using test::CommandData;
using test::logRecordOf;

using AdifRecord = std::map<std::string, std::string>;

// Records keep the order of the export. Each maps a field's name to the bytes of its value, so a
// field written twice would keep its last value.
struct AdifFile {
  std::string header;  // up to and including <EOH>
  std::vector<AdifRecord> records;
};

// Reads an export back by the lengths of its tags, checking that each value
// ends exactly where the next tag (after one blank) or the record's end
// begins, so a wrong length cannot go unnoticed.
AdifFile parseExport(const std::string& text) {
  AdifFile file;
  const size_t eoh = text.find("<EOH>");
  EXPECT_NE(eoh, std::string::npos);
  // EXPECT_NE does not stop the function, and without this return the header would be cut at a
  // position that was never found.
  if (eoh == std::string::npos) return file;
  file.header = text.substr(0, eoh + 5);
  size_t pos = eoh + 5;
  AdifRecord record;
  // The search starts behind the previous value, which was skipped by its length. A '<' inside a
  // value, as in "Berlin <Mitte>", is therefore not taken for a tag.
  while ((pos = text.find('<', pos)) != std::string::npos) {
    const size_t close = text.find('>', pos);
    const std::string tag = text.substr(pos + 1, close - pos - 1);
    pos = close + 1;
    if (tag == "EOR") {
      file.records.push_back(record);
      record.clear();
      EXPECT_EQ(text.substr(pos, 2), "\r\n");
      continue;
    }
    const size_t colon = tag.find(':');
    // For <CALL:6>DL1ABC the tag is "CALL:6", the colon is at 4 and the length is 6. A tag without
    // a number makes stoul throw, which fails the test.
    const size_t length = std::stoul(tag.substr(colon + 1));
    record[tag.substr(0, colon)] = text.substr(pos, length);
    pos += length;
    // The last value of a record is also followed by a blank and '<', those of <EOR>.
    EXPECT_EQ(text.substr(pos, 2), " <") << tag << " " << record[tag.substr(0, colon)];
  }
  // Fields left over here belong to a record that was never closed by <EOR>.
  EXPECT_TRUE(record.empty());
  return file;
}

// Without --out the export goes to standard output, so r.out is the ADIF text itself.
AdifFile exportOf(const CommandData& d) {
  test::CommandResult r = d.run("export");
  EXPECT_EQ(r.status, 0) << r.err;
  return parseExport(r.out);
}

// A log of varied contacts as ADIF files of other programs write them.
std::string variedLog() {
  auto contact = [](std::vector<std::pair<std::string, std::string>> fields) {
    std::string text;
    for (const auto& [name, value] : fields) text += adifField(name, value);
    return text + "<EOR>\r\n";
  };
  // Seven contacts go in and six are stored. They mix upper and lower case field names, missing
  // fields, texts too long for the log, and bytes beyond ASCII. Dates in the log have two-digit
  // years, so 19500101 and 20491231 test both ends of the hundred years such a year can tell
  // apart.
  return "Log of Q1HOME\r\n" + adifField("ADIF_VER", "3.1.0") + "<EOH>\r\n" +
         contact({{"CALL", "DL1ABC"}, {"QSO_DATE", "19950704"}, {"TIME_ON", "230512"}, {"FREQ", "14.02500"},
                  {"MODE", "CW"}, {"RST_SENT", "599"}, {"RST_RCVD", "579"}, {"NAME", "Hans Meier"},
                  {"QTH", "Berlin <Mitte> & more text"}, {"QSL_SENT", "Y"}, {"QSL_RCVD", "Y"}, {"TX_PWR", "100"},
                  {"CAT_NUM", "7"}, {"FLAGS", "/q14 /i28 /gJO62 nice op"}}) +
         contact({{"call", "W1AW"}, {"qso_date", "20240105"}, {"time_on", "1200"}, {"freq", "7.0"},
                  {"mode", "SSB"}, {"qsl_rcvd", "n"}, {"tx_pwr", "1500"}, {"flags", "/D291"}}) +
         contact({{"CALL", "JA1XX/P"}, {"QSO_DATE", "20010101"}, {"TIME_ON", "0000"}, {"FREQ", "7.050"},
                  {"MODE", "OLIVIA"}, {"NAME", "Ren\xE9"}, {"QTH", "T\x94kyo"}, {"RST_SENT", "599 12345678901"},
                  {"FLAGS", "/u1234 /tAB-123 \\x|y"}}) +
         contact({{"CALL", "VK2AA"}, {"QSO_DATE", "20491231"}, {"TIME_ON", "2359"}, {"FREQ", "144.3"},
                  {"MODE", "FM"}, {"CAT_NUM", "123456"}}) +
         contact({{"CALL", "K9QQX"}, {"QSO_DATE", "19500101"}, {"FREQ", "28.5"}, {"MODE", "RTTY"},
                  {"QSL_SENT", "yes"}}) +
         contact({{"CALL", "NOCALL"}, {"QSO_DATE", "19950704"}}) +  // rejected by the callsign check
         contact({{"CALL", "F5XX"}});
}

// `log` imported, exported and imported again into a fresh data directory:
// the same log records and award summary, byte for byte.
void expectRoundTrip(const std::string& log, int contacts) {
  // The count appears in the messages of both commands, so a contact lost on the way out or on the
  // way back in shows up before any file is compared.
  const std::string count = std::to_string(contacts);
  CommandData first;
  ASSERT_EQ(first.import(log).status, 0);
  test::CommandResult exported = first.run("export", "--out '" + (first.dir / "export.adi").string() + "'");
  ASSERT_EQ(exported.status, 0) << exported.err;
  // With --out, standard output carries this one message instead of the ADIF text.
  EXPECT_EQ(exported.out, count + " contacts exported to " + (first.dir / "export.adi").string() + "\n");

  CommandData second;
  test::CommandResult again = second.import(test::readFile(first.dir / "export.adi"), 1, "export.adi");
  ASSERT_EQ(again.status, 0) << again.err;
  // 18 is the length of " Records Imported" with its line end; whatever the import prints after
  // that is not compared.
  EXPECT_EQ(again.out.substr(0, count.size() + 18), count + " Records Imported\n");
  for (const char* file : {"LOG001.DAT", "LOG002.DAT", "DXCC.INX"}) {
    SCOPED_TRACE(file);
    const std::string before = test::readFile(first.data / file), after = test::readFile(second.data / file);
    // A log file starts with a 128-byte header, so a larger size proves that contacts are stored
    // and that two empty databases cannot pass as equal.
    EXPECT_GT(before.size(), 128u);
    EXPECT_EQ(after.size(), before.size());
    // Comparing inside EXPECT_TRUE keeps the binary contents out of the failure message.
    EXPECT_TRUE(after == before);
  }
  // The same database exports the same records.
  EXPECT_EQ(exportOf(second).records, parseExport(test::readFile(first.dir / "export.adi")).records);
}

TEST(ExportAdif, ImportedExportedAndImportedAgainGivesTheSameLogRecords) { expectRoundTrip(variedLog(), 6); }

// Modes ADIF writes as a submode, and texts not in ADIF's form, come back as
// stored (they came back as SSB, PSK or nothing).
TEST(ExportAdif, TextsAdifCannotCarryComeBackAsStored) {
  // Date and frequency are fixed here, which is why G3XYZ below, with an odd date and frequency,
  // is put together field by field.
  auto contact = [](const std::string& call, const std::string& more) {
    return adifField("CALL", call) + adifField("QSO_DATE", "19950704") + adifField("FREQ", "14.070") + more +
           "<EOR>\r\n";
  };
  // Each contact has a text that needs care: powers with a unit or percent sign, submodes given as
  // MODE, the time 2561, the date 20100230 and a frequency with a comma. All five must still be
  // stored and come back unchanged.
  const std::string log = "<EOH>\r\n" + contact("DL1ABC", adifField("MODE", "USB") + adifField("TX_PWR", "50W")) +
                          contact("DL2ABC", adifField("MODE", "PSK31") + adifField("TX_PWR", "100%")) +
                          contact("W1AW", adifField("MODE", "DATA") + adifField("TIME_ON", "2561")) +
                          contact("K1ABC", adifField("MODE", "LSB")) +
                          adifField("CALL", "G3XYZ") + adifField("QSO_DATE", "20100230") + adifField("FREQ", "7,050") +
                          "<EOR>\r\n";
  expectRoundTrip(log, 5);
}

// ADIF's enumerations as other programs check them: the modes (none of those
// ADIF takes on import only), the submodes of each, the bands with their edges.
constexpr std::string_view kAdifModes =
    " AM ARDOP ATV CHIP CLO CONTESTI CW DIGITALVOICE DOMINO DYNAMIC FAX FM FSK FSK441 FT8 HELL ISCAT JT4 JT44 JT65 "
    "JT6M JT9 MFSK MSK144 MT63 MTONE OLIVIA OPERA PAC PAX PKT PSK PSK2K Q15 QRA64 ROS RTTY RTTYM SSB SSTV T10 THOR "
    "THRB TOR V4 VOI WINMOR WSPR ";
// Maps a submode to the mode it must be written with. A submode not listed here fails the corpus
// test, so a new corpus file may need a new row.
const std::map<std::string, std::string> kSubmodesMet = {
    {"USB", "SSB"},   {"LSB", "SSB"},   {"FT4", "MFSK"},  {"JS8", "MFSK"},          {"Q65", "MFSK"},
    {"FST4", "MFSK"}, {"PSK31", "PSK"}, {"PSK63", "PSK"}, {"C4FM", "DIGITALVOICE"}, {"DSTAR", "DIGITALVOICE"},
    {"DMR", "DIGITALVOICE"}, {"JT65A", "JT65"}, {"JT65B", "JT65"}, {"JT9A", "JT9"}, {"PCW", "CW"}, {"ASCI", "RTTY"},
};
// Edges are in MHz and belong to the band. A corpus file with contacts on another band needs a row
// here, or the lookup in expectAdifEnumerations fails.
const std::map<std::string, std::pair<double, double>> kAdifBands = {
    {"160m", {1.8, 2.0}},    {"80m", {3.5, 4.0}},       {"60m", {5.06, 5.45}},   {"40m", {7.0, 7.3}},
    {"30m", {10.1, 10.15}},  {"20m", {14.0, 14.35}},    {"17m", {18.068, 18.168}}, {"15m", {21.0, 21.45}},
    {"12m", {24.89, 24.99}}, {"10m", {28.0, 29.7}},     {"6m", {50.0, 54.0}},    {"4m", {70.0, 71.0}},
    {"2m", {144.0, 148.0}},  {"70cm", {420.0, 450.0}},  {"23cm", {1240.0, 1300.0}}, {"13cm", {2300.0, 2450.0}},
    {"3cm", {10000.0, 10500.0}},
};

// Checks that MODE, SUBMODE and BAND fit together as well as being known names. A failed ASSERT
// leaves just this function, so the caller goes on with the next record.
void expectAdifEnumerations(const AdifRecord& record) {
  // A missing field reads as empty text, which lets the checks below treat missing and empty
  // alike.
  auto field = [&](const char* name) { return record.count(name) ? record.at(name) : std::string(); };
  // The export keeps the case a mode was stored in, such as "cw", while the tables are in upper
  // case.
  const std::string mode = toUpper(field("MODE")), submode = toUpper(field("SUBMODE"));
  if (!mode.empty()) {
    // The blanks on both sides force a match of the whole name; without them "PS" would be found
    // inside "PSK".
    EXPECT_NE(kAdifModes.find(" " + mode + " "), std::string::npos) << "MODE " << mode;
  }
  if (!submode.empty()) {
    ASSERT_EQ(kSubmodesMet.count(submode), 1u) << "SUBMODE " << submode << " (not in this test's list)";
    EXPECT_EQ(kSubmodesMet.at(submode), mode) << "SUBMODE " << submode;
  }
  if (!field("BAND").empty()) {
    ASSERT_EQ(kAdifBands.count(field("BAND")), 1u) << "BAND " << field("BAND");
    const auto [low, high] = kAdifBands.at(field("BAND"));
    // BAND is derived from the frequency, so a record with BAND must have FREQ too. If it were
    // missing, stod would throw on the empty text and fail the test.
    const double mhz = std::stod(field("FREQ"));
    EXPECT_TRUE(mhz >= low && mhz <= high) << field("FREQ") << " in " << field("BAND");
  }
  // The log has a mode ADIF names: it is written as one. DATA (a mode group
  // of LoTW and Cabrillo) has no ADIF name, and none is guessed.
  if (!field("APP_RIDU2_MODE").empty() && field("APP_RIDU2_MODE") != "DATA") {
    EXPECT_FALSE(mode.empty()) << field("APP_RIDU2_MODE");
  }
}

// Every corpus file imported, exported and imported again: the same log and
// award summary byte for byte, and an export in ADIF's enumerations.
TEST(ExportAdif, CorpusFilesComeBackByteForByte) {
  const std::filesystem::path folder = test::corpusDir() / "adif";
  // Without the corpus the test counts as skipped, not as passed.
  if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "no corpus at " << folder << ": nothing to export";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    SCOPED_TRACE(entry.path().filename().string());
    // Each corpus file gets its own pair of databases, so contacts of one file cannot hide a loss
    // in another.
    CommandData first;
    ASSERT_EQ(first.import(test::readFile(entry.path()), 1, "corpus.adi").status, 0);
    test::CommandResult exported = first.run("export", "--out '" + (first.dir / "export.adi").string() + "'");
    ASSERT_EQ(exported.status, 0) << exported.err;
    const std::string text = test::readFile(first.dir / "export.adi");
    // Checking the first export is enough: the second database is compared with the first byte for
    // byte below.
    for (const AdifRecord& record : parseExport(text).records) expectAdifEnumerations(record);

    CommandData second;
    ASSERT_EQ(second.import(text, 1, "export.adi").status, 0);
    for (const char* file : {"LOG001.DAT", "LOG002.DAT", "DXCC.INX"}) {
      SCOPED_TRACE(file);
      EXPECT_TRUE(test::readFile(first.data / file) == test::readFile(second.data / file));
    }
  }
}

TEST(ExportAdif, HeaderAndTheFieldsOfAContact) {
  CommandData d;
  ASSERT_EQ(d.import(variedLog()).status, 0);
  AdifFile file = exportOf(d);
  // A reader takes an ADIF file that starts with '<' to have no header, so some text must come
  // before the first tag.
  EXPECT_NE(file.header[0], '<');
  EXPECT_NE(file.header.find("<ADIF_VER:5>3.1.4 "), std::string::npos);
  EXPECT_NE(file.header.find("<PROGRAMID:5>RIDU2 "), std::string::npos);
  // The time changes with each run, so just its form is checked: 8 digits, a blank and 6 digits
  // make the 15 bytes of the tag.
  EXPECT_TRUE(std::regex_search(file.header, std::regex("<CREATED_TIMESTAMP:15>[0-9]{8} [0-9]{6} ")));
  ASSERT_EQ(file.records.size(), 6u);

  // Contact order of each log file: LOG001.DAT first.
  const AdifRecord& dl = file.records[0];
  // The whole record is compared, so an extra field fails as well as a missing one. Several values
  // are shorter than those imported: the time loses its seconds, the name its second word, and the
  // QTH ends after 20 characters. CQZ, ITUZ and GRIDSQUARE are read out of the flags /q14, /i28
  // and /gJO62, and the text left over becomes COMMENT.
  const AdifRecord expected = {
      {"CALL", "DL1ABC"},   {"QSO_DATE", "19950704"}, {"TIME_ON", "2305"},   {"FREQ", "14.02500"},
      {"BAND", "20m"},      {"MODE", "CW"},           {"RST_SENT", "599"},   {"RST_RCVD", "579"},
      {"NAME", "Hans"},     {"QTH", "Berlin <Mitte> & mor"},                {"QSL_SENT", "Y"},
      {"QSL_RCVD", "Y"},    {"TX_PWR", "100"},        {"CAT_NUM", "007"},    {"FLAGS", "/q14 /i28 /gJO62 nice"},
      {"CQZ", "14"},        {"ITUZ", "28"},           {"GRIDSQUARE", "JO62"}, {"COMMENT", "nice"},
  };
  EXPECT_EQ(dl, expected);

  // W1AW was imported before JA1XX/P but is stored in LOG002.DAT, so it appears later, as the
  // fifth record.
  const AdifRecord& ja = file.records[1];
  EXPECT_EQ(ja.at("CALL"), "JA1XX/P");
  EXPECT_EQ(ja.at("MODE"), "OLIVIA");  // stored as OLIV
  EXPECT_EQ(ja.at("NAME"), "Ren\xC3\xA9");  // Latin-1 in, UTF-8 out
  // The log holds 12 characters of the report, so the last three of "599 12345678901" are gone.
  EXPECT_EQ(ja.at("RST_SENT"), "599 12345678");
  // The /u and /t items of the flags have no standard field here and go to application fields.
  EXPECT_EQ(ja.at("APP_RIDU2_COUNTY"), "1234");
  EXPECT_EQ(ja.at("APP_RIDU2_AWARD"), "AB-123");
  EXPECT_EQ(ja.at("COMMENT"), "\\x|y");
  // The flags have no /D item, and no country is worked out from the callsign instead.
  EXPECT_EQ(ja.count("DXCC"), 0u);

  EXPECT_EQ(file.records[2].at("CALL"), "VK2AA");
  EXPECT_EQ(file.records[2].at("QSO_DATE"), "20491231");
  EXPECT_EQ(file.records[2].at("BAND"), "2m");
  // The last three digits of 123456 are what remains; the shorter 7 of the first contact came out
  // padded as 007.
  EXPECT_EQ(file.records[2].at("CAT_NUM"), "456");
  EXPECT_EQ(file.records[3].at("CALL"), "F5XX");
  // A missing date gives no field at all, whereas the missing QSL mark below is written as N.
  EXPECT_EQ(file.records[3].count("QSO_DATE"), 0u);
  EXPECT_EQ(file.records[3].at("QSL_SENT"), "N");

  const AdifRecord& w = file.records[4];  // LOG002.DAT
  EXPECT_EQ(w.at("QSO_DATE"), "20240105");
  EXPECT_EQ(w.at("BAND"), "40m");
  EXPECT_EQ(w.at("DXCC"), "291");
  EXPECT_EQ(w.at("TX_PWR"), "1500");
  // /D291 is the whole of the flags and went into DXCC, so nothing is left for a comment.
  EXPECT_EQ(w.count("COMMENT"), 0u);
  EXPECT_EQ(file.records[5].at("CALL"), "K9QQX");
  EXPECT_EQ(file.records[5].at("QSO_DATE"), "19500101");
  EXPECT_EQ(file.records[5].at("QSL_SENT"), "Y");
}

// A data directory whose LOG001.DAT holds the records given and nothing else.
CommandData withRecords(const std::vector<std::string>& records) {
  CommandData d;
  // The header count equals the number of records, as the export demands. Writing the file
  // directly bypasses the import, so tests can store texts an import might change or refuse.
  d.writeLog(1, static_cast<int32_t>(records.size()), records);
  return d;
}

TEST(ExportAdif, ModesAsAdifNamesThem) {
  struct Case {
    std::string stored, mode, submode;
  };
  // The log keeps four characters of a mode, so the export must complete cut names: OLIV becomes
  // OLIVIA, and PSK3 becomes PSK with submode PSK31. PSK1 and QPSK give just the mode, and DATA,
  // PH and SCAM give neither field.
  const Case cases[] = {
      {"CW", "CW", ""},        {"cw", "cw", ""},     {"SSB", "SSB", ""},     {"USB", "SSB", "USB"},
      {"LSB", "SSB", "LSB"},   {"OLIV", "OLIVIA", ""}, {"PSK3", "PSK", "PSK31"}, {"RTTY", "RTTY", ""},
      {"FT8", "FT8", ""},      {"FT4", "MFSK", "FT4"}, {"AM", "AM", ""},      {"FM", "FM", ""},
      {"CONT", "CONTESTI", ""}, {"DATA", "", ""},   {"QPSK", "PSK", ""},   {"PH", "", ""},
      // Names ADIF takes as a MODE only on import are written as submodes,
      // and a cut name of one mode's submodes as that mode.
      {"C4FM", "DIGITALVOICE", "C4FM"}, {"DSTA", "DIGITALVOICE", "DSTAR"}, {"DIGI", "DIGITALVOICE", ""},
      {"JT65", "JT65", ""},    {"JS8", "MFSK", "JS8"}, {"DOMI", "DOMINO", ""}, {"PSK1", "PSK", ""},
      {"SCAM", "", ""},
  };
  std::vector<std::string> records;
  // The mode is the eleventh field of a log record.
  for (const Case& c : cases) records.push_back(logRecordOf({"Q1ABC", "", "", "", "", "", "", "", "", "", c.stored}));
  CommandData d = withRecords(records);
  test::CommandResult r = d.run("export");
  ASSERT_EQ(r.status, 0) << r.err;
  AdifFile file = parseExport(r.out);
  ASSERT_EQ(file.records.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].stored);
    AdifRecord& record = file.records[i];
    // Indexing the map gives empty text for a missing field, so an empty expectation means the
    // field is not in the export.
    EXPECT_EQ(record["MODE"], cases[i].mode);
    EXPECT_EQ(record["SUBMODE"], cases[i].submode);
    // Whatever MODE does not say as stored comes back from APP_RIDU2_MODE.
    EXPECT_EQ(record["APP_RIDU2_MODE"], cases[i].mode == cases[i].stored ? "" : cases[i].stored);
  }
  // The three contacts are DATA, PH and SCAM, which have no MODE. OLIV also has an APP_RIDU2_MODE
  // but is not counted, because its MODE could be written.
  EXPECT_NE(r.err.find("ridu2 export: MODE kept in APP_RIDU2_MODE, not in the form ADIF wants (contacts: 3)"),
            std::string::npos)
      << r.err;
}

TEST(ExportAdif, AwardItemsOfTheFlags) {
  struct Case {
    std::string flags;
    AdifRecord fields;  // CQZ ITUZ GRIDSQUARE DXCC APP_RIDU2_COUNTY APP_RIDU2_AWARD COMMENT
  };
  // An item that cannot be used stays in COMMENT: zones 41 and 91 lie beyond the 40 CQ and 90 ITU
  // zones, and ZZ is no grid field. Of two /D items the last counts, of two /q items the first. A
  // leading zero is dropped from the country number but kept in "/I05". A backslash opens an item
  // in "\D291 \q3", which has no slash, but not in "\D291 /I05".
  const Case cases[] = {
      {"/q14 /i28 /gJO62 hi op", {{"CQZ", "14"}, {"ITUZ", "28"}, {"GRIDSQUARE", "JO62"}, {"COMMENT", "hi op"}}},
      {"/q14/i28/gjo62xb", {{"CQZ", "14"}, {"ITUZ", "28"}, {"GRIDSQUARE", "jo62xb"}}},
      {"/D291 /D110", {{"DXCC", "110"}, {"COMMENT", "/D291"}}},
      {"/D0291x", {{"DXCC", "291"}, {"COMMENT", "x"}}},
      {"/DX12", {{"COMMENT", "/DX12"}}},
      {"\\D291 /I05", {{"ITUZ", "05"}, {"COMMENT", "\\D291"}}},
      {"\\D291 \\q3", {{"DXCC", "291"}, {"CQZ", "3"}}},
      {"/q41 /i91 /gZZ99", {{"COMMENT", "/q41 /i91 /gZZ99"}}},
      {"/q5 /q6", {{"CQZ", "5"}, {"COMMENT", "/q6"}}},
      {"/u1234 /tIOTA-EU005", {{"APP_RIDU2_COUNTY", "1234"}, {"APP_RIDU2_AWARD", "IOTA-EU005"}}},
      {"/lAB12 /q", {{"COMMENT", "/lAB12 /q"}}},
      {"a / b \\ c", {{"COMMENT", "a / b \\ c"}}},
  };
  std::vector<std::string> records;
  for (const Case& c : cases)
    records.push_back(logRecordOf({"Q1ABC", "", "", "", "", "", "", "", "", "", "", "", "", c.flags}));
  AdifFile file = exportOf(withRecords(records));
  ASSERT_EQ(file.records.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].flags);
    AdifRecord fields;
    // Leaves out the fields that do not depend on the case, and FLAGS, which is compared on its
    // own below.
    for (const auto& [name, value] : file.records[i])
      if (name != "CALL" && name != "QSL_SENT" && name != "QSL_RCVD" && name != "FLAGS") fields[name] = value;
    EXPECT_EQ(fields, cases[i].fields);
    // FLAGS carries the stored text whole, including the items that were also written as fields of
    // their own.
    EXPECT_EQ(file.records[i]["FLAGS"], cases[i].flags);
  }
}

TEST(ExportAdif, BandsFromTheFrequency) {
  struct Case {
    std::string frequency, band;  // fields 4 and 15 joined
  };
  // 14.35 is the upper edge of 20m and still belongs to it, while 14.36 and 12 lie in no band.
  // ".136" and "50" show that a missing leading zero or decimal point does no harm.
  const Case cases[] = {
      {"1.8", "160m"}, {"3.79", "80m"},   {"5.3", "60m"},   {"14.35", "20m"},  {"14.36", ""},     {"18.1", "17m"},
      {"50", "6m"},    {"144.3", "2m"},   {"432.1", "70cm"}, {"1296", "23cm"}, {"10368", "3cm"}, {".136", "2190m"},
      {"12", ""},
  };
  std::vector<std::string> records;
  // A log record splits the frequency: "14.35" is stored as "14.3" in field 4 and "5" in field 15,
  // while "1296" fits in field 4 alone.
  for (const Case& c : cases)
    records.push_back(logRecordOf({"Q1ABC", "", "", c.frequency.substr(0, 4), "", "", "", "", "", "", "", "", "", "",
                                   c.frequency.size() > 4 ? c.frequency.substr(4) : ""}));
  AdifFile file = exportOf(withRecords(records));
  ASSERT_EQ(file.records.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].frequency);
    // Both parts are joined without change, so ".136" does not become "0.136".
    EXPECT_EQ(file.records[i]["FREQ"], cases[i].frequency);
    EXPECT_EQ(file.records[i]["BAND"], cases[i].band);
  }
}

TEST(ExportAdif, TextsNotInAdifFormAreKeptInApplicationFields) {
  // The first contact has no usable date, time, frequency, mode or power; the second has unusual
  // but valid ones.
  CommandData d = withRecords({
      logRecordOf({"Q1ABC", "13/45/95", "25:00", "abc", "", "", "", "", "Y", "Y", "DATA", "QRP"}),
      logRecordOf({"Q1ABD", "7/4/95", "9:5", "7.0", "", "", "", "", "N", "N", "CW", "5.5"}),
  });
  test::CommandResult r = d.run("export");
  ASSERT_EQ(r.status, 0) << r.err;
  AdifFile file = parseExport(r.out);
  ASSERT_EQ(file.records.size(), 2u);
  AdifRecord& bad = file.records[0];
  // This uses count and stands before the lookups below, because indexing the map would add the
  // missing fields. BAND is absent too, since "abc" gives no frequency to derive it from.
  for (const char* field : {"QSO_DATE", "TIME_ON", "FREQ", "MODE", "TX_PWR", "BAND"}) EXPECT_EQ(bad.count(field), 0u);
  EXPECT_EQ(bad["APP_RIDU2_QSO_DATE"], "13/45/95");
  EXPECT_EQ(bad["APP_RIDU2_TIME_ON"], "25:00");
  EXPECT_EQ(bad["APP_RIDU2_FREQ"], "abc");
  EXPECT_EQ(bad["APP_RIDU2_MODE"], "DATA");
  EXPECT_EQ(bad["APP_RIDU2_TX_PWR"], "QRP");
  // Dates and times of one digit are still dates and times.
  AdifRecord& good = file.records[1];
  // The stored date has the month first, so 7/4/95 is the fourth of July; month and day are padded
  // to two digits.
  EXPECT_EQ(good["QSO_DATE"], "19950704");
  EXPECT_EQ(good["TIME_ON"], "0905");
  EXPECT_EQ(good["TX_PWR"], "5.5");
  // A count of 1 for each field shows that the second contact's short date and time are not
  // reported.
  for (const char* field : {"QSO_DATE", "TIME_ON", "FREQ", "MODE", "TX_PWR"})
    EXPECT_NE(r.err.find(std::string(field) + " kept in APP_RIDU2_" + field + ", not in the form ADIF wants (contacts: 1)"),
              std::string::npos)
        << r.err;
}

TEST(ExportAdif, BytesAdifCannotCarryAreReportedAndNeverBreakARecord) {
  // The first contact has a tab, line ends and other control bytes as well as two characters
  // beyond ASCII; the second is plain and must cause no message. "\x81" and "ber" are separate
  // literals because b and e would otherwise be read as more hex digits.
  CommandData d = withRecords({
      logRecordOf({"Q1ABC", "07/04/95", "23:05", "14.0", "599\t", "", "Ren\xE9", "\x81" "ber", "Y", "N", "CW", "", "",
                   "/q14\r\nsee\x1A you\x7F"}),
      logRecordOf({"Q1ABD", "07/04/95", "23:06", "14.0"}),
  });
  test::CommandResult r = d.run("export", "--out '" + (d.dir / "out.adi").string() + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("ridu2 export: LOG001.DAT contact 1, flags: bytes ADIF cannot carry (0x0D 0x0A 0x1A 0x7F), "
                       "written as blanks"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("LOG001.DAT contact 1, report sent: bytes ADIF cannot carry (0x09)"), std::string::npos);
  // The damage is reported by contact, so a clean neighbour must not be named.
  EXPECT_EQ(r.err.find("contact 2"), std::string::npos);
  // The two texts are the name and the QTH.
  EXPECT_NE(r.err.find("texts holding characters beyond ASCII written as UTF-8, lengths in bytes (texts: 2)"),
            std::string::npos)
      << r.err;

  const std::string text = test::readFile(d.dir / "out.adi");
  AdifFile file = parseExport(text);
  ASSERT_EQ(file.records.size(), 2u);
  // Each control byte becomes one blank: CR and LF give the two before "see", and 0x1A with the
  // blank already there gives the two after it. The blank from 0x7F at the end is dropped.
  EXPECT_EQ(file.records[0]["FLAGS"], "/q14  see  you");
  // Unlike FLAGS, the comment has its runs of blanks reduced to one.
  EXPECT_EQ(file.records[0]["COMMENT"], "see you");
  // Code page 437 as UTF-8: 0xE9 is a capital theta, 0x81 a small u umlaut.
  EXPECT_EQ(file.records[0]["NAME"], "Ren\xCE\x98");
  EXPECT_EQ(file.records[0]["QTH"], "\xC3\xBC" "ber");
  // The tab at the end turned into a blank and was then trimmed like other trailing blanks.
  EXPECT_EQ(file.records[0]["RST_SENT"], "599");
  // One line per record: no line end inside a value.
  size_t lines = 0;
  for (char c : text) lines += c == '\n';
  EXPECT_EQ(lines, 2u + 2u);  // the header's text and tag lines, a line per record
}

TEST(ExportAdif, DamagedOrMissingDatabasesAreClearErrors) {
  CommandData damaged = withRecords({logRecordOf({"Q1ABC"})});
  // LOG001.DAT is sound and the mismatch sits in the second file, so the export must fail even
  // though the first file alone could be written.
  damaged.writeLog(2, 5, {logRecordOf({"W1ABC"})});
  test::writeFile(damaged.dir / "out.adi", "earlier export");
  test::CommandResult r = damaged.run("export", "--out '" + (damaged.dir / "out.adi").string() + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("LOG002.DAT is damaged: its header counts 5 contacts, the file holds records for 1"),
            std::string::npos)
      << r.err;
  // A failed export must leave an earlier file of the same name untouched and no .part file beside
  // it.
  EXPECT_EQ(test::readFile(damaged.dir / "out.adi"), "earlier export");
  EXPECT_FALSE(std::filesystem::exists(damaged.dir / "out.adi.part"));

  test::TempDir empty;
  // Called directly because the data directory here must be a folder that was never set up, not
  // the one a CommandData brings along.
  r = test::runRidu2("export --data '" + empty.path().string() + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(empty.path().string() + " holds no data directory (ridu2 setup"), std::string::npos) << r.err;

  // Here the folder itself does not exist, unlike the empty one above.
  r = test::runRidu2("export --data '" + (empty / "none").string() + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("no data directory"), std::string::npos);

  // An output folder that does not exist is named as such, with the file asked for.
  const std::string nowhere = (empty / "no-such-folder" / "x.adi").string();
  r = withRecords({logRecordOf({"Q1ABC"})}).run("export", "--out '" + nowhere + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot write " + nowhere + ": no folder"), std::string::npos) << r.err;
  // The message must name the file the user asked for, not the .part name used while writing.
  EXPECT_EQ(r.err.find(".part"), std::string::npos) << r.err;

  // Wrong arguments end with status 2, a failed export with 1. The database is still the damaged
  // one, so getting 2 also shows that the arguments are judged first.
  r = damaged.run("export", "extra");
  EXPECT_EQ(r.status, 2);
  r = damaged.run("export", "--out");
  EXPECT_EQ(r.status, 2);
}

TEST(ExportAdif, AnEmptyDatabaseGivesTheHeaderAlone) {
  CommandData d;
  test::CommandResult r = d.run("export");
  ASSERT_EQ(r.status, 0) << r.err;
  AdifFile file = parseExport(r.out);
  EXPECT_TRUE(file.records.empty());
  // The last 7 bytes are <EOH> and its line end, so no record or stray text follows the header.
  EXPECT_EQ(r.out.substr(r.out.size() - 7), "<EOH>\r\n");
}

}  // namespace
}  // namespace ridu2
