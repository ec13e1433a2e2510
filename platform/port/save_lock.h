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

// What one try at the lock gave.
enum class LockTry { Held, Busy, Unavailable };

// One try at the lock that saves of `target` share: Held with `lock` set to a handle for
// UnlockSaves; Busy while another program holds it (`failure` names what it holds);
// Unavailable, with `failure` and errno telling why, where it cannot be had at all.
LockTry TryLockSaves(const std::string& target, int& lock, std::string& failure);
// Gives back a lock TryLockSaves took.
void UnlockSaves(int lock);

// Whether a save keeps its record in a file beside the target while it waits for the lock
// (files/kept_files.h): where programs share the folder and one may end at any moment. A
// browser page's folder is its own, and every sync stores all of it, lock or not: a page keeps
// the record being saved its own way (port/host.h).
bool KeepsRecordsBeside();

// A save's new temporary file (or the file that keeps its record until it is saved), open as
// `fd`, is marked as being written; false when another save took it for a dead one and
// removed it meanwhile, and another is to be made.
bool MarkBeingWritten(int fd);
// Whether the temporary (or keeping) file open as `fd` belongs to no save that is running.
bool IsDeadTemporary(int fd);

}  // namespace platform::system
