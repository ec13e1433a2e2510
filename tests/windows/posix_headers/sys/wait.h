// The waiting for child processes that Windows lacks, declared so that the test files that use
// it build; the cases that would wait skip themselves before.
#pragma once

#include <sys/types.h>

#include <cerrno>

inline pid_t waitpid(pid_t /*pid*/, int* /*status*/, int /*options*/) {
  errno = ECHILD;
  return -1;
}
// No status ever comes; each reads it all the same, as the real ones do.
#define WIFEXITED(status) (static_cast<void>(status), false)
#define WEXITSTATUS(status) (static_cast<void>(status), 0)
#define WIFSIGNALED(status) (static_cast<void>(status), false)
#define WTERMSIG(status) (static_cast<void>(status), 0)
