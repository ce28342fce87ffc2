// The duplicate check of an import that skips contacts already in the log: a
// contact whose call, band and mode match a contact of the log, or one stored
// earlier in the same run, within a window of minutes (two by default) is a
// duplicate. The set keeps a 64-bit fingerprint per contact and minute in an
// open-addressed table (8 bytes a slot, at most three quarters full), so a log
// of a million contacts costs about 16 MB; a fingerprint shared by two
// different contacts that also lie within the window is as likely as one in
// 10^12 per pair.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

#include "record/contact_store.h"

namespace ridu2 {

struct RunState;
struct TransferRecord;

inline constexpr int kDefaultDuplicateWindow = 2;  // minutes either side
inline constexpr int kLongestDuplicateWindow = 60;

class DuplicateSet {
 public:
  // What the check compares of a contact, taken as the log record stores it.
  struct Key {
    uint64_t contact = 0;  // call, band and mode
    int64_t minute = 0;    // day number x 1440 + minute of the day
  };
  static Key keyOf(std::string_view call, std::string_view date, std::string_view time, std::string_view frequency,
                   std::string_view mode);
  static Key keyOf(const TransferRecord& record);
  // The key of a 128-byte log record.
  static Key keyOfLogRecord(std::string_view bytes);

  // `windowMinutes` is cut to 0 .. kLongestDuplicateWindow.
  explicit DuplicateSet(int windowMinutes = kDefaultDuplicateWindow);

  // True when a contact of the same call, band and mode was added at most the
  // window's minutes before or after.
  bool contains(const Key& key) const;
  void add(const Key& key);
  size_t size() const { return count_; }
  int window() const { return window_; }

  // Every contact of the log files (LOGnnn.DAT) of `dataDirectory`, as far as
  // each header counts them, read in large blocks.
  void addLogContacts(const std::filesystem::path& dataDirectory);

 private:
  static uint64_t slotValue(uint64_t contact, int64_t minute);
  bool holds(uint64_t value) const;
  void insert(uint64_t value);
  void grow();

  int window_;
  std::vector<uint64_t> slots_;  // 0 marks an empty slot
  size_t count_ = 0;
};

// Stands in front of the store: a duplicate is counted in the run state,
// handed to `list` and dropped (its contact emptied, as a stored one is);
// every other contact goes on to `store`, and once stored joins the set.
class DuplicateFilter : public ContactStore {
 public:
  DuplicateFilter(ContactStore& store, DuplicateSet& set, RunState& run,
                  std::function<void(const TransferRecord&)> list)
      : store_(store), set_(set), run_(run), list_(std::move(list)) {}
  void store(TransferRecord& record) override;
  void showContact(TransferRecord& record) override { store_.showContact(record); }

 private:
  ContactStore& store_;
  DuplicateSet& set_;
  RunState& run_;
  std::function<void(const TransferRecord&)> list_;
};

}  // namespace ridu2
