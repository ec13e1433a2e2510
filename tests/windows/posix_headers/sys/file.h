// The advisory lock call that Windows lacks (its own is LockFileEx), declared so that the test
// files that take it build; the cases that would take it skip themselves before.
#pragma once

#include <cerrno>

#define LOCK_SH 1
#define LOCK_EX 2
#define LOCK_NB 4
#define LOCK_UN 8

inline int flock(int /*fd*/, int /*operation*/) {
  errno = ENOSYS;
  return -1;
}
