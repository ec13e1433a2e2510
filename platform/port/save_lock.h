// What a save needs from the host's file system beyond the POSIX calls every host has: how
// saves of one file keep out of each other's way, and the umask of new files. Each port defines
// it: save_lock_desktop.cpp on the desktop, where the programs share one folder and lock files
// in it; save_lock_web.cpp in the browser, where each page has a file system of its own and the
// pages share its stored copy.
#pragma once

#include <sys/types.h>

#include <string>

namespace platform::system {

// The permission bits a new file does not get.
mode_t NewFileUmask();

// Takes the lock that saves of `target` share, waiting up to timeoutMs: a handle of 0 or more
// for UnlockSaves, or -1 with `failure` telling why it was not had.
int LockSaves(const std::string& target, unsigned timeoutMs, std::string& failure);
// Gives back a lock LockSaves took.
void UnlockSaves(int lock);

// A save's new temporary file, open as `fd`, is marked as being written; false when another
// save took it for a dead one and removed it meanwhile, and another is to be made.
bool MarkBeingWritten(int fd);
// Whether the temporary file open as `fd` belongs to no save that is running.
bool IsDeadTemporary(int fd);

}  // namespace platform::system
