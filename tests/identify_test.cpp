// Finding the source kind of a file: `ridu2 identify` ranking the kind a
// file was written in first, "none" for what is no log, `--kind auto`, and
// the warning of an import whose kind reads the file implausibly.
#include "tools/identify.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "readers/fields.h"
#include "record/log_database.h"
#include "record/transfer_record.h"
#include "suite/bytes.h"
#include "suite/text.h"
#include "readers/dispatch.h"
#include "tests/kind_samples.h"
#include "tests/reader_test_support.h"
#include "tests/test_support.h"
#include "tools/import_command.h"
#include "tools/setup.h"

namespace ridu2 {
namespace {

namespace fs = std::filesystem;

struct Contact {
  const char* call;
  const char* date;  // MM/DD/YY
  const char* time;  // HH:MM
  const char* frequency;
  const char* mode;
};
const Contact kContacts[] = {
    {"W1AW", "07/04/95", "23:05", "14.025", "CW"},   {"DL1ABC", "07/04/95", "23:09", "14.027", "CW"},
    {"JA1XYZ", "07/05/95", "00:12", "7.012", "CW"},  {"G4XYZ", "07/05/95", "00:30", "21.300", "SSB"},
    {"VK2ABC", "07/05/95", "01:02", "3.512", "CW"},  {"K9QQX", "07/05/95", "01:15", "28.495", "SSB"},
};

std::string adif() {
  std::string out = "ADIF export\r\n<ADIF_VER:5>3.1.0<EOH>\r\n";
  for (const Contact& c : kContacts) {
    std::string date = std::string("19") + (c.date + 6) + std::string(c.date, 2) + std::string(c.date + 3, 2);
    std::string time = std::string(c.time, 2) + std::string(c.time + 3, 2);
    auto f = [](const char* name, const std::string& v) {
      return "<" + std::string(name) + ":" + std::to_string(v.size()) + ">" + v;
    };
    out += f("CALL", c.call) + f("QSO_DATE", date) + f("TIME_ON", time) + f("FREQ", c.frequency) +
           f("MODE", c.mode) + "<EOR>\r\n";
  }
  return out;
}

std::string cabrillo() {
  std::string out = "START-OF-LOG: 3.0\r\nCONTEST: CQ-WW-CW\r\nCALLSIGN: N1MM\r\n";
  for (const Contact& c : kContacts) {
    std::string date = std::string("19") + (c.date + 6) + "-" + std::string(c.date, 2) + "-" + std::string(c.date + 3, 2);
    std::string khz = std::to_string(static_cast<int>(std::stod(c.frequency) * 1000));
    out += "QSO: " + khz + " " + (std::string(c.mode) == "CW" ? "CW" : "PH") + " " + date + " " +
           std::string(c.time, 2) + std::string(c.time + 3, 2) + " N1MM 599 05 " + c.call + " 599 14\r\n";
  }
  return out + "END-OF-LOG:\r\n";
}

// Kind 2: fourteen columns of 12 characters, in the suite's forms.
std::string fixedColumnText() {
  std::string out;
  for (const Contact& c : kContacts)
    out += fitWidth(c.call, 12) + fitWidth(c.date, 12) + fitWidth(c.time, 12) + fitWidth(c.frequency, 12) +
           fitWidth("599", 12) + fitWidth("579", 12) + fitWidth("Op", 12) + fitWidth("Town", 12) +
           fitWidth("Y", 12) + fitWidth("N", 12) + c.mode + "\r\n";
  return out;
}

// Kind 13: the suite's own 128-byte log records after a header counting them.
std::string ownLogLayout() {
  std::string header(128, ' ');
  putBytes(header, 13, le32Bytes(static_cast<int32_t>(std::size(kContacts))));
  std::string out = header;
  for (const Contact& c : kContacts) {
    TransferRecord r;
    r.call() = c.call;
    r.date() = c.date;
    r.time() = c.time;
    r.frequency() = c.frequency;
    r.mode() = c.mode;
    out += logRecordBytes(r);
  }
  return out;
}

// Kind 41: a header record, then call 1-12, name 13-24, frequency 25-32,
// mode 33-36, date 37-44, time HHMM 45-48.
std::string fixed128() {
  std::string out(128, ' ');
  for (const Contact& c : kContacts) {
    std::string r = fitWidth(c.call, 12) + fitWidth("Op", 12) + fitWidth(c.frequency, 8) + fitWidth(c.mode, 4) +
                    c.date + std::string(c.time, 2) + std::string(c.time + 3, 2);
    out += fitWidth(r, 128);
  }
  return out;
}

// Kind 12: call 1-6, date 7-14, frequency 15-22, mode 23-25, time 36-40; 107 bytes.
std::string fixed107() {
  std::string out;
  for (const Contact& c : kContacts)
    out += fitWidth(fitWidth(c.call, 6) + c.date + fitWidth(c.frequency, 8) + fitWidth(c.mode, 3) + "599  579  " +
                        c.time,
                    107);
  return out + std::string(107, '\0');
}

// Kind 17: time 1-8, MHz 9-12, call 13-23, date MM DD YYYY 24-33, name 34-57.
std::string fixed57() {
  std::string out;
  for (const Contact& c : kContacts) {
    std::string mhz = fitWidth(c.frequency, 4);
    out += fitWidth(std::string(c.time) + ":00", 8) + mhz + fitWidth(c.call, 11) + std::string(c.date, 2) + "-" +
           std::string(c.date + 3, 2) + "-19" + (c.date + 6) + fitWidth("Op", 24);
  }
  return out + fitWidth("/EOF", 57);
}

// Kind 33: call 19-30, date DD-Mon-YY 31-39, time HHMM 40-43, band 44-50, mode 51-55.
std::string fixed83() {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::string out;
  for (const Contact& c : kContacts) {
    const double mhz = std::stod(c.frequency);
    const char* band = mhz < 4 ? " 80Mtr " : mhz < 8 ? " 40Mtr " : mhz < 15 ? " 20Mtr " : mhz < 22 ? " 15Mtr " : " 10Mtr ";
    std::string date = std::string(c.date + 3, 2) + "-" + kMonths[std::stoi(std::string(c.date, 2)) - 1] + "-" + (c.date + 6);
    out += fitWidth(std::string(18, ' ') + fitWidth(c.call, 12) + fitWidth(date, 9) + std::string(c.time, 2) +
                        std::string(c.time + 3, 2) + band + fitWidth(c.mode, 5) + "599   05",
                    83);
  }
  return out;
}

// The contest and log listings, three contacts each, columns as their readers take them.
std::string listing(int kind) {
  static const char* const kCalls[] = {"W1AW", "DL1ABC", "JA1XYZ"};
  const std::string blanks6(6, ' ');
  std::string out;
  if (kind == 39)
    for (int i = 0; i < 12; ++i) out += "SUPER LOG HEADING LINE\r\n";
  for (int i = 0; i < 3; ++i) {
    const std::string call = kCalls[i], minute = std::to_string(i);
    switch (kind) {
      case 3: out += "07/04/95 143" + minute + "     " + fitWidth("20", 5) + fitWidth(call, 15) + "599\r\n"; break;
      case 7:
        out += "07/04/95" + fitWidth("  20", 4) + fitWidth("CW", 5) + "14:3" + minute + "  " + fitWidth(call, 12) +
               "599 599 OH\r\n";
        break;
      case 24: out += " 20CW  06-Jan-96 14:3" + minute + "       " + fitWidth(call, 12) + "  599  579\r\n"; break;
      case 31: out += "          01/06/96   10CW   143" + minute + "  " + call + "\r\n"; break;
      case 39: out += "23" + fitWidth(call, 12) + "040795143" + minute + "  599579\r\n"; break;
      case 52: out += "07/04/95 143" + minute + blanks6 + fitWidth(call, 12) + " 14.025 CW\r\n"; break;
      default: break;
    }
  }
  return out;
}

struct Sample {
  int kind;
  std::string bytes;
};

TEST(Identify, TheKindAFileWasWrittenInComesFirst) {
  const Sample samples[] = {
      {1, adif()},      {2, fixedColumnText()}, {12, fixed107()}, {13, ownLogLayout()},
      {17, fixed57()},  {33, fixed83()},        {41, fixed128()}, {53, cabrillo()},
      {3, listing(3)},  {7, listing(7)},        {24, listing(24)}, {31, listing(31)},
      {39, listing(39)}, {52, listing(52)},
  };
  test::TempDir dir;
  for (const Sample& s : samples) {
    const fs::path file = dir / ("KIND" + std::to_string(s.kind) + ".LOG");
    test::writeFile(file, s.bytes);
    std::vector<KindReading> ranked = rankKinds(file);
    ASSERT_FALSE(ranked.empty());
    EXPECT_EQ(ranked.front().kind, s.kind) << "second: kind " << ranked[1].kind;
    EXPECT_TRUE(ranked.front().isPlausible()) << s.kind;
    EXPECT_GE(ranked.front().plausible, 3) << s.kind;

    test::CommandResult r = test::runRidu2("identify '" + file.string() + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(r.out.find('\n') + 1, 4), (s.kind < 10 ? "   " : "  ") + std::to_string(s.kind))
        << r.out;
  }
}

void expectSameReading(const KindReading& a, const KindReading& b, const std::string& where) {
  EXPECT_EQ(a.kind, b.kind) << where;
  EXPECT_EQ(a.reader, b.reader) << where;
  EXPECT_EQ(a.read, b.read) << where << ", kind " << a.kind;
  EXPECT_EQ(a.plausible, b.plausible) << where << ", kind " << a.kind;
  EXPECT_EQ(a.score, b.score) << where << ", kind " << a.kind;
  EXPECT_EQ(a.bytesLeftOver, b.bytesLeftOver) << where << ", kind " << a.kind;
}

// The look of an import at its kind reads that kind as the ranking does and,
// when it reads implausibly, ranks every kind as rankKinds does, a second
// file beside the log included.
TEST(Identify, TheLookAtOneKindAgreesWithTheRanking) {
  test::TempDir dir;
  ASSERT_FALSE(test::kindFilesBeside().empty());
  const auto& [twoFileKind, beside] = *test::kindFilesBeside().begin();
  test::writeFile(dir / "ADIF.ADI", adif());
  test::writeFile(dir / "TWO.LOG", test::kindSamples().at(twoFileKind)(test::sampleContacts()));
  test::writeFile(dir / beside.name, beside.make(test::sampleContacts()));
  struct Case {
    const char* file;
    int kind;
    bool plausible;
  };
  const Case cases[] = {{"ADIF.ADI", 1, true}, {"ADIF.ADI", 53, false}, {"TWO.LOG", 1, false}};
  for (const Case& c : cases) {
    const std::string where = std::string(c.file) + " as kind " + std::to_string(c.kind);
    const KindLook look = lookAtKind(dir / c.file, c.kind);
    const std::vector<KindReading> ranked = rankKinds(dir / c.file);
    EXPECT_EQ(look.chosen.isPlausible(), c.plausible) << where;
    const auto same = std::find_if(ranked.begin(), ranked.end(), [&](const KindReading& r) { return r.kind == c.kind; });
    ASSERT_NE(same, ranked.end()) << where;
    expectSameReading(look.chosen, *same, where);
    if (c.plausible) {
      EXPECT_TRUE(look.ranked.empty()) << where;
      continue;
    }
    ASSERT_EQ(look.ranked.size(), ranked.size()) << where;
    for (size_t i = 0; i < ranked.size(); ++i) expectSameReading(look.ranked[i], ranked[i], where);
  }
  EXPECT_EQ(lookAtKind(dir / "TWO.LOG", 1).ranked.front().kind, twoFileKind);
}

// The first few of a ranking, for a failure message.
std::string leaders(const std::vector<KindReading>& ranked) {
  std::string text;
  for (size_t i = 0; i < ranked.size() && i < 4; ++i)
    text += " kind " + std::to_string(ranked[i].kind) + " (" + std::to_string(ranked[i].plausible) + " of " +
            std::to_string(ranked[i].read) + ", score " + std::to_string(ranked[i].score) + ", " +
            std::to_string(ranked[i].bytesLeftOver) + " bytes left over);";
  return text;
}

// The contacts of a Q5RRX contest lie in two files, the prefix list the
// operator names and a log, asked for by name, that numbers the prefixes:
// the prefix list alone holds no contact, so no kind may claim it.
constexpr int kTwoFiles = 11;

// The sample of `row` made of `contacts` is read as its own kind first, with
// its contacts plausible.
void expectRankedFirst(const DispatchRow& row, const test::SampleContacts& contacts, const fs::path& dir) {
  const auto sample = test::kindSamples().find(row.kind);
  if (sample == test::kindSamples().end()) {
    ADD_FAILURE() << "kind " << row.kind << " (" << row.reader << ") has no sample";
    return;
  }
  const fs::path file = dir / ("KIND" + std::to_string(row.kind) + ".DAT");
  try {
    test::writeFile(file, sample->second(contacts));
  } catch (const std::exception& error) {
    ADD_FAILURE() << "kind " << row.kind << ": the sample cannot be made: " << error.what();
    return;
  }
  const std::vector<KindReading> ranked = rankKinds(file);
  ASSERT_FALSE(ranked.empty());
  const std::string where =
      row.reader + std::string(", ") + std::to_string(contacts.size()) + " contacts:" + leaders(ranked);
  if (row.kind == kTwoFiles) {
    EXPECT_FALSE(ranked.front().isPlausible()) << where;
    return;
  }
  EXPECT_EQ(ranked.front().kind, row.kind) << where;
  EXPECT_TRUE(ranked.front().isPlausible()) << where;
  EXPECT_EQ(ranked.front().plausible, static_cast<int32_t>(contacts.size())) << where;
}

// The sample each reader test registers for its kinds, every row of the
// dispatch table.
TEST(Identify, EveryKindRanksItsOwnSampleFirst) {
  test::TempDir dir;
  for (const DispatchRow& row : dispatchTable()) expectRankedFirst(row, test::sampleContacts(), dir.path());
}

std::string inSmallLetters(std::string name) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

// A log kept in two files is found from the file the operator names when the
// second one lies beside it under the name its reader calls usual, in any
// case, as the reader finds files; under another name it is not there.
TEST(Identify, ALogOfTwoFilesIsFoundWhenItsSecondFileLiesBeside) {
  struct Case {
    const char* label;
    bool lowerCase;     // the second file's usual name in small letters
    const char* other;  // else this name instead of the usual one
    bool found;
  };
  const Case cases[] = {
      {"the usual name", false, nullptr, true},
      {"the usual name in small letters", true, nullptr, true},
      {"another name", false, "CONTEST.TXT", false},
  };
  ASSERT_FALSE(test::kindFilesBeside().empty());
  for (const auto& [kind, beside] : test::kindFilesBeside()) {
    const auto sample = test::kindSamples().find(kind);
    ASSERT_NE(sample, test::kindSamples().end()) << kind;
    for (const Case& c : cases) {
      test::TempDir dir;
      const fs::path named = dir / "PREFWKD";
      test::writeFile(named, sample->second(test::sampleContacts()));
      const std::string name = c.other ? c.other : c.lowerCase ? inSmallLetters(beside.name) : beside.name;
      test::writeFile(dir / name, beside.make(test::sampleContacts()));
      const std::vector<KindReading> ranked = rankKinds(named);
      ASSERT_FALSE(ranked.empty());
      const std::string where = "kind " + std::to_string(kind) + ", " + c.label + ":" + leaders(ranked);
      if (!c.found) {
        EXPECT_FALSE(ranked.front().isPlausible()) << where;
        continue;
      }
      EXPECT_EQ(ranked.front().kind, kind) << where;
      EXPECT_TRUE(ranked.front().isPlausible()) << where;
      EXPECT_EQ(ranked.front().plausible, static_cast<int32_t>(test::sampleContacts().size())) << where;
    }
  }
}

// `ridu2 identify` names the kind of the file the second one lies beside.
TEST(Identify, TheCommandNamesTheKindOfALogOfTwoFiles) {
  for (const auto& [kind, beside] : test::kindFilesBeside()) {
    test::TempDir dir;
    test::writeFile(dir / "PREFWKD", test::kindSamples().at(kind)(test::sampleContacts()));
    test::writeFile(dir / beside.name, beside.make(test::sampleContacts()));
    test::CommandResult r = test::runRidu2("identify '" + (dir / "PREFWKD").string() + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(r.out.find('\n') + 1, 4), (kind < 10 ? "   " : "  ") + std::to_string(kind)) << r.out;
  }
}

// Variants of one reader read the first record of each other's files alike;
// with no later record to misread, the one whose record length divides the
// data comes first.
TEST(Identify, OneContactTellsTheVariantsOfAReaderApart) {
  const test::SampleContacts one(test::sampleContacts().begin(), test::sampleContacts().begin() + 1);
  test::TempDir dir;
  for (const DispatchRow& row : dispatchTable()) {
    const bool variant = std::any_of(dispatchTable().begin(), dispatchTable().end(), [&](const DispatchRow& other) {
      return other.kind != row.kind && other.entry == row.entry;
    });
    if (variant) expectRankedFirst(row, one, dir.path());
  }
}

TEST(Identify, APictureOrAPlainTextIsNone) {
  test::TempDir dir;
  std::string picture = "\x89PNG\r\n\x1a\n";
  for (int i = 0; i < 4000; ++i) picture.push_back(static_cast<char>((i * 7919) % 251));
  const std::string prose =
      "Dear friends,\r\nthe club meets on Tuesday at eight in the evening. Bring a friend and\r\n"
      "your questions about antennas, 73 and see you there.\r\n";
  std::string manyLines;
  for (int i = 0; i < 200; ++i) manyLines += prose;
  for (const auto& [name, bytes] : {std::pair<std::string, std::string>{"PICTURE.PNG", picture},
                                    {"LETTER.TXT", manyLines}, {"EMPTY.TXT", ""}}) {
    test::writeFile(dir / name, bytes);
    test::CommandResult r = test::runRidu2("identify '" + (dir / name).string() + "'");
    EXPECT_EQ(r.status, 1) << name << "\n" << r.out;
    EXPECT_EQ(r.out.rfind("none: ", 0), 0u) << name << "\n" << r.out;
  }
  EXPECT_EQ(test::runRidu2("identify").status, 2);
  EXPECT_EQ(test::runRidu2("identify '" + (dir / "missing").string() + "'").status, 1);
}

TEST(Identify, KindAutoImportsWithTheBestKindAndNamesIt) {
  test::TempDir dir;
  createDataDirectory(dir / "data");
  test::writeFile(dir / "LOG.ADI", adif());
  test::CommandResult r =
      test::runRidu2("import --data '" + (dir / "data").string() + "' --kind auto --yes '" + (dir / "LOG.ADI").string() + "'");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, 42), "kind 1 (ADIF) chosen: 6 of 6 contacts plau") << r.out;
  EXPECT_NE(r.out.find("\n6 Records Imported\n"), std::string::npos) << r.out;

  test::writeFile(dir / "LETTER.TXT", "Nothing but words here.\r\n");
  r = test::runRidu2("import --data '" + (dir / "data").string() + "' --kind auto --yes '" +
                     (dir / "LETTER.TXT").string() + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("no kind reads"), std::string::npos) << r.err;
}

// An ADIF file read as the suite's own log layout: the import says so and
// names ADIF; without --yes nothing is stored.
TEST(Identify, AnImportOfTheWrongKindIsWarnedAbout) {
  test::TempDir dir;
  createDataDirectory(dir / "data");
  test::writeFile(dir / "LOG.ADI", adif());
  const std::string base = "import --data '" + (dir / "data").string() + "' --kind 13 ";
  test::CommandResult r = test::runRidu2(base + "'" + (dir / "LOG.ADI").string() + "'");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("do not look like kind 13 (Q2HM log file)"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("kind 1 (ADIF) reads 6 of 6 contacts plausible"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("nothing is stored without --yes"), std::string::npos) << r.err;
  EXPECT_TRUE(test::storedContacts(dir / "data").empty());

  // The right kind is not warned about.
  r = test::runRidu2("import --data '" + (dir / "data").string() + "' --kind 1 '" + (dir / "LOG.ADI").string() + "'");
  EXPECT_EQ(r.err, "");
}

// The look at the first contacts only warns: an import that leaves it out
// (as the fuzz targets do) stores what the import with it stores, unwarned.
TEST(Identify, AnImportWithoutTheLookStoresWhatItStoresWithTheLook) {
  test::TempDir dir;
  test::writeFile(dir / "LOG.ADI", adif());
  auto calls = [](const fs::path& data) {
    std::vector<std::string> out;
    for (const test::StoredContact& contact : test::storedContacts(data)) out.push_back(contact.call);
    return out;
  };
  std::vector<std::string> storedWithTheLook;
  for (const bool look : {true, false}) {
    const fs::path data = dir / (look ? "looked" : "unlooked");
    createDataDirectory(data);
    const std::vector<std::string> arguments{"--data", data.string(), "--kind", "13", "--yes",
                                             (dir / "LOG.ADI").string()};
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = importCommand(arguments, {.warnWhenImplausible = look});
    testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0) << err;
    EXPECT_EQ(err.find("do not look like") != std::string::npos, look) << err;
    if (look) {
      storedWithTheLook = calls(data);
      EXPECT_FALSE(storedWithTheLook.empty());
    } else
      EXPECT_EQ(calls(data), storedWithTheLook);
  }
}

}  // namespace
}  // namespace ridu2
