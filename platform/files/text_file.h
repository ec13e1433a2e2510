// Line-oriented text files in DOS form, and the lock that saves of one file take in turn.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A line-oriented text file in the current directory. A line ends at CR (an LF right after
// it belongs to the line end); byte 26 or the end of the file ends the data. Every failing
// operation stops the program with the run-time error report.
class TextFile {
 public:
  explicit TextFile(std::string name);
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // Opens for reading (closing first if open).
  void Reset();
  // Like Reset, but false instead of a stop when the file cannot be opened.
  bool TryReset();
  // Creates the file anew; an existing file is emptied.
  void Rewrite();
  // Like Rewrite, but the new contents go to a temporary file beside it that Close()
  // flushes to disk and renames over the file, so a failed write leaves the old file whole.
  // The temporary file is marked as being written (MarkBeingWritten, save_lock.h) until then.
  void RewriteReplacing();
  // Whether RewriteReplacing would be let make its new file: the file (if any) and its folder
  // take writes.
  bool CanBeReplaced() const;
  // While a replacing save is being written: what tells its new file from every other file of
  // the folder (its inode number); 0 otherwise.
  std::uint64_t ReplacementId() const;
  // At most maxChars characters of the current line, stopping before its end.
  std::string ReadLineChars(std::size_t maxChars);
  // Skips past the end of the current line.
  void SkipLine();
  // Whether the data has ended (at the end of the file or at byte 26).
  bool Eof();
  // Writes `text` as it stands.
  void Write(std::string_view text);
  // Writes CR LF.
  void WriteLineEnd();
  // Closes the file; a replacing save puts its new contents in place here.
  void Close();

 private:
  struct State;
  State* state_;
};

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
