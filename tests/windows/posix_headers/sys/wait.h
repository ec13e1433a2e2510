// The waiting for child processes that Windows lacks, declared so that the test files that use
// it build; the cases that would wait skip themselves before.
#pragma once

#include <sys/types.h>

#include <cerrno>

inline pid_t waitpid(pid_t /*pid*/, int* /*status*/, int /*options*/) {
  errno = ECHILD;
  return -1;
}
#define WIFEXITED(status) false
#define WEXITSTATUS(status) 0
#define WIFSIGNALED(status) false
#define WTERMSIG(status) 0
