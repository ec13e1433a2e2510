// POSIX's setenv, which the desktop's window code calls, as Windows gives it; the Windows build
// includes this header first in that code.
#pragma once

#include <cstdlib>

inline int setenv(const char* name, const char* value, int overwrite) {
  if (overwrite == 0 && std::getenv(name) != nullptr) return 0;
  return _putenv_s(name, value);
}
