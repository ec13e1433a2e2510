// The DOS error numbers of the run-time error report ("Runtime error NNN"), and the one a
// failed file operation gives.
#pragma once

namespace platform::system {

inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kDiskWriteError = 101;
inline constexpr int kFileNotOpen = 103;
inline constexpr int kNotOpenForInput = 104;
inline constexpr int kNotOpenForOutput = 105;
inline constexpr int kOutOfMemory = 203;
inline constexpr int kInvalidPointer = 204;

// The DOS error number for the errno of a failed file operation.
int DosErrorFromErrno(int error);

}  // namespace platform::system
