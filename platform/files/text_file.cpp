// Line-oriented text files with DOS line rules, and the saving of a file by atomic replace.
#include "platform/files/text_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <chrono>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/seams/seams.h"
#include "platform/system/dos_errors.h"
#include "platform/system/path_parts.h"
#include "platform/files/regular_file.h"
#include "platform/port/save_lock.h"
#include "platform/system/stop_causes.h"
#include "platform/system/stops.h"

using platform::seams::FileStep;
using platform::system::FileInUse;
using platform::system::ReplacedFile;
using platform::system::BaseNameOf;
using platform::system::DirectoryOf;
using platform::system::DosErrorFromErrno;
using platform::system::kAccessDenied;
using platform::system::kDiskWriteError;
using platform::system::kFileNotOpen;
using platform::system::kNotOpenForInput;
using platform::system::kNotOpenForOutput;

namespace {

constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kEndOfData = 26;
// Writes are gathered up to this size before they go to the file.
constexpr std::size_t kWriteBufferSize = 4096;
// Reads come in large pieces: a line can be gigabytes long, and skipping it must not take
// a system call every few kilobytes.
constexpr std::size_t kReadBufferSize = 65536;
// How often a lock held by another program is tried again, at most; a try again sooner than
// kInstantReturn after the last is taken for a caller that did not pause.
constexpr auto kLockRetry = std::chrono::milliseconds(10);
constexpr auto kInstantReturn = std::chrono::milliseconds(1);

enum class OpenMode { Closed, Reading, Writing, Replacing };

// The DOS error of a write that failed with `error`: a full disk is a write that stored fewer
// bytes than given (0 here: a write that stored none).
int WriteError(int error) {
  return error == 0 || error == ENOSPC || error == EDQUOT ? kDiskWriteError : DosErrorFromErrno(error);
}

// Hands `bytes` to the file until all are written or a write fails: the bytes written. After a
// failed write errno tells why, and is 0 when a write stored nothing.
std::size_t WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = 0;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  return done;
}

bool HasWriteBits(mode_t mode) { return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0; }

// The temporary files of a save of `target` are "." name "." and six letters or digits
// (mkstemp's pattern) beside it.
constexpr std::size_t kTemporarySuffix = 6;

std::string TemporaryPattern(const std::string& target) {
  return DirectoryOf(target) + "/." + BaseNameOf(target) + "." + std::string(kTemporarySuffix, 'X');
}

bool IsTemporaryOf(const std::string& entry, const std::string& target) {
  std::string prefix = ".";
  prefix += BaseNameOf(target);
  prefix += '.';
  if (entry.size() != prefix.size() + kTemporarySuffix || entry.compare(0, prefix.size(), prefix) != 0) return false;
  for (std::size_t i = prefix.size(); i < entry.size(); ++i) {
    if (std::isalnum(static_cast<unsigned char>(entry[i])) == 0) return false;
  }
  return true;
}

// Every temporary file is marked by its save as being written from the moment it has its
// name until it is renamed: one found dead belongs to no living save. The save re-checks
// after its mark that its file still has its name (see RewriteReplacing), so a file removed
// here between its creation and its mark is never written in vain.
void RemoveDeadTemporaries(const std::string& target) {
  const std::string directory = DirectoryOf(target);
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string entryName = entry->d_name;
    if (!IsTemporaryOf(entryName, target)) continue;
    const std::string path = directory + "/" + entryName;
    const int fd = platform::system::OpenRegularFile(path, O_RDONLY | O_NOFOLLOW);
    if (fd < 0) continue;
    if (platform::system::IsDeadTemporary(fd)) ::unlink(path.c_str());
    ::close(fd);
  }
  ::closedir(dir);
}

}  // namespace

struct TextFile::State {
  std::string name;
  OpenMode mode = OpenMode::Closed;
  int fd = -1;
  // Reading: bytes of the buffer not yet taken lie at [position, filled).
  std::array<std::uint8_t, kReadBufferSize> input{};
  std::size_t position = 0;
  std::size_t filled = 0;
  bool atEnd = false;
  // Writing: bytes not yet handed to the system.
  std::string output;
  // Replacing: the file being written, renamed over `target` at Close.
  std::string temporary;
  std::string target;

  // Closes without reporting: used when a stop is already on its way, and by the destructor.
  void Abandon() {
    if (fd >= 0) ::close(fd);
    fd = -1;
    if (mode == OpenMode::Replacing && !temporary.empty()) ::unlink(temporary.c_str());
    temporary.clear();
    output.clear();
    mode = OpenMode::Closed;
  }

  [[noreturn]] void Fail(int code) {
    Abandon();
    RunError(code);
  }

  // A test build may fail the step here, as the system call would.
  void FailIfFaulted(FileStep step, bool writing) {
    platform::seams::BeforeFileStep(step, {this, writing ? &FailWriting : &FailOpening});
  }
  static void FailWriting(void* state, int error) { static_cast<State*>(state)->Fail(WriteError(error)); }
  static void FailOpening(void* state, int error) {
    static_cast<State*>(state)->Fail(DosErrorFromErrno(error));
  }

  // The next byte of the data without taking it; -1 at the end of the data.
  int Peek() {
    if (atEnd) return -1;
    if (position == filled) {
      ssize_t n = 0;
      do {
        n = ::read(fd, input.data(), input.size());
      } while (n < 0 && errno == EINTR);
      if (n < 0) Fail(DosErrorFromErrno(errno));
      position = 0;
      filled = static_cast<std::size_t>(n);
      if (filled == 0) {
        atEnd = true;
        return -1;
      }
    }
    const std::uint8_t byte = input[position];
    if (byte == kEndOfData) {
      atEnd = true;
      return -1;
    }
    return byte;
  }

  void Take() { ++position; }

  // Takes every byte up to and including the next CR, a buffer at a time; false when the
  // data ends first.
  bool SkipPastCarriageReturn() {
    while (Peek() >= 0) {
      const std::uint8_t* begin = input.data() + position;
      const std::size_t length = filled - position;
      const void* cr = std::memchr(begin, kCarriageReturn, length);
      const std::size_t upTo = cr == nullptr ? length : static_cast<std::size_t>(static_cast<const std::uint8_t*>(cr) - begin);
      if (const void* eod = std::memchr(begin, kEndOfData, upTo); eod != nullptr) {
        position += static_cast<std::size_t>(static_cast<const std::uint8_t*>(eod) - begin);
        atEnd = true;
        return false;
      }
      position += upTo;
      if (cr != nullptr) {
        ++position;
        return true;
      }
    }
    return false;
  }

  void Flush() {
    if (WriteAll(fd, output) < output.size()) Fail(WriteError(errno));
    output.clear();
  }

  void RequireReading() {
    if (mode == OpenMode::Closed) RunError(kFileNotOpen);
    if (mode != OpenMode::Reading) RunError(kNotOpenForInput);
  }

  void RequireWriting() {
    if (mode == OpenMode::Closed) RunError(kFileNotOpen);
    if (mode == OpenMode::Reading) RunError(kNotOpenForOutput);
  }

  void StartOutput(int descriptor, OpenMode newMode) {
    fd = descriptor;
    mode = newMode;
    output.clear();
  }
};

TextFile::TextFile(std::string name) : state_(new State) { state_->name = std::move(name); }

TextFile::~TextFile() {
  if (state_->mode == OpenMode::Writing) {
    // A file the program left open keeps what it wrote, as far as the disk takes it.
    WriteAll(state_->fd, state_->output);
  }
  state_->Abandon();
  delete state_;
}

void TextFile::Reset() {
  const FileInUse inUse(state_->name, false);
  if (!TryReset()) RunError(errno == 0 ? kAccessDenied : DosErrorFromErrno(errno));
}

bool TextFile::TryReset() {
  if (state_->mode != OpenMode::Closed) Close();
  const int fd = platform::system::OpenRegularFile(state_->name, O_RDONLY);
  if (fd < 0) return false;
  state_->fd = fd;
  state_->mode = OpenMode::Reading;
  state_->position = 0;
  state_->filled = 0;
  state_->atEnd = false;
  return true;
}

void TextFile::Rewrite() {
  const FileInUse inUse(state_->name, true);
  if (state_->mode != OpenMode::Closed) Close();
  state_->FailIfFaulted(FileStep::Create, false);
  struct stat info {};
  if (::stat(state_->name.c_str(), &info) == 0) {
    // A file marked read-only is refused even where the permissions would let us write.
    if (!S_ISREG(info.st_mode) || !HasWriteBits(info.st_mode)) RunError(kAccessDenied);
  }
  const int fd = platform::system::OpenRegularFile(state_->name, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) RunError(errno == 0 ? kAccessDenied : DosErrorFromErrno(errno));
  state_->StartOutput(fd, OpenMode::Writing);
}

void TextFile::RewriteReplacing() {
  const FileInUse inUse(state_->name, true);
  if (state_->mode != OpenMode::Closed) Close();
  state_->FailIfFaulted(FileStep::Create, false);
  const std::optional<std::string> replaced = ReplacedFile(state_->name);
  if (!replaced) RunError(DosErrorFromErrno(errno));
  const std::string& target = *replaced;
  struct stat info {};
  mode_t permissions = 0666 & ~platform::system::NewFileUmask();
  if (::stat(target.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode) || !HasWriteBits(info.st_mode) || ::access(target.c_str(), W_OK) != 0) {
      RunError(kAccessDenied);
    }
    permissions = info.st_mode & 07777;
  } else if (errno != ENOENT) {
    RunError(DosErrorFromErrno(errno));
  }
  const std::string pattern = TemporaryPattern(target);
  int fd = -1;
  std::vector<char> path;
  for (;;) {
    path.assign(pattern.begin(), pattern.end());
    path.push_back('\0');
    fd = ::mkstemp(path.data());
    if (fd < 0) RunError(DosErrorFromErrno(errno));
    // Removed by another save between mkstemp and the mark: another is made.
    if (platform::system::MarkBeingWritten(fd)) break;
    ::close(fd);
  }
  state_->temporary = path.data();
  state_->target = target;
  state_->StartOutput(fd, OpenMode::Replacing);
  if (::fchmod(fd, permissions) != 0) state_->Fail(DosErrorFromErrno(errno));
}

bool TextFile::CanBeReplaced() const {
  const std::optional<std::string> replaced = ReplacedFile(state_->name);
  if (!replaced) return false;
  struct stat info {};
  if (::stat(replaced->c_str(), &info) == 0 &&
      (!S_ISREG(info.st_mode) || !HasWriteBits(info.st_mode) || ::access(replaced->c_str(), W_OK) != 0)) {
    return false;
  }
  return ::access(DirectoryOf(*replaced).c_str(), W_OK) == 0;
}

std::uint64_t TextFile::ReplacementId() const {
  struct stat info {};
  if (state_->mode != OpenMode::Replacing || ::fstat(state_->fd, &info) != 0) return 0;
  return static_cast<std::uint64_t>(info.st_ino);
}

std::string TextFile::ReadLineChars(std::size_t maxChars) {
  const FileInUse inUse(state_->name, false);
  state_->RequireReading();
  std::string text;
  while (text.size() < maxChars) {
    const int byte = state_->Peek();
    if (byte < 0 || byte == kCarriageReturn) break;
    text.push_back(static_cast<char>(byte));
    state_->Take();
  }
  return text;
}

void TextFile::SkipLine() {
  const FileInUse inUse(state_->name, false);
  state_->RequireReading();
  if (state_->SkipPastCarriageReturn() && state_->Peek() == kLineFeed) state_->Take();
}

bool TextFile::Eof() {
  const FileInUse inUse(state_->name, false);
  state_->RequireReading();
  return state_->Peek() < 0;
}

void TextFile::Write(std::string_view text) {
  const FileInUse inUse(state_->name, true);
  state_->RequireWriting();
  state_->FailIfFaulted(FileStep::Write, true);
  state_->output.append(text);
  if (state_->output.size() >= kWriteBufferSize) state_->Flush();
}

void TextFile::WriteLineEnd() { Write("\r\n"); }

void TextFile::Close() {
  State& s = *state_;
  const FileInUse inUse(s.name, s.mode != OpenMode::Reading);
  switch (s.mode) {
    case OpenMode::Closed:
      RunError(kFileNotOpen);
    case OpenMode::Reading:
      ::close(s.fd);
      s.fd = -1;
      s.mode = OpenMode::Closed;
      return;
    case OpenMode::Writing: {
      s.FailIfFaulted(FileStep::Flush, true);
      s.Flush();
      s.FailIfFaulted(FileStep::Close, true);
      const int fd = s.fd;
      s.fd = -1;
      s.mode = OpenMode::Closed;
      if (::close(fd) != 0) RunError(WriteError(errno));
      return;
    }
    case OpenMode::Replacing: {
      s.FailIfFaulted(FileStep::Flush, true);
      s.Flush();
      if (::fsync(s.fd) != 0) s.Fail(WriteError(errno));
      s.FailIfFaulted(FileStep::Close, true);
      s.FailIfFaulted(FileStep::Rename, false);
      // The file stays open, and so marked as being written, until it has the name of the file
      // it replaces; what it holds is on the disk already, so its close has nothing to report.
      if (::rename(s.temporary.c_str(), s.target.c_str()) != 0) s.Fail(DosErrorFromErrno(errno));
      s.temporary.clear();
      ::close(s.fd);
      s.fd = -1;
      s.mode = OpenMode::Closed;
      // The rename itself reaches the disk with its folder; until then a crash may bring the
      // old file back, so a folder that cannot be synced fails the save.
      s.FailIfFaulted(FileStep::FolderSync, true);
      if (!platform::system::SyncFolder(DirectoryOf(s.target))) RunError(WriteError(errno));
      return;
    }
  }
}

// ---- FileLock -------------------------------------------------------------------------

FileLock::FileLock(std::string name) : name_(std::move(name)) {}

FileLock::~FileLock() { Release(); }

bool FileLock::Acquire() {
  Release();
  // A test build may make the lock unavailable here.
  int refused = 0;
  platform::seams::BeforeFileStep(FileStep::Lock, {&refused, [](void* error, int code) { *static_cast<int*>(error) = code; }});
  if (refused != 0) {
    failure_ = std::strerror(refused);
    busy_ = false;
    error_ = refused;
    return false;
  }
  return TryAgain();
}

bool FileLock::TryAgain() {
  if (lock_ >= 0) return true;
  // A caller that comes back at once (its pause on a backend without a real clock) is paced
  // here; one that paused itself is not held up further.
  if (std::chrono::steady_clock::now() - lastTry_ < kInstantReturn) std::this_thread::sleep_for(kLockRetry);
  lastTry_ = std::chrono::steady_clock::now();
  failure_.clear();
  busy_ = false;
  error_ = 0;
  const std::string target = ReplacedFile(name_).value_or(name_);
  switch (platform::system::TryLockSaves(target, lock_, failure_)) {
    case platform::system::LockTry::Held:
      RemoveDeadTemporaries(target);
      return true;
    case platform::system::LockTry::Busy:
      busy_ = true;
      break;
    case platform::system::LockTry::Unavailable:
      error_ = errno != 0 ? errno : EACCES;
      break;
  }
  lock_ = -1;
  return false;
}

void FileLock::Release() {
  if (lock_ >= 0) platform::system::UnlockSaves(lock_);
  lock_ = -1;
}
