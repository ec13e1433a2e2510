// The DOS error numbers of the run-time error report ("Runtime error NNN"), and the one a
// failed file operation gives.
#pragma once

namespace platform::system {

inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
// No room for a new file: the disk, or its table of files (inodes), is full. DOS had no such
// number; it is the system's own (ENOSPC), which a failed file operation gives as it is.
inline constexpr int kNoSpaceForFile = 28;
inline constexpr int kDiskWriteError = 101;
inline constexpr int kFileNotOpen = 103;
inline constexpr int kNotOpenForInput = 104;
inline constexpr int kNotOpenForOutput = 105;
inline constexpr int kOutOfMemory = 203;
inline constexpr int kInvalidPointer = 204;

// Every number above. A failure of the system that none of them names gives the system's own
// error number; the manual page lists these and says so.
inline constexpr int kNamedRunErrors[] = {kFileNotFound,     kPathNotFound,    kTooManyOpenFiles,
                                          kAccessDenied,     kNoSpaceForFile,  kDiskWriteError,
                                          kFileNotOpen,      kNotOpenForInput, kNotOpenForOutput,
                                          kOutOfMemory,      kInvalidPointer};

// The DOS error number for the errno of a failed file operation.
int DosErrorFromErrno(int error);

}  // namespace platform::system
