// The DOS error numbers of failed file operations.
#include "platform/system/dos_errors.h"

#include <cerrno>

namespace platform::system {

// Maps the errno values it lists to DOS numbers; others from 1 to 255 pass through unchanged, and
// zero, negative or larger ones become kAccessDenied.
int DosErrorFromErrno(int error) {
  switch (error) {
    case ENOENT: return kFileNotFound;
    case ENOTDIR: return kPathNotFound;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return kAccessDenied;
    case ENOSPC: return kNoSpaceForFile;
    default: return error > 0 && error < 256 ? error : kAccessDenied;
  }
}

}  // namespace platform::system
