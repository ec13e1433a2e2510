// The save locks in the browser: each page has a file system of its own, and the pages share
// its stored copy, which the page's script (web/page.js) holds in the browser's storage with a
// lock the pages share. A page without that script has no storage of its own to share.
#include <emscripten.h>

#include <string>

#include "platform/port/save_lock.h"

namespace {

// How long one try at the page's lock waits for it.
constexpr int kTryMs = 250;

// clang-format off
// 1 when the lock is held, 0 when it was not had in time; a page without storage of its
// own shares nothing, and its lock is always had.
EM_ASYNC_JS(int, LockStorageOfPage, (const char* path, int timeoutMs), {
  if (!Module.fifteenHost) return 1;
  return (await Module.fifteenHost.lockStorage(UTF8ToString(path), timeoutMs)) ? 1 : 0;
});

EM_JS(void, UnlockStorageOfPage, (), {
  if (Module.fifteenHost) Module.fifteenHost.unlockStorage();
});
// clang-format on

}  // namespace

namespace platform::system {

// The browser's file system has no users, and its umask is a stub (all bits set) that would
// leave a new file with no permission at all.
mode_t NewFileUmask() { return 022; }

// The page's storage is what other pages share; its lock also reads the stored copy of
// `target` anew. A try waits a little for it, as the page's lock is had only asynchronously.
LockTry TryLockSaves(const std::string& target, int& lock, std::string& failure) {
  if (LockStorageOfPage(target.c_str(), kTryMs) == 0) {
    failure = "the lock the browser's pages share is held by another page";
    return LockTry::Busy;
  }
  lock = 0;
  return LockTry::Held;
}

void UnlockSaves(int /*lock*/) { UnlockStorageOfPage(); }

bool KeepsRecordsBeside() { return false; }

// A page's file system is its own, and it runs one save at a time: a save's temporary file
// is never taken from it, and every one found is dead.
bool MarkBeingWritten(int /*fd*/) { return true; }
bool IsDeadTemporary(int /*fd*/) { return true; }

}  // namespace platform::system
