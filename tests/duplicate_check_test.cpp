// The duplicate check's set and filter, and the import history's file.
#include "record/duplicate_check.h"

#include <gtest/gtest.h>

#include "control/import_history.h"
#include "record/log_database.h"
#include "record/run_state.h"
#include "record/transfer_record.h"
#include "suite/errors.h"
#include "tests/test_support.h"

namespace ridu2 {
namespace {

using Key = DuplicateSet::Key;

// Dates are month/day/year, so 07/05/95 is the day after 07/04/95.
Key keyOf(const char* call, const char* date, const char* time, const char* frequency, const char* mode) {
  return DuplicateSet::keyOf(call, date, time, frequency, mode);
}

TEST(DuplicateSet, MatchesCallBandModeAndTimeWithinTheWindow) {
  DuplicateSet set;  // two minutes
  // The reference contact stands one minute before midnight, so that the cases below can cross the
  // change of date: 00:01 on the next day is two minutes later, 00:02 is three.
  set.add(keyOf("W1AW", "07/04/95", "23:59", "14.025", "CW"));
  struct Case {
    const char* what;
    Key key;
    bool duplicate;
  };
  // The window counts in both directions and includes its last minute. The frequency is compared
  // only by its band, so 14.200 and 14.0 match 14.025 while 7.025 does not. Call and mode match
  // whatever their case or outer blanks.
  const Case cases[] = {
      {"the same", keyOf("W1AW", "07/04/95", "23:59", "14.025", "CW"), true},
      {"another frequency of the band", keyOf("W1AW", "07/04/95", "23:58", "14.200", "CW"), true},
      {"two minutes on, past midnight", keyOf("W1AW", "07/05/95", "00:01", "14.0", "CW"), true},
      {"three minutes on", keyOf("W1AW", "07/05/95", "00:02", "14.025", "CW"), false},
      {"two minutes before", keyOf("W1AW", "07/04/95", "23:57", "14.025", "CW"), true},
      {"another band", keyOf("W1AW", "07/04/95", "23:59", "7.025", "CW"), false},
      {"another mode", keyOf("W1AW", "07/04/95", "23:59", "14.025", "SSB"), false},
      {"another call", keyOf("W1AX", "07/04/95", "23:59", "14.025", "CW"), false},
      {"small letters and blanks", keyOf(" w1aw ", "07/04/95", "23:59", "14.025", "cw "), true},
      {"another day", keyOf("W1AW", "07/03/95", "23:59", "14.025", "CW"), false},
  };
  // A lookup must not add the key it asks for. Otherwise the case at 00:01 would enter the set,
  // and the next one at 00:02, one minute after it, would become a duplicate.
  for (const Case& c : cases) EXPECT_EQ(set.contains(c.key), c.duplicate) << c.what;

  // With a window of zero only the same minute matches, so 23:58 is already a different contact
  // from 23:59.
  DuplicateSet exact(0);
  exact.add(keyOf("W1AW", "07/04/95", "23:59", "14.025", "CW"));
  EXPECT_FALSE(exact.contains(keyOf("W1AW", "07/04/95", "23:58", "14.025", "CW")));
  // A window that is too long is cut to the limit, not refused.
  EXPECT_EQ(DuplicateSet(1000).window(), kLongestDuplicateWindow);
}

TEST(DuplicateSet, GrowsWithoutLosingWhatItHolds) {
  DuplicateSet set;
  // Every i gives a contact value of its own, so none of the 20000 keys may be merged with
  // another, and the size must equal the number of calls to add.
  for (int i = 0; i < 20000; ++i) set.add(Key{static_cast<uint64_t>(i) * 7919, i * 10});
  EXPECT_EQ(set.size(), 20000u);
  // Every 97th key is tried. Two minutes after the stored one still matches. Five minutes after
  // does not, and no other key can match by accident, because each contact value was stored with
  // one minute only.
  for (int i = 0; i < 20000; i += 97) {
    EXPECT_TRUE(set.contains(Key{static_cast<uint64_t>(i) * 7919, i * 10 + 2})) << i;
    EXPECT_FALSE(set.contains(Key{static_cast<uint64_t>(i) * 7919, i * 10 + 5})) << i;
  }
}

TEST(DuplicateSet, TheKeyOfALogRecordIsTheKeyOfTheContactStored) {
  TransferRecord record;
  record.call() = "DL1ABC";
  record.date() = "07/04/95";
  record.time() = "23:05";
  record.frequency() = "14.02512";  // characters 5-8 in field 15
  record.mode() = "CW";
  // The two ways to a key have to agree: one starts from the bytes of a log record, the other from
  // the contact in memory. If they differed, a contact already in a log would not be recognised
  // when it came in again.
  const Key stored = DuplicateSet::keyOfLogRecord(logRecordBytes(record));
  const Key given = DuplicateSet::keyOf(record);
  EXPECT_EQ(stored.contact, given.contact);
  EXPECT_EQ(stored.minute, given.minute);
}

// A contact the store did not take (the confirmation declined) does not
// make the next one a duplicate.
TEST(DuplicateFilter, CountsListsAndDropsADuplicateAndRemembersOnlyWhatWasStored) {
  // Stands in for the store behind the filter. The rise of recordsImported is the only trace it
  // leaves of having taken a contact, so that count is what tells the filter whether to remember
  // the key.
  struct CountingStore : ContactStore {
    RunState* run = nullptr;
    bool take = true;
    void store(TransferRecord& record) override {
      if (take) ++run->recordsImported;
      // The record is emptied whether or not it was taken, so the filter must have made its key
      // before it passes the record on.
      record.clearContact();
    }
    void showContact(TransferRecord&) override {}
  };
  RunState run;
  CountingStore inner;
  // The store and the filter must share one RunState, or the filter would not see the count rise.
  inner.run = &run;
  DuplicateSet set;
  std::vector<std::string> listed;
  // The callback reads the call, so it has to run before a duplicate's record is cleared.
  DuplicateFilter filter(inner, set, run, [&](const TransferRecord& r) { listed.push_back(r.call()); });
  // Fills the record anew before each store, since the one before has emptied it. The frequency
  // stays blank in all three, which makes their keys equal.
  auto contact = [](TransferRecord& r) {
    r.call() = "W1AW";
    r.date() = "07/04/95";
    r.time() = "12:00";
    r.mode() = "CW";
  };
  TransferRecord record;
  // Three equal contacts go in. The first is declined and must not be remembered, the second is
  // stored, and the third is dropped as a duplicate of the second.
  inner.take = false;
  contact(record);
  filter.store(record);
  inner.take = true;
  contact(record);
  filter.store(record);
  contact(record);
  filter.store(record);
  EXPECT_EQ(run.recordsImported, 1);
  EXPECT_EQ(run.duplicatesSkipped, 1);
  EXPECT_EQ(listed, std::vector<std::string>{"W1AW"});
  // The inner store never saw the duplicate, so here the filter itself has cleared the record.
  EXPECT_TRUE(record.call().empty());
}

TEST(ImportHistory, FindsTheLatestImportOfTheSameContentAndPassesOverDamagedLines) {
  test::TempDir dir;
  test::writeFile(dir / "a.log", "one log");
  test::writeFile(dir / "b.log", "another log");
  const SourceIdentity a = identityOf(dir / "a.log"), b = identityOf(dir / "b.log");
  EXPECT_EQ(a.size, 7u);
  EXPECT_NE(a.hash, b.hash);
  ImportHistory history(dir.path());
  // No history file has been written yet: that means nothing found, not an error.
  EXPECT_FALSE(history.find(a));
  history.record({"2024-01-05 12:00", 1, a, 20, 1, 0, "first|name.adi"});
  // The damaged line carries the size and hash of a.log and a date between the two good entries,
  // but ends after its fifth field. It must neither be returned nor keep the line after it from
  // being read.
  test::writeFile(dir / std::string(kImportHistoryFile), test::readFile(dir / std::string(kImportHistoryFile)) + "2024-01-06 12:00|1|7|" +
                                                a.hash + "|2\n");  // cut short by a crash
  history.record({"2024-01-07 12:00", 2, a, 5, 0, 3, "again.adi"});
  std::optional<ImportEntry> found = history.find(a);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->when, "2024-01-07 12:00");
  EXPECT_EQ(found->kind, 2);
  EXPECT_EQ(found->duplicates, 3);
  EXPECT_EQ(describeEarlierImport(*found), "again.adi was imported on 2024-01-07 12:00 (kind 2, 5 contacts stored)");
  EXPECT_FALSE(history.find(b));
  // An entry without a time gets one when it is recorded, in the 16 characters of a form like
  // "2024-01-05 12:00".
  history.record({"", 1, b, 1, 0, 0, "b.log"});
  ASSERT_TRUE(history.find(b));
  EXPECT_EQ(history.find(b)->when.size(), 16u);
}

// A history written before the hash was read eight bytes at a time holds the
// byte-wise hash: its entries still name the file, and only the file.
TEST(ImportHistory, FindsAnEntryOfTheOlderHashByTheContent) {
  test::TempDir dir;
  test::writeFile(dir / "a.log", "one log");
  // With equal sizes, only the hash can tell the two files apart.
  test::writeFile(dir / "b.log", "two log");  // the same size
  const SourceIdentity a = identityOf(dir / "a.log"), b = identityOf(dir / "b.log");
  const std::string older = byteWiseHashOf(dir / "a.log");
  ASSERT_EQ(older.size(), 16u);
  EXPECT_NE(older, byteWiseHashOf(dir / "b.log"));
  // The entry written below holds only the older hash, so a match on the newer one is ruled out.
  EXPECT_NE(a.hash, older);
  test::writeFile(dir / std::string(kImportHistoryFile), "2020-02-02 10:00|1|7|" + older + "|20|1|0|old.adi\n");
  ImportHistory history(dir.path());
  std::optional<ImportEntry> found = history.find(a);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->file, "old.adi");
  EXPECT_FALSE(history.find(b));
  // Entries with either hash can stand in one history file, and adding a new one must not hide the
  // old.
  history.record({"2024-01-05 12:00", 1, b, 3, 0, 0, "b.log"});
  ASSERT_TRUE(history.find(b));
  EXPECT_EQ(history.find(b)->file, "b.log");
  EXPECT_EQ(history.find(a)->file, "old.adi");
}

// Every byte counts, wherever it lies against the hash's eight-byte words and
// the input's blocks; the same bytes always hash alike.
TEST(ImportHistory, TheHashSeesEveryByteOfFilesOfEverySize) {
  test::TempDir dir;
  for (size_t size : {1u, 7u, 8u, 31u, 32u, 33u, 65535u, 65536u, 65537u, 200003u}) {
    std::string content(size, 'x');
    // The letters repeat every 26 bytes, which is no multiple of eight, so neighbouring words of
    // the content differ.
    for (size_t i = 0; i < size; ++i) content[i] = static_cast<char>('a' + (i * 7) % 26);
    test::writeFile(dir / "same1", content);
    test::writeFile(dir / "same2", content);
    const SourceIdentity original = identityOf(dir / "same1");
    EXPECT_EQ(original.size, size);
    EXPECT_EQ(original.hash, identityOf(dir / "same2").hash) << size;
    for (size_t at : {size_t{0}, size / 2, size - 1}) {
      std::string changed = content;
      // Flips a single bit, the smallest change there can be. At size 1 all three positions are
      // byte 0.
      changed[at] ^= 1;
      test::writeFile(dir / "changed", changed);
      EXPECT_NE(identityOf(dir / "changed").hash, original.hash) << "size " << size << ", byte " << at;
    }
    // A zero byte at the end would go unnoticed if the last word were merely filled up with zeros
    // and the length left out of the hash.
    test::writeFile(dir / "longer", content + '\0');
    EXPECT_NE(identityOf(dir / "longer").hash, original.hash) << size;
  }
}

// The identity asked for before an import: a small file hashed when it is
// needed, a big one on a thread of its own; both give what identityOf gives,
// and only a history holding a file of the same size needs the hash.
TEST(ImportHistory, AnIdentityInProgressGivesTheFilesIdentityAndItsSizeAtOnce) {
  test::TempDir dir;
  ImportHistory history(dir.path());
  for (size_t size : {size_t{7}, size_t{9} << 20}) {
    std::string content(size, 'q');
    content[size / 3] = 'z';
    test::writeFile(dir / "log.adi", content);
    const SourceIdentityInProgress inProgress(dir / "log.adi");
    EXPECT_EQ(inProgress.size(), size);
    // In the second pass the history already holds the 7-byte file, which must not count for the 9
    // MiB one.
    EXPECT_FALSE(history.holdsFileOfSize(size)) << size;
    const SourceIdentity identity = inProgress.get();
    EXPECT_EQ(identity.size, size);
    EXPECT_EQ(identity.hash, identityOf(dir / "log.adi").hash) << size;
    history.record({"2024-01-05 12:00", 1, identity, 3, 0, 0, "log.adi"});
    EXPECT_TRUE(history.holdsFileOfSize(size)) << size;
    EXPECT_FALSE(history.holdsFileOfSize(size + 1)) << size;
    // This is the second call of get on the same object: the result has to stay available after it
    // was first fetched.
    ASSERT_TRUE(history.find(inProgress.get()));
  }
  // Making the object and fetching its result stand in one expression, so the error may come from
  // either step.
  EXPECT_THROW(SourceIdentityInProgress(dir / "missing.adi").get(), RunTimeError);
}

}  // namespace
}  // namespace ridu2
