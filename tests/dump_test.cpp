// `ridu2 dump`: every stored contact, index row and used award slot in a
// stable text form: a "== " heading per file, fields between "|", trailing
// blanks removed, bytes outside 32-126 and "|" and "\" as \xHH.
#include <gtest/gtest.h>

#include <string>

#include "suite/keys.h"
#include "suite/numbers.h"
#include "tests/log_store_fixture.h"

namespace ridu2 {
namespace {

using test::adifField;
using test::CommandData;
using test::logRecordOf;

TEST(Dump, ContactsIndexRowsAndAwardSlotsOfAnImportedLog) {
  CommandData d;
  // Stops the test on a failed import, as every later expectation depends on the two contacts. The
  // frequency 14.02500 comes out in two fields, 14.0 and 2500, while 7.0 leaves the second one
  // empty. Catalogue number 7 is padded to 007, and absent QSL fields become N. The backslash in
  // FLAGS is followed by an x, so unescaped it would look like an escape itself.
  ASSERT_EQ(d.import(adifField("CALL", "DL1ABC") + adifField("QSO_DATE", "19950704") + adifField("TIME_ON", "2305") +
                     adifField("FREQ", "14.02500") + adifField("MODE", "CW") + adifField("RST_SENT", "599") +
                     adifField("RST_RCVD", "579") + adifField("NAME", "Ren\xE9") + adifField("QTH", "Berlin|Mitte") +
                     adifField("QSL_SENT", "Y") + adifField("QSL_RCVD", "Y") + adifField("TX_PWR", "100") +
                     adifField("CAT_NUM", "7") + adifField("FLAGS", "/D230 \\x") + "<EOR>\r\n" +
                     adifField("CALL", "W1AW") + adifField("QSO_DATE", "20240105") + adifField("TIME_ON", "1200") +
                     adifField("FREQ", "7.0") + adifField("MODE", "SSB") + "<EOR>\r\n")
                .status,
            0);
  test::CommandResult r = d.run("dump");
  ASSERT_EQ(r.status, 0) << r.err;
  // The CHRON key is the date number plus the time number. It is computed here with the suite's
  // own functions, so this test does not pin their values.
  const std::string chron1 = doubleText(DateNumber("07/04/95") + TimeNumber("23:05"));
  const std::string chron2 = doubleText(DateNumber("01/05/24") + TimeNumber("12:00"));
  // The Latin-1 e acute of the name is stored as code page 437 (0x82).
  EXPECT_EQ(r.out,
            "== LOG001.DAT: code 1, kind DX, last contact 1, second number 0\n"
            "1|1|DL1ABC|07/04/95|23:05|14.0|599|579|Ren\\x82|Berlin\\x7CMitte|Y|Y|CW|100|007|/D230 \\x5Cx|2500|0\n"
            "== LOG002.DAT: code 2, kind US, last contact 1, second number 0\n"
            "2|1|W1AW|01/05/24|12:00|7.0|||||N|N|SSB|||||0\n"
            "== LITable: CALLBOOK|ALPHA|CHRON|FILE|RECORD\n"
            "DL1ABC|DL1ABC|" + chron1 + "|1|1\n"
            "W1AW|W1AW|" + chron2 + "|2|1\n"
            "== DXCC.INX: COUNTRY|SLOT|FILE|RECORD|CALL|QSL|DAY\n"
            "230|9|1|1|DL1ABC|Y|" + std::to_string(DayNumber("07/04/95")) + "\n"
            "291|6|2|1|W1AW|N|" + std::to_string(DayNumber("01/05/24")) + "\n");
  // Stable: the same database gives the same text.
  EXPECT_EQ(d.run("dump").out, r.out);
}

TEST(Dump, BytesAsStoredWithEveryFieldInItsPlace) {
  CommandData d;
  // The second argument is the contact count in the header and has to match the two records given.
  // Field 14 holds the characters that need escaping; field 15 has blanks on both sides, of which
  // only the trailing one is dropped.
  d.writeLog(1, 2,
             {logRecordOf({"Q1ABC", "", "", "", "", "", "", "", "", "", "", "", "", "a|b\\c\x01", "  x "}, 2.5f),
              std::string(128, '\0')});
  test::CommandResult r = d.run("dump");
  ASSERT_EQ(r.status, 0) << r.err;
  // A record of zero bytes: every byte of fields 1-15 shown, field 16 the number 0.
  std::string zeroRecord = "1|2";
  // Fields are numbered from 1, so entry 0 of the widths is skipped.
  for (size_t k = 1; k <= 15; ++k) {
    zeroRecord += "|";
    // Zero bytes are not blanks and are not trimmed: a field two bytes wide would give \x00\x00.
    for (int i = 0; i < kLogFieldWidths[k]; ++i) zeroRecord += "\\x00";
  }
  // The records were written straight to the log file, so both indexes are empty; their headings
  // are printed all the same.
  EXPECT_EQ(r.out,
            "== LOG001.DAT: code 1, kind DX, last contact 2, second number 0\n"
            "1|1|Q1ABC|||||||||||||a\\x7Cb\\x5Cc\\x01|  x|2.5\n" +
                zeroRecord + "|0\n"
            "== LOG002.DAT: code 2, kind US, last contact 0, second number 0\n"
            "== LITable: CALLBOOK|ALPHA|CHRON|FILE|RECORD\n"
            "== DXCC.INX: COUNTRY|SLOT|FILE|RECORD|CALL|QSL|DAY\n");
}

TEST(Dump, DamagedOrMissingFilesWriteNothing) {
  CommandData d;
  // The header claims 3 contacts, but one record follows. LOG001.DAT comes earlier in the dump, so
  // the empty output also shows that nothing is printed before the damage is found.
  d.writeLog(2, 3, {logRecordOf({"W1AW"})});
  test::CommandResult r = d.run("dump");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("LOG002.DAT is damaged: its header counts 3 contacts, the file holds records for 1"),
            std::string::npos)
      << r.err;

  // A fresh database, so that the damaged log above cannot cause the failure.
  CommandData noIndex;
  std::filesystem::remove(noIndex.data / "LOGINDEX.INX");
  r = noIndex.run("dump");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("holds no LOGINDEX.INX: not a data directory"), std::string::npos) << r.err;

  test::TempDir empty;
  // Run directly, because the directory must lack the files that CommandData sets up.
  r = test::runRidu2("dump --data '" + empty.path().string() + "'");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("holds no data directory"), std::string::npos) << r.err;
  // The log in this database is still damaged, which alone gives status 1. Getting 2 shows that
  // the surplus argument is rejected first.
  EXPECT_EQ(d.run("dump", "extra").status, 2);
}

}  // namespace
}  // namespace ridu2
