// The lock file of a data directory: flock on RIDU2.LCK, with the holder's
// process id written into it for the message of a refused second run.
#include "control/data_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "suite/errors.h"

namespace ridu2 {

namespace {
const char* const kLockName = "RIDU2.LCK";

std::string holderOf(int fd) {
  char buffer[32] = {};
  ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
  std::string text = n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
  return text.substr(0, text.find_first_not_of("0123456789"));
}

// Only a plain file that has no other name is written: the lock file is never
// written (or cut) through a link to another file.
bool ownsItsBytes(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1;
}
}  // namespace

DataDirectoryLock::DataDirectoryLock(const std::filesystem::path& directory) {
  std::filesystem::path file = directory / kLockName;
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd_ < 0 && errno == ELOOP)
    throw RunTimeError(kPathAccessError, "the lock file " + file.string() +
                                             " is a symbolic link, which ridu2 does not follow; remove it");
  // Without a folder to lock in, the start-up reports the missing files itself.
  if (fd_ < 0) return;
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    // Only a lock held elsewhere refuses the run; a file system without locks does not.
    if (errno != EWOULDBLOCK) return;
    std::string holder = holderOf(fd_);
    ::close(fd_);
    fd_ = -1;
    throw RunTimeError(kDataDirectoryInUse, "data directory " + directory.string() + " is in use by another ridu2" +
                                                (holder.empty() ? std::string() : " (process " + holder + ")"));
  }
  if (!ownsItsBytes(fd_)) return;  // locked all the same; the id only decorates a message
  // The id over the old one, its end marked by the line end: nothing is cut.
  std::string pid = std::to_string(::getpid()) + "\n";
  ssize_t written = ::pwrite(fd_, pid.data(), pid.size(), 0);
  (void)written;
}

DataDirectoryLock::~DataDirectoryLock() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
}

}  // namespace ridu2
