// The saves' lock over the port's save lock, and the sweep of dead temporary files it makes.
#include "platform/files/file_lock.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "platform/files/regular_file.h"
#include "platform/files/replacing_save.h"
#include "platform/port/save_lock.h"
#include "platform/seams/seams.h"
#include "platform/system/path_parts.h"

using platform::seams::FileStep;
using platform::system::DirectoryOf;
using platform::system::ReplacedFile;

namespace {

// How often a lock held by another program is tried again, at most; a try again sooner than
// kInstantReturn after the last is taken for a caller that did not pause.
constexpr auto kLockRetry = std::chrono::milliseconds(10);
constexpr auto kInstantReturn = std::chrono::milliseconds(1);

// Every temporary file is marked by its save as being written from the moment it has its
// name until it is renamed: one found dead belongs to no living save. The save re-checks
// after its mark that its file still has its name (see StartReplacement), so a file removed
// here between its creation and its mark is never written in vain.
void RemoveDeadTemporaries(const std::string& target) {
  const std::string directory = DirectoryOf(target);
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string entryName = entry->d_name;
    if (!platform::system::IsTemporaryOf(entryName, target)) continue;
    const std::string path = directory + "/" + entryName;
    const int fd = platform::system::OpenRegularFile(path, O_RDONLY | O_NOFOLLOW);
    if (fd < 0) continue;
    if (platform::system::IsDeadTemporary(fd)) ::unlink(path.c_str());
    ::close(fd);
  }
  ::closedir(dir);
}

}  // namespace

FileLock::FileLock(std::string name) : name_(std::move(name)) {}

FileLock::~FileLock() { Release(); }

bool FileLock::Acquire() {
  Release();
  // A test build may make the lock unavailable here.
  int refused = 0;
  platform::seams::BeforeFileStep(FileStep::Lock, {&refused, [](void* error, int code) { *static_cast<int*>(error) = code; }});
  if (refused != 0) {
    failure_ = std::strerror(refused);
    busy_ = false;
    error_ = refused;
    return false;
  }
  return TryAgain();
}

bool FileLock::TryAgain() {
  if (lock_ >= 0) return true;
  // A caller that comes back at once (its pause on a backend without a real clock) is paced
  // here; one that paused itself is not held up further.
  if (std::chrono::steady_clock::now() - lastTry_ < kInstantReturn) std::this_thread::sleep_for(kLockRetry);
  lastTry_ = std::chrono::steady_clock::now();
  failure_.clear();
  busy_ = false;
  error_ = 0;
  const std::string target = ReplacedFile(name_).value_or(name_);
  switch (platform::system::TryLockSaves(target, lock_, failure_)) {
    case platform::system::LockTry::Held:
      RemoveDeadTemporaries(target);
      return true;
    case platform::system::LockTry::Busy:
      busy_ = true;
      break;
    case platform::system::LockTry::Unavailable:
      error_ = errno != 0 ? errno : EACCES;
      break;
  }
  lock_ = -1;
  return false;
}

void FileLock::Release() {
  if (lock_ >= 0) platform::system::UnlockSaves(lock_);
  lock_ = -1;
}
