// The waiting on several files that Windows lacks for pipes, declared so that the test files
// that use it build; the cases that would wait skip themselves before.
#pragma once

#include <cerrno>

struct pollfd {
  int fd;
  short events;
  short revents;
};
#define POLLIN 1
#define POLLHUP 16

inline int poll(pollfd* /*fds*/, unsigned long /*count*/, int /*timeout*/) {
  errno = ENOSYS;
  return -1;
}
