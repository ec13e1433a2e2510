// The save locks of the desktop: POSIX flock on files in the folder the programs share, or on
// the folder itself.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/system/path_parts.h"
#include "platform/files/regular_file.h"
#include "platform/port/save_lock.h"

namespace platform::system {
namespace {

// The lock file of a save: "." name ".lock" beside the file.
std::string LockFileOf(const std::string& target) { return DirectoryOf(target) + "/." + BaseNameOf(target) + ".lock"; }

// Where the lock file cannot be a plain file (a folder, a FIFO or a link left by anything has
// its name, or the folder takes no new file), the folder itself is locked: opened without
// following a link, so nothing outside it is touched. Said once.
int OpenFolderAsLock(const std::string& target, const std::string& lockFile, int lockFileError) {
  static bool told = false;
  if (!told) {
    told = true;
    const std::string why = lockFileError != 0 ? std::strerror(lockFileError) : "it is not a plain file";
    const std::string note = "fifteen: " + lockFile + " cannot be the lock of the saves (" + why +
                             "); they lock the folder itself instead\n";
    std::fputs(note.c_str(), stderr);
  }
  return ::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

}  // namespace

mode_t NewFileUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// The lock is on a file beside the target, which every save of it opens; the target itself
// is replaced by each save, so a lock on it would be on a file that has gone.
LockTry TryLockSaves(const std::string& target, int& lock, std::string& failure) {
  std::string lockName = LockFileOf(target);
  int fd = OpenRegularFile(lockName, O_RDONLY | O_CREAT | O_NOFOLLOW, 0666);
  if (fd < 0) {
    const int lockFileError = errno;
    fd = OpenFolderAsLock(target, lockName, lockFileError);
    lockName = DirectoryOf(target);
    if (fd < 0) {
      failure = lockName + ": " + std::strerror(errno);
      return LockTry::Unavailable;  // errno tells why
    }
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int error = errno;
    const bool busy = error == EWOULDBLOCK;
    failure = busy ? lockName + " is held by another program" : lockName + ": " + std::strerror(error);
    ::close(fd);
    errno = error;
    return busy ? LockTry::Busy : LockTry::Unavailable;
  }
  lock = fd;
  return LockTry::Held;
}

void UnlockSaves(int lock) { ::close(lock); }

bool KeepsRecordsBeside() { return true; }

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
