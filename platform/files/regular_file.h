// Opening a file that must be a regular one: the driver and font files, the text files, the
// save locks. A FIFO or a device is refused without blocking the open. And the checks and the
// steps on the folder that the saves share.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>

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

// Brings the names in `directory` (a rename, a new file) to the disk: false, with errno set,
// when that failed.
bool SyncFolder(const std::string& directory);

}  // namespace platform::system
