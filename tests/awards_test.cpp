// `ridu2 awards`: the award summary of a small known log as a table (a row
// per country, W and C per band and mode, totals) and as an HTML page in which
// every text is escaped.
#include <gtest/gtest.h>

#include <string>

#include "suite/text.h"
#include "tests/log_store_fixture.h"

namespace ridu2 {
namespace {

using test::adifField;
using test::CommandData;

// A country file of four countries, one of a name full of HTML's special characters.
std::filesystem::path writeCountryFile(const test::TempDir& dir) {
  test::writeFile(dir / "cty.csv",
                  "DL,Fed. Rep. of Germany,230,EU,14,28,51.00,-10.00,-1.0,DA DB DC DD DF DG DJ DK DL DM DO DP DR;\n"
                  "K,United States,291,NA,05,08,37.53,91.67,5.0,AA AB AC AD AE AF AG AI AJ AK K N W;\n"
                  "JA,Japan,339,AS,25,45,36.40,-138.38,-9.0,JA JR 7J;\n"
                  "Q9,Q<&> \"Land's\" End,999,EU,14,28,0.00,0.00,0.0,Q9;\n");
  return dir / "cty.csv";
}

std::string contact(const std::string& call, const std::string& date, const std::string& mhz, const std::string& mode,
                    const std::string& qsl) {
  return adifField("CALL", call) + adifField("QSO_DATE", date) + adifField("FREQ", mhz) + adifField("MODE", mode) +
         adifField("QSL_RCVD", qsl) + "<EOR>\r\n";
}

const std::string kKnownLog = contact("DL1ABC", "19950704", "14.025", "CW", "Y") +   // 230, 20 m CW, confirmed
                              contact("DL2XYZ", "19950705", "7.050", "SSB", "N") +   // 230, 40 m phone
                              contact("W1AW", "20240105", "14.200", "SSB", "N") +    // 291, 20 m phone
                              contact("JA1XX", "20010101", "1.830", "CW", "Y") +     // 339, 160 m CW, confirmed
                              contact("Q9ZZ", "20010102", "28.5", "RTTY", "N") +     // 999, 10 m phone
                              contact("F5XX", "20010103", "5.3", "SSB", "N") +       // no slot, no country
                              contact("DL3AA", "20010104", "14.030", "CW", "N");     // 230, 20 m CW: not better

struct KnownLog {
  KnownLog() : d(writeCountryFile(dir)), names("RIDU2_CTY_CSV", (dir / "cty.csv").string()) {
    EXPECT_EQ(d.import(kKnownLog).status, 0);
  }
  test::TempDir dir;
  CommandData d;
  test::ScopedEnvironment names;
};

// The 22 cells of a row from a text of 22 marks, one per slot.
std::string cells(const std::string& marks) {
  std::string out;
  for (char mark : marks) out += std::string("   ") + mark;
  return out;
}

// A row: country number, name, the 22 slot marks ("." none) and the "All" column.
std::string row(const std::string& country, const std::string& name, const std::string& marks, char all) {
  return std::string(5 - country.size(), ' ') + country + "  " + fitWidth(name, 20) + cells(marks) + "     " + all +
         "\n";
}

// A totals row: the 22 counts of one digit each and the overall count.
std::string totalsRow(const std::string& label, const std::string& counts, char all) {
  return fitWidth("       " + label, 27) + cells(counts) + "     " + all + "\n";
}

TEST(Awards, TableOfASmallKnownLog) {
  KnownLog log;
  test::CommandResult r = log.d.run("awards");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  std::string modes;
  for (int band = 0; band < 11; ++band) modes += "  CW OTH";
  EXPECT_EQ(r.out,
            "Award summary: 4 countries worked, 2 confirmed (W worked, C confirmed)\n\n" + std::string(27, ' ') +
                "    160m     80m     40m     30m     20m     17m     15m     12m     10m      6m      2m\n" +
                fitWidth("   No  Country", 27) + modes + "   All\n" +
                //                                     160 80  40  30  20  17  15  12  10  6   2
                row("230", "Fed. Rep. of Germany", ".....W..C.............", 'C') +
                row("291", "United States", ".........W............", 'W') +
                row("339", "Japan", "C.....................", 'C') +
                row("999", "Q<&> \"Land's\" End", ".................W....", 'W') +
                totalsRow("worked", "1000010011000000010000", '4') +
                totalsRow("confirmed", "1000000010000000000000", '2'));
}

TEST(Awards, PageEscapesEveryText) {
  KnownLog log;
  // A slot whose callsign holds markup and a byte of the suite's code page.
  std::string awards = test::readFile(log.d.data / "DXCC.INX");
  awards.resize(999 * 440, '\0');
  putBytes(awards, 998 * 440 + 1, test::awardSlotOf(1, 1, "<x>&\"'\xB0", 'N', 0));
  test::writeFile(log.d.data / "DXCC.INX", awards);

  const std::filesystem::path page = log.dir / "awards.html";
  test::CommandResult r = log.d.run("awards", "--html '" + page.string() + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "award summary of 4 countries written to " + page.string() + "\n");
  const std::string html = test::readFile(page);
  EXPECT_EQ(html.rfind("<!DOCTYPE html>\n", 0), 0u);
  EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(html.find("<td class=\"name\">Q&lt;&amp;&gt; &quot;Land&#39;s&quot; End</td>"), std::string::npos);
  EXPECT_NE(html.find("title=\"&lt;x&gt;&amp;&quot;&#39;\xE2\x96\x91, worked\""), std::string::npos);
  EXPECT_EQ(html.find("Q<&>"), std::string::npos);
  EXPECT_EQ(html.find("<x>"), std::string::npos);
  EXPECT_NE(html.find("<td class=\"c\" title=\"DL1ABC, confirmed\">C</td>"), std::string::npos);
  EXPECT_NE(html.find("<th colspan=\"2\">160 m</th>"), std::string::npos);
  size_t rows = 0;
  for (size_t at = html.find("<tr>"); at != std::string::npos; at = html.find("<tr>", at + 1)) ++rows;
  EXPECT_EQ(rows, 2u + 4u + 2u);
  // 160 m CW: Japan and the slot written above.
  EXPECT_NE(html.find("<tr><th colspan=\"2\">Worked</th><td>2</td>"), std::string::npos);
  EXPECT_NE(html.find("</table>\n</body>\n</html>\n"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(page.string() + ".part"));
}

TEST(Awards, WithoutTheCountryFileTheNumbersAlone) {
  KnownLog log;
  test::ScopedEnvironment missing("RIDU2_CTY_CSV", (log.dir / "none.csv").string());
  test::CommandResult r = log.d.run("awards");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("ridu2 awards: country names not shown: country file"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("\n  230                      "), std::string::npos) << r.out;
}

TEST(Awards, EmptyOrMissingSummary) {
  CommandData d;
  test::CommandResult r = d.run("awards");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "Award summary: 0 countries worked, 0 confirmed (W worked, C confirmed)");
  EXPECT_NE(r.out.find(totalsRow("worked", std::string(22, '0'), '0')), std::string::npos) << r.out;

  std::filesystem::remove(d.data / "DXCC.INX");
  r = d.run("awards");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("holds no DXCC.INX"), std::string::npos) << r.err;
  EXPECT_EQ(d.run("awards", "--html").status, 2);
}

}  // namespace
}  // namespace ridu2
