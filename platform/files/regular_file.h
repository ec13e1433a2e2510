// Opening a file that must be a regular one: the driver and font files, the text files, the
// save locks. A FIFO or a device is refused without blocking the open. And the checks and the
// steps on the folder that the saves share.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::system {

// Opens `path` with `flags` (O_NONBLOCK, O_CLOEXEC and O_NOCTTY are added) and `mode` for a
// new file, and keeps it only if it is a regular file: its descriptor, or -1 when the open
// failed (errno tells why) or when it is no regular file (errno is 0 then).
int OpenRegularFile(const std::string& path, int flags, mode_t mode = 0);

// Whether a save may write over the file `info` describes: a regular file not marked read-only.
// The mark is kept to even where the permissions would let the write through.
bool TakesWrites(const struct stat& info);

// The file a save of `name` replaces: the file a link names, not the link; nullopt when the
// link leads nowhere.
std::optional<std::string> ReplacedFile(const std::string& name);

// Hands `bytes` to the file open as `fd` until all are written or a write fails: the bytes
// written. After a failed write errno tells why, and is 0 when a write stored nothing.
std::size_t WriteAll(int fd, std::string_view bytes);
// At most `limit` bytes of the file open as `fd`: all of it, or nullopt when a read failed or
// the file holds more.
std::optional<std::vector<std::uint8_t>> ReadAtMost(int fd, std::size_t limit);
// Brings the names in `directory` (a rename, a new file) to the disk: false, with errno set,
// when that failed.
bool SyncFolder(const std::string& directory);

}  // namespace platform::system
