// The POSIX file calls the platform's system files make, as Windows gives them: names are UTF-8
// and reach the system as UTF-16, files are binary, a file stays open to renames and deletes
// (the save renames its temporary file while it is open, and replaces a file others may be
// reading), and a rename replaces its target, written through to the disk. The build includes
// this header first in those files only (platform/ports/windows/CMakeLists.txt), after the
// headers that declare the calls, and names each call by its stand-in.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/ports/windows/missing_errors.h"

// What Windows has not: these flags ask nothing of it (there are no links to follow, no
// terminals to become, no blocking opens), and O_CLOEXEC is its no-inherit.
#define O_NOFOLLOW 0
#define O_NONBLOCK 0
#define O_NOCTTY 0
#define O_CLOEXEC _O_NOINHERIT
// A folder cannot be opened to be synced; the rename is written through instead.
#define O_DIRECTORY 0x40000000
#define S_ISLNK(mode) 0
#ifndef S_IWGRP
#define S_IWGRP 0
#define S_IWOTH 0
#endif

extern "C++" {

// A file's kind, size and links, from the system's own call on the UTF-16 name. The struct and
// the call share their name, as POSIX's stat does.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
struct fifteen_stat {
  mode_t st_mode;
  long long st_size;
  unsigned st_nlink;
  unsigned long long st_ino;  // the file's index in its volume, from fifteen_fstat; else 0
};
int fifteen_stat(const char* path, struct fifteen_stat* info);
int fifteen_fstat(int fd, struct fifteen_stat* info);
#pragma GCC diagnostic pop

int fifteen_open(const char* path, int flags, int mode = 0);
// Reads and writes of any size, as POSIX has them (the C library's take an unsigned int).
ssize_t fifteen_read(int fd, void* buffer, std::size_t size);
ssize_t fifteen_write(int fd, const void* bytes, std::size_t size);
int fifteen_rename(const char* from, const char* to);
int fifteen_unlink(const char* path);
int fifteen_access(const char* path, int how);
int fifteen_mkstemp(char* pattern);
int fifteen_fsync(int fd);
int fifteen_fchmod(int fd, int permissions);
char* fifteen_realpath(const char* path, char* resolved);
char* fifteen_getcwd(char* buffer, std::size_t size);
// The one link the platform reads: "/proc/self/exe", the running program.
long fifteen_readlink(const char* path, char* buffer, std::size_t size);

struct fifteen_dirent {
  char d_name[1024];
};
struct fifteen_dir;
fifteen_dir* fifteen_opendir(const char* path);
fifteen_dirent* fifteen_readdir(fifteen_dir* dir);
int fifteen_closedir(fifteen_dir* dir);

}  // extern "C++"

#define stat fifteen_stat
#define fstat fifteen_fstat
#define lstat fifteen_stat
#define open fifteen_open
#define read fifteen_read
#define write fifteen_write
#define rename fifteen_rename
#define unlink fifteen_unlink
#define access fifteen_access
#define mkstemp fifteen_mkstemp
#define fsync fifteen_fsync
#define fchmod fifteen_fchmod
#define realpath fifteen_realpath
#define getcwd fifteen_getcwd
#define readlink fifteen_readlink
#define DIR fifteen_dir
#define dirent fifteen_dirent
#define opendir fifteen_opendir
#define readdir fifteen_readdir
#define closedir fifteen_closedir
