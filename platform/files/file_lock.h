// The lock that the saves of one file take in turn.
#pragma once

#include <chrono>
#include <string>

// An advisory lock that the saves of one file take in turn, so that several programs in one
// folder can each read the file as it stands and replace it without losing what another
// wrote. On the desktop it is held on a lock file beside the file ("." name ".lock"), never
// on the file itself, which a save replaces (where the lock file cannot be a plain file, on
// the folder itself); in the browser it is the lock the pages share.
// Whoever takes it also removes the temporary files that killed saves of the file left:
// those that no living save marks as being written.
class FileLock {
 public:
  explicit FileLock(std::string name);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock at once if it is free. False when it was not had: Busy() tells whether
  // another program holds it, else it cannot be had here at all (the folder's file system has
  // no locks); Failure() tells why and Error() gives its errno.
  bool Acquire();
  // After an Acquire that found the lock busy: tries again. The caller pauses between tries,
  // keeping its game alive; one that comes back at once is paced here.
  bool TryAgain();
  // Lets the lock go; harmless when it is not held.
  void Release();
  // Why the last Acquire failed.
  const std::string& Failure() const { return failure_; }
  bool Busy() const { return busy_; }
  int Error() const { return error_; }

 private:
  std::string name_;
  std::string failure_;
  bool busy_ = false;
  int error_ = 0;
  std::chrono::steady_clock::time_point lastTry_;
  // The handle of platform::system::TryLockSaves; -1 while the lock is not held.
  int lock_ = -1;
};
