// The save locks of Windows: LockFileEx on a byte past the data of files in the folder the
// programs share, which every Windows (and Wine) honours across processes.
#include <windows.h>

#include "platform/ports/windows/posix_calls.h"
#include "platform/port/save_lock.h"
#include "platform/system/path_parts.h"

namespace platform::system {
namespace {

// How often a lock held by another save is tried again.
constexpr auto kLockRetry = std::chrono::milliseconds(10);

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
int LockSaves(const std::string& target, unsigned timeoutMs, std::string& failure) {
  const std::string lockFile = LockFileOf(target);
  const int fd = fifteen_open(lockFile.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    failure = lockFile + ": " + std::strerror(errno);
    return -1;
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!TryLock(fd)) {
    if (GetLastError() != ERROR_LOCK_VIOLATION && GetLastError() != ERROR_IO_PENDING) {
      failure = lockFile + ": the lock was refused";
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

// Closing the file gives its lock back.
void UnlockSaves(int lock) { ::close(lock); }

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
