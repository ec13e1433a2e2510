// The save locks of the desktop: POSIX flock on files in the folder the programs share.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/system/path_parts.h"
#include "platform/files/regular_file.h"
#include "platform/port/save_lock.h"

namespace platform::system {
namespace {

// How often a lock held by another save is tried again.
constexpr auto kLockRetry = std::chrono::milliseconds(10);

// The lock file of a save: "." name ".lock" beside the file.
std::string LockFileOf(const std::string& target) { return DirectoryOf(target) + "/." + BaseNameOf(target) + ".lock"; }

}  // namespace

mode_t NewFileUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// The lock is on a file beside the target, which every save of it opens; the target itself
// is replaced by each save, so a lock on it would be on a file that has gone.
int LockSaves(const std::string& target, unsigned timeoutMs, std::string& failure) {
  const std::string lockFile = LockFileOf(target);
  const int fd = OpenRegularFile(lockFile, O_RDONLY | O_CREAT | O_NOFOLLOW, 0666);
  if (fd < 0) {
    failure = errno != 0 ? lockFile + ": " + std::strerror(errno) : lockFile + " is not a regular file";
    return -1;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) {
      failure = lockFile + ": " + std::strerror(errno);
      ::close(fd);
      return -1;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      failure = lockFile + " is held by another program";
      ::close(fd);
      return -1;
    }
    std::this_thread::sleep_for(kLockRetry);
  }
  return fd;
}

void UnlockSaves(int lock) { ::close(lock); }

// The file's own lock tells a save holding the folder's lock that it is being written.
// Between mkstemp and the lock such a save may have taken it for a dead one and removed it:
// then it has no name any more.
bool MarkBeingWritten(int fd) {
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    struct stat made {};
    return ::fstat(fd, &made) == 0 && made.st_nlink > 0;
  }
  // A file system without locks, where no save removes another's files either.
  return errno != EWOULDBLOCK && errno != EINTR;
}

bool IsDeadTemporary(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

}  // namespace platform::system
