// The few POSIX calls the unit tests make beside the program's own, as Windows gives them; the
// Windows build includes this header first in every test file.
#pragma once

#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/ports/windows/missing_errors.h"

inline int setenv(const char* name, const char* value, int overwrite) {
  if (overwrite == 0 && std::getenv(name) != nullptr) return 0;
  return _putenv_s(name, value);
}
inline int unsetenv(const char* name) { return _putenv_s(name, ""); }
// A folder's permissions are not Windows'; it is made as it makes folders.
inline int mkdir(const char* path, int /*mode*/) { return _mkdir(path); }

// There are no FIFOs: the tests that make one skip before they would.
inline int mkfifo(const char* /*path*/, int /*mode*/) {
  errno = ENOSYS;
  return -1;
}
inline int mkfifo(const wchar_t* /*path*/, int /*mode*/) {
  errno = ENOSYS;
  return -1;
}

// There are no child processes made by fork, nor signals to end them: the tests that use them
// skip before they would.
#include <csignal>
#include <sys/types.h>
#ifndef SIGKILL
#define SIGKILL 9
#endif
inline pid_t fork() {
  errno = ENOSYS;
  return -1;
}
inline int kill(pid_t /*pid*/, int /*signal*/) {
  errno = ENOSYS;
  return -1;
}
inline int pipe(int fds[2]) { return _pipe(fds, 4096, _O_BINARY); }
inline int pause() {
  errno = ENOSYS;
  return -1;
}
// Nobody is root, nor can become another user, and a folder cannot be opened: what the skipped
// cases' children would ask.
using uid_t = int;
using gid_t = int;
inline uid_t geteuid() { return -1; }
inline int setuid(uid_t /*user*/) {
  errno = EPERM;
  return -1;
}
inline int setgid(gid_t /*group*/) {
  errno = EPERM;
  return -1;
}
#ifndef O_DIRECTORY
#define O_DIRECTORY 0
#endif
