// The few POSIX calls the unit tests make beside the program's own, as Windows gives them; the
// Windows build includes this header first in every test file.
#pragma once

#include <direct.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

inline int setenv(const char* name, const char* value, int overwrite) {
  if (overwrite == 0 && std::getenv(name) != nullptr) return 0;
  return _putenv_s(name, value);
}
inline int unsetenv(const char* name) { return _putenv_s(name, ""); }
// A folder's permissions are not Windows'; it is made as it makes folders.
inline int mkdir(const char* path, int /*mode*/) { return _mkdir(path); }
