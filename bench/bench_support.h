// Helpers of the benchmarks: an import control that accepts everything and
// shows nothing, and the peak resident memory of the process.
#pragma once

#include <sys/resource.h>

#include <cstdint>
#include <string>

#include "record/import_control.h"

namespace ridu2::bench {

class AcceptingControl : public ImportControl {
 public:
  void showStatus(const std::string&) override {}
  bool confirmTransfer() override { return true; }
  void startProgress(int32_t) override {}
  void showCount(int32_t) override {}
  bool escapeCheck() override { return false; }
  void reportRejected(const TransferRecord&) override {}
  bool lineEditor(LineEntry&) override { return false; }
  bool yesNo(const std::string&, int) override { return true; }
};

inline long maxResidentKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace ridu2::bench
