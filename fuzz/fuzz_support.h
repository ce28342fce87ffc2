// What the fuzz targets share: the mapping from the first input byte to a
// source kind (over the whole dispatch table, so readers added later are
// fuzzed too), and a scratch data directory that is made once and put back to
// its first bytes before every run, which costs far less than a new setup.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace ridu2::fuzz {

// Byte b selects row b of the dispatch table (counted from 0, wrapping); the
// byte of a kind is the inverse for kinds of the table.
int kindOfInputByte(unsigned char byte);
unsigned char inputByteOfKind(int kind);

class ScratchDataDirectory {
 public:
  // A fresh data directory under /dev/shm (the temp folder where that is
  // missing), so the durable writes of the import cost no disk flushes.
  ScratchDataDirectory();
  ~ScratchDataDirectory();
  ScratchDataDirectory(const ScratchDataDirectory&) = delete;
  ScratchDataDirectory& operator=(const ScratchDataDirectory&) = delete;

  const std::filesystem::path& data() const { return data_; }
  // Writes `bytes` as the file `name` beside the data directory; returns its path.
  std::filesystem::path writeBeside(const std::string& name, std::string_view bytes) const;
  // Every file of the data directory as setup wrote it; files added by a run removed.
  void reset() const;

 private:
  std::filesystem::path root_, data_;
  std::map<std::string, std::string> files_;  // name -> bytes after setup
};

// Writes `bytes` to `file`, replacing it.
void writeBytes(const std::filesystem::path& file, std::string_view bytes);

}  // namespace ridu2::fuzz
