// The save locks of Windows: LockFileEx on a byte past the data of files in the folder the
// programs share, which every Windows (and Wine) honours across processes.
#include <windows.h>

#include "platform/ports/windows/posix_calls.h"
#include "platform/port/save_lock.h"
#include "platform/system/path_parts.h"

namespace platform::system {
namespace {

// The lock file of a save: "." name ".lock" beside the file.
std::string LockFileOf(const std::string& target) { return DirectoryOf(target) + "/." + BaseNameOf(target) + ".lock"; }

// Locks the byte far past any data of the file open as `fd`, not waiting: false when another
// holds it.
bool TryLock(int fd) {
  OVERLAPPED place{};
  place.OffsetHigh = 0x7FFFFFFF;
  return LockFileEx(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                    1, 0, &place) != 0;
}

}  // namespace

// Windows keeps no permission bits but the read-only one, which a new file does not get.
mode_t NewFileUmask() { return 0; }

// The lock is on a file beside the target, which every save of it opens; the target itself
// is replaced by each save, so a lock on it would be on a file that has gone.
LockTry TryLockSaves(const std::string& target, int& lock, std::string& failure) {
  const std::string lockFile = LockFileOf(target);
  const int fd = fifteen_open(lockFile.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    failure = lockFile + ": " + std::strerror(errno);
    return LockTry::Unavailable;
  }
  if (TryLock(fd)) {
    lock = fd;
    return LockTry::Held;
  }
  const DWORD error = GetLastError();
  ::close(fd);
  if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) {
    failure = lockFile + " is held by another program";
    return LockTry::Busy;
  }
  failure = lockFile + ": the lock was refused";
  errno = EACCES;
  return LockTry::Unavailable;
}

// Closing the file gives its lock back.
void UnlockSaves(int lock) { ::close(lock); }

bool KeepsRecordsBeside() { return true; }

// The file's own lock tells a save holding the folder's lock that it is being written.
// Between its making and the lock such a save may have taken it for a dead one and removed
// it: then its removal is pending.
bool MarkBeingWritten(int fd) {
  if (!TryLock(fd)) return false;
  struct fifteen_stat made {};
  return fifteen_fstat(fd, &made) == 0 && made.st_nlink > 0;
}

bool IsDeadTemporary(int fd) { return TryLock(fd); }

}  // namespace platform::system
