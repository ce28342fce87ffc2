// `ridu2 awards`: the standings of a small log with known answers (entities
// by their own lines of the country file, every band, the mode classes, the
// totals and the DXCC Challenge count), --needed and the filters, the check of
// DXCC.INX against the contacts, and the page, in which every text is escaped.
#include <gtest/gtest.h>

#include <string>

#include "suite/text.h"
#include "tests/log_store_fixture.h"

namespace ridu2 {
namespace {

using test::adifField;
using test::CommandData;

// A country file of five entities: Austria's starred part first, as in the
// real file, and a name full of HTML's special characters.
std::filesystem::path writeCountryFile(const test::TempDir& dir) {
  // The number in the third field is what contacts are grouped by: 4U1V and OE both carry 206, so
  // a contact with either prefix lands in one row, shown with OE's own prefix and name. Nothing
  // here covers F5, which gives the log below a contact without an entity. The names of 230 and
  // 999 are longer than the 15 characters the text table leaves for them, so the standings must
  // cut them.
  test::writeFile(dir / "cty.csv",
                  "*4U1V,Vienna Intl Ctr,206,EU,15,28,48.20,-16.30,-1.0,4U1V;\n"
                  "DL,Fed. Rep. of Germany,230,EU,14,28,51.00,-10.00,-1.0,DA DB DC DD DF DG DJ DK DL DM DO DP DR;\n"
                  "K,United States,291,NA,05,08,37.53,91.67,5.0,AA AB AC AD AE AF AG AI AJ AK K N W;\n"
                  "JA,Japan,339,AS,25,45,36.40,-138.38,-9.0,JA JR 7J;\n"
                  "OE,Austria,206,EU,15,28,47.33,-13.33,-1.0,OE;\n"
                  "Q9,Q<&> \"Land's\" End,999,EU,14,28,0.00,0.00,0.0,Q9;\n");
  return dir / "cty.csv";
}

// Builds one ADIF record. An empty mhz leaves the FREQ field out altogether instead of writing an
// empty one, which is how a contact on no band is made.
std::string contact(const std::string& call, const std::string& date, const std::string& mhz, const std::string& mode,
                    const std::string& qsl) {
  return adifField("CALL", call) + adifField("QSO_DATE", date) + (mhz.empty() ? "" : adifField("FREQ", mhz)) +
         adifField("MODE", mode) + adifField("QSL_RCVD", qsl) + "<EOR>\r\n";
}

// The expected counts in the tests below are worked out from these eleven contacts, so a changed
// date, band, mode or QSL flag moves several of them at once. The dates matter as much as the
// rest: DL3AA lies exactly on the day one --since filter names, and Q9ZZ two days before it.
const std::string kKnownLog = contact("DL1ABC", "19950704", "14.025", "CW", "Y") +    // 230 20m CW, confirmed
                              contact("DL2XYZ", "19950705", "7.050", "SSB", "N") +    // 230 40m phone
                              contact("DL3AA", "20010104", "14.074", "FT8", "N") +    // 230 20m digital
                              contact("W1AW", "20240105", "14.200", "SSB", "N") +     // 291 20m phone
                              contact("JA1XX", "20010101", "1.830", "CW", "Y") +      // 339 160m CW, confirmed
                              contact("Q9ZZ", "20010102", "28.5", "RTTY", "N") +      // 999 10m digital
                              contact("F5XX", "20010103", "14.1", "SSB", "N") +       // no entity
                              contact("OE1XYZ", "20230301", "5.357", "FT8", "Y") +    // 206 60m digital, confirmed
                              contact("OE3ABC", "20230302", "432.100", "FM", "N") +   // 206 70cm phone
                              contact("4U1VIC", "20230303", "144.300", "SSB", "Y") +  // 206 (starred) 2m phone
                              contact("DL5NOF", "20230304", "", "CW", "N");           // 230 CW on no band

// The log above, imported into a fresh data directory. Members are built in the order they are
// declared, and both d and names use dir, so dir has to stay first.
struct KnownLog {
  KnownLog() : d(writeCountryFile(dir)), names("RIDU2_CTY_CSV", (dir / "cty.csv").string()) {
    // A constructor cannot hold gtest's ASSERT macros, since they return from the function. A
    // failed import is therefore recorded here and the test still runs on.
    EXPECT_EQ(d.import(kKnownLog).status, 0);
  }
  test::TempDir dir;
  CommandData d;
  test::ScopedEnvironment names;
};

// Compares the whole text output, so any change of width, wording or order shows up here. The
// other tests look only for the parts they are about.
TEST(Awards, StandingsOfASmallKnownLog) {
  KnownLog log;
  test::CommandResult r = log.d.run("awards");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // A cell takes the best standing among its contacts: 230 is C in the 20m column through DL1ABC's
  // confirmed CW, although DL3AA's FT8 there is unconfirmed, and so is W under Dg. The challenge
  // count is 2, from 230 on 20m and 339 on 160m; 206 is confirmed only on 60m and 2m, which do not
  // count. The 7 award slots are three for 230, one each for 291, 339 and 999, and one for 206, as
  // DXCC.INX does not cover all three of its bands.
  EXPECT_EQ(r.out,
            "Award standings: 5 entities worked, 3 confirmed; DXCC Challenge 2\n"
            "Counted from 11 stored contacts\n"
            "C confirmed, W worked, . not; All, CW, Ph (phone), Dg (digital): on any band\n"
            "\n"
            "No  Pfx   Ct Entity          All  CW  Ph  Dg 160m 60m 40m 20m 10m  2m 70cm\n"
            "206 OE    EU Austria           C   .   C   C    .   C   .   .   .   C    W\n"
            "230 DL    EU Fed. Rep. of Ge   C   C   W   W    .   .   W   C   .   .    .\n"
            "291 K     NA United States     W   .   W   .    .   .   .   W   .   .    .\n"
            "339 JA    AS Japan             C   C   .   .    C   .   .   .   .   .    .\n"
            "999 Q9    EU Q<&> \"Land's\" E   W   .   .   W    .   .   .   .   W   .    .\n"
            "              worked           5   2   3   3    1   1   1   2   1   1    1\n"
            "              confirmed        3   2   1   1    1   1   0   1   0   1    0\n"
            "\n"
            "Entities                  Mixed          CW       Phone     Digital\n"
            "                       wkd  cfm    wkd  cfm    wkd  cfm    wkd  cfm\n"
            "160m                     1    1      1    1      0    0      0    0\n"
            "60m                      1    1      0    0      0    0      1    1\n"
            "40m                      1    0      0    0      1    0      0    0\n"
            "20m                      2    1      1    1      1    0      1    0\n"
            "10m                      1    0      0    0      0    0      1    0\n"
            "2m                       1    1      0    0      1    1      0    0\n"
            "70cm                     1    0      0    0      1    0      0    0\n"
            "All bands                5    3      2    2      3    1      3    1\n"
            "DXCC Challenge (confirmed entity-band pairs, 160m to 6m but 60m): 2\n"
            "1 contact has no entity (no /D item, no prefix in LOGP.INX): not counted.\n"
            "1 contact is on no amateur band: counted for the entity alone.\n"
            "DXCC.INX agrees with the contacts: 7 award slots in use.\n");
}

// Each list is judged by itself: 230 is confirmed on CW, and so absent from All, yet still needed
// on phone, digital and 40m.
TEST(Awards, NeededAndTheFilters) {
  KnownLog log;
  test::CommandResult r = log.d.run("awards", "--needed");
  ASSERT_EQ(r.status, 0) << r.err;
  // Names are written in full here, unlike in the table. Columns with nothing needed get no line,
  // so CW is missing between All and Phone, and 160m, 60m and 2m are missing among the bands.
  EXPECT_NE(r.out.find("\nNeeded: entities worked and not confirmed\n"
                       "All (2): K United States; Q9 Q<&> \"Land's\" End\n"
                       "Phone (2): DL Fed. Rep. of Germany; K United States\n"
                       "Digital (2): DL Fed. Rep. of Germany; Q9 Q<&> \"Land's\" End\n"
                       "40m (1): DL Fed. Rep. of Germany\n"
                       "20m (1): K United States\n"
                       "10m (1): Q9 Q<&> \"Land's\" End\n"
                       "70cm (1): OE Austria\n"
                       "DXCC Challenge"),
            std::string::npos)
      << r.out;

  // Filters act on contacts before entities are counted. On 20m four contacts remain, F5XX among
  // them although it has no entity, and they give two entities. Since 20230101 five remain, and
  // DL5NOF adds 230 as an entity while adding no band.
  struct Case {
    const char* options;
    const char* summary;  // the first two lines
    // The columns shrink with the filter: --band leaves that one band, --mode leaves All and the
    // chosen class, and otherwise only bands that still have contacts appear. The digital case
    // also shows that --since includes its own day, since DL3AA of 2001-01-04 supplies the 20m
    // column.
    const char* header;   // the standings' header line
  } cases[] = {
      {"--band 20m", "2 entities worked, 1 confirmed; DXCC Challenge 1\nCounted from 11 stored contacts, 4 of them band 20m",
       "No  Pfx   Ct Entity          All  CW  Ph  Dg 20m"},
      {"--band 70CM", "1 entity worked, 0 confirmed; DXCC Challenge 0\nCounted from 11 stored contacts, 1 of them band 70cm",
       "No  Pfx   Ct Entity          All  CW  Ph  Dg 70cm"},
      {"--mode cw", "2 entities worked, 2 confirmed; DXCC Challenge 2\nCounted from 11 stored contacts, 3 of them mode CW",
       "No  Pfx   Ct Entity          All  CW 160m 20m"},
      {"--mode digital --since 2001-01-04",
       "2 entities worked, 1 confirmed; DXCC Challenge 0\n"
       "Counted from 11 stored contacts, 2 of them mode Digital, since 2001-01-04",
       "No  Pfx   Ct Entity          All  Dg 60m 20m"},
      {"--since 20230101", "3 entities worked, 1 confirmed; DXCC Challenge 0\nCounted from 11 stored contacts, 5 of them since 20230101",
       "No  Pfx   Ct Entity          All  CW  Ph  Dg 60m 20m  2m 70cm"},
  };
  for (const Case& c : cases) {
    r = log.d.run("awards", c.options);
    ASSERT_EQ(r.status, 0) << c.options << ": " << r.err;
    // A find from the end limited to position 0 can only match at the start, so this checks that
    // the output begins with the text.
    EXPECT_EQ(r.out.rfind(std::string("Award standings: ") + c.summary + "\n", 0), 0u) << c.options << "\n" << r.out;
    EXPECT_NE(r.out.find(std::string("\n") + c.header + "\n"), std::string::npos) << c.options << "\n" << r.out;
  }

  // An unknown band, a mode that is not one of the classes, a month 13, a date in the log's own
  // notation and a missing value all end with status 2 and the usage text. Status 1 is kept for
  // data files that cannot be used.
  for (const char* wrong : {"--band 11m", "--mode olivia", "--since 2020-13-01", "--since 04/07/95", "--band"}) {
    r = log.d.run("awards", wrong);
    EXPECT_EQ(r.status, 2) << wrong;
    EXPECT_NE(r.err.find("usage: ridu2 awards"), std::string::npos) << wrong << ": " << r.err;
  }
}

// The entity of a stored contact is its /D item before its prefix, and its
// mode class comes from the stored mode (4 characters at most).
TEST(Awards, EntityFromTheDItemAndTheModeClassOfEveryStoredMode) {
  // The records are written straight into the log file instead of being imported, so each mode is
  // stored exactly as the table below spells it.
  test::TempDir dir;
  CommandData d(writeCountryFile(dir));
  test::ScopedEnvironment names("RIDU2_CTY_CSV", (dir / "cty.csv").string());
  // The letters are the cells expected under CW, Ph and Dg. DIGI and SSTV count as phone, while
  // cut names such as PSK3 and OLIV still count as digital. An empty mode belongs to no class, but
  // its contact still counts for the entity and the band.
  struct Case {
    const char* mode;
    char cw, phone, digital;
  } cases[] = {{"CW", 'W', '.', '.'},   {"CW-R", 'W', '.', '.'}, {"SSB", '.', 'W', '.'},  {"usb", '.', 'W', '.'},
               {"LSB", '.', 'W', '.'},  {"AM", '.', 'W', '.'},   {"FM", '.', 'W', '.'},   {"DIGI", '.', 'W', '.'},
               {"SSTV", '.', 'W', '.'}, {"RTTY", '.', '.', 'W'}, {"FT8", '.', '.', 'W'},  {"PSK3", '.', '.', 'W'},
               {"OLIV", '.', '.', 'W'}, {"DATA", '.', '.', 'W'}, {"", '.', '.', '.'}};
  std::vector<std::string> records;
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Field 4 the frequency, 11 the mode, 14 the flags: a /D item for entities 101, 102, ...
    const std::string flags = "/q25 /D" + std::to_string(101 + i) + " /g PM95";
    // Giving every mode an entity of its own, 101 to 115, keeps the rows apart. The call would
    // resolve to 339 by its prefix, so a row under any of these numbers proves the /D item was
    // used, even between two other items.
    records.push_back(test::logRecordOf({"JA1XX", "01/01/01", "00:00", "14.0", "", "", "", "", "", "N", cases[i].mode,
                                         "", "", flags}));
  }
  // This record has no flags, so its entity comes from the prefix. It is the only one that may
  // count for 339.
  records.push_back(test::logRecordOf({"JA1YY", "01/01/01", "00:00", "14.0", "", "", "", "", "", "Y", "CW"}));
  d.writeLog(1, static_cast<int32_t>(records.size()), records);
  test::CommandResult r = d.run("awards");
  ASSERT_EQ(r.status, 0) << r.err;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    // Entities 101 and up are not in the country file, so the prefix, continent and name columns
    // stay blank: 25 characters after the three digits. The last W is the 20m column, the only
    // band in this log.
    const std::string row = std::to_string(101 + i) + std::string(25, ' ') + "   W   " + c.cw + "   " + c.phone +
                            "   " + c.digital + "   W\n";
    EXPECT_NE(r.out.find("\n" + row), std::string::npos) << c.mode << "\n" << r.out;
  }
  // Had any /D record also been counted under its prefix, the Ph or Dg cell here would be W
  // instead of a dot.
  EXPECT_NE(r.out.find("\n339 JA    AS Japan             C   C   .   .   C\n"), std::string::npos) << r.out;
}

// Every band that has contacts gets a column; those beyond 80 columns wrap
// into another table with its own totals.
TEST(Awards, ManyBandsWrapIntoASecondTable) {
  test::TempDir dir;
  CommandData d(writeCountryFile(dir));
  test::ScopedEnvironment names("RIDU2_CTY_CSV", (dir / "cty.csv").string());
  std::string log;
  // One contact on each of 18 bands, all with the same entity, so every band column is filled by a
  // single row.
  for (const char* mhz : {"1.81", "3.5", "5.36", "7.0", "10.1", "14.0", "18.1", "21.0", "24.9", "28.0", "50.1", "70.2",
                          "144.1", "222.1", "432.1", "1296.1", "2320.1", "10368.1"})
    log += contact("JA1XX", "20010101", mhz, "CW", "N");
  ASSERT_EQ(d.import(log).status, 0);
  test::CommandResult r = d.run("awards");
  ASSERT_EQ(r.status, 0) << r.err;
  // The first table ends at 15m because of its width: 28 characters up to the name, 16 for All and
  // the classes, 5 for 160m and 4 for each of the next seven bands make 77, and 12m would bring it
  // to 81.
  EXPECT_NE(r.out.find("\nNo  Pfx   Ct Entity          All  CW  Ph  Dg 160m 80m 60m 40m 30m 20m 17m 15m\n"
                       "339 JA    AS Japan             W   W   .   .    W   W   W   W   W   W   W   W\n"
                       "              worked           1   1   0   0    1   1   1   1   1   1   1   1\n"),
            std::string::npos)
      << r.out;
  // The second table repeats the columns that identify the entity, but not All and the mode
  // classes.
  EXPECT_NE(r.out.find("\nNo  Pfx   Ct Entity          12m 10m  6m  4m  2m 1.25m 70cm 23cm 13cm 3cm\n"
                       "339 JA    AS Japan             W   W   W   W   W     W    W    W    W   W\n"),
            std::string::npos)
      << r.out;
  // Measures each line without its line break; exactly 80 is still allowed.
  for (size_t from = 0, to; (to = r.out.find('\n', from)) != std::string::npos; from = to + 1)
    EXPECT_LE(to - from, 80u) << r.out.substr(from, to - from);
}

TEST(Awards, SaysWhereTheAwardSummaryDisagreesWithTheContacts) {
  KnownLog log;
  // The file reaches as far as its highest entity, 999, at 440 bytes a record. The check makes
  // sure that both slots overwritten below lie inside the string.
  std::string awards = test::readFile(log.d.data / "DXCC.INX");
  // 291 on 160m CW, which no contact holds, and Japan's 160m CW slot unconfirmed.
  ASSERT_GE(awards.size(), 999u * 440);
  // putBytes counts positions from 1, so 290 * 440 + 1 is the first byte of record 291, where its
  // first slot, 160m CW, begins.
  putBytes(awards, 290 * 440 + 1, test::awardSlotOf(2, 9, "W1XX", 'Y', 0));
  putBytes(awards, 338 * 440 + 1, test::awardSlotOf(1, 5, "JA1XX", 'N', 0));
  test::writeFile(log.d.data / "DXCC.INX", awards);
  test::CommandResult r = log.d.run("awards");
  ASSERT_EQ(r.status, 0) << r.err;
  // Eight slots are compared: the 7 the contacts fill and the extra one just written for 291. The
  // slot of 339 was already among the 7, so changing it adds a disagreement but no slot.
  EXPECT_NE(r.out.find("\nDXCC.INX disagrees with the contacts in 2 of 8 award slots (11 bands, CW and other modes):\n"
                       "  291 K     160m CW    DXCC.INX confirmed W1XX, contacts not worked\n"
                       "  339 JA    160m CW    DXCC.INX worked JA1XX, contacts confirmed\n"),
            std::string::npos)
      << r.out;
}

// Checks the page by fragments, for the same log as the text output, so its cells and totals must
// agree with the standings above.
TEST(Awards, PageEscapesEveryTextAndStandsAlone) {
  KnownLog log;
  const std::filesystem::path page = log.dir / "awards.html";
  test::CommandResult r = log.d.run("awards", "--needed --html '" + page.string() + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  // With --html the standings go to the page alone, and standard output holds just this line.
  EXPECT_EQ(r.out, "award standings of 5 entities written to " + page.string() + "\n");
  const std::string html = test::readFile(page);
  EXPECT_EQ(html.rfind("<!DOCTYPE html>\n", 0), 0u);
  EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
  // The name stands in an attribute as well as in the cell, so quotes must be escaped along with
  // the angle brackets and the ampersand; a bare quote would end the title early. The page shows
  // the name uncut.
  EXPECT_NE(html.find("<td class=\"name\" title=\"Q&lt;&amp;&gt; &quot;Land&#39;s&quot; End\">"
                      "Q&lt;&amp;&gt; &quot;Land&#39;s&quot; End</td>"),
            std::string::npos);
  EXPECT_EQ(html.find("Q<&>"), std::string::npos);
  // Nothing to fetch, nothing to run.
  for (const char* outside : {"<script", "src=", "href=", "http:", "https:", "@import", "url("})
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;
  EXPECT_NE(html.find("<tr><td class=\"no\">206</td><td>OE</td><td>EU</td><td class=\"name\" title=\"Austria\">"),
            std::string::npos);
  // The title splits a cell by mode class. This is 230 on 20m, whose C comes from CW alone.
  EXPECT_NE(html.find("<td class=\"c\" title=\"20m: CW confirmed, Digital worked\">C</td>"), std::string::npos);
  EXPECT_NE(html.find("<td class=\"w\" title=\"Phone: worked on any band\">W</td>"), std::string::npos);
  EXPECT_NE(html.find("position:sticky"), std::string::npos);
  EXPECT_NE(html.find("@page{size:A4 landscape"), std::string::npos);
  EXPECT_NE(html.find("<p class=\"legend\">"), std::string::npos);
  EXPECT_NE(html.find("<tr><th>All bands</th><td>5</td><td>3</td><td>2</td><td>2</td><td>3</td><td>1</td><td>3</td>"
                      "<td>1</td></tr>"),
            std::string::npos);
  // The needed list is on the page because --needed was given together with --html.
  EXPECT_NE(html.find("<li><b>70cm (1):</b> OE Austria</li>"), std::string::npos);
  EXPECT_NE(html.find("</div>\n</body>\n</html>\n"), std::string::npos);
  // No .part file may remain beside a page that was written successfully.
  EXPECT_FALSE(std::filesystem::exists(page.string() + ".part"));
}

TEST(Awards, WithoutTheCountryFileTheNumbersAlone) {
  KnownLog log;
  // This setting replaces the one KnownLog made, after the log was imported. Entities are still
  // found, because their numbers come from the prefixes in LOGP.INX; the country file named here
  // supplies only the names and other descriptions.
  test::ScopedEnvironment missing("RIDU2_CTY_CSV", (log.dir / "none.csv").string());
  test::CommandResult r = log.d.run("awards");
  ASSERT_EQ(r.status, 0) << r.err;
  // The missing file is reported on standard error, but the command still succeeds with status 0.
  EXPECT_NE(r.err.find("ridu2 awards: entity names not shown: country file"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("\n230                            C   C   W   W    .   .   W   C"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nEntities are shown by number alone: no country file.\n"), std::string::npos) << r.out;
}

// An empty log is a valid result, with zero totals and status 0, whereas a missing data file is an
// error.
TEST(Awards, EmptyOrMissingFiles) {
  CommandData d;
  test::CommandResult r = d.run("awards");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "Award standings: 0 entities worked, 0 confirmed; DXCC Challenge 0");
  EXPECT_NE(r.out.find("\nAll bands                0    0      0    0      0    0      0    0\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\nDXCC.INX agrees with the contacts: 0 award slots in use.\n"), std::string::npos) << r.out;

  // Each pass starts from a new data directory, so exactly one file is missing and the message
  // must name that one.
  for (const char* file : {"DXCC.INX", "LOGP.INX"}) {
    CommandData missing;
    std::filesystem::remove(missing.data / file);
    r = missing.run("awards");
    EXPECT_EQ(r.status, 1) << file;
    EXPECT_NE(r.err.find(std::string("holds no ") + file), std::string::npos) << r.err;
  }
  // --html without a path is a usage error, so it gives status 2 and not the 1 of a missing file.
  EXPECT_EQ(d.run("awards", "--html").status, 2);
}

}  // namespace
}  // namespace ridu2
