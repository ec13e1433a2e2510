// Line-oriented text files with DOS line rules, read and written through a buffer.
#include "platform/files/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "platform/files/regular_file.h"
#include "platform/files/replacing_save.h"
#include "platform/seams/seams.h"
#include "platform/system/dos_errors.h"
#include "platform/system/stop_causes.h"
#include "platform/system/stops.h"

using platform::seams::FileStep;
using platform::system::FileInUse;
using platform::system::DosErrorFromErrno;
using platform::system::kAccessDenied;
using platform::system::kDiskWriteError;
using platform::system::kFileNotOpen;
using platform::system::kNotOpenForInput;
using platform::system::kNotOpenForOutput;
using platform::system::WriteAll;

namespace {

constexpr std::uint8_t kCarriageReturn = 13;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kEndOfData = 26;
// Writes are gathered up to this size before they go to the file.
constexpr std::size_t kWriteBufferSize = 4096;
// Reads come in large pieces: a line can be gigabytes long, and skipping it must not take
// a system call every few kilobytes.
constexpr std::size_t kReadBufferSize = 65536;

enum class OpenMode { Closed, Reading, Writing, Replacing };

// The DOS error of a write that failed with `error`: a full disk is a write that stored fewer
// bytes than given (0 here: a write that stored none).
int WriteError(int error) {
  return error == 0 || error == ENOSPC || error == EDQUOT ? kDiskWriteError : DosErrorFromErrno(error);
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
    if (!platform::system::TakesWrites(info)) RunError(kAccessDenied);
  }
  const int fd = platform::system::OpenRegularFile(state_->name, O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) RunError(errno == 0 ? kAccessDenied : DosErrorFromErrno(errno));
  state_->StartOutput(fd, OpenMode::Writing);
}

void TextFile::RewriteReplacing() {
  const FileInUse inUse(state_->name, true);
  if (state_->mode != OpenMode::Closed) Close();
  state_->FailIfFaulted(FileStep::Create, false);
  platform::system::NewFile made = platform::system::StartReplacement(state_->name);
  state_->temporary = std::move(made.temporary);
  state_->target = std::move(made.target);
  state_->StartOutput(made.fd, OpenMode::Replacing);
}

bool TextFile::CanBeReplaced() const { return platform::system::CanBeReplaced(state_->name); }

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
      platform::system::PutInPlace(s.fd, s.temporary, s.target, {{&s, &State::FailWriting}, {&s, &State::FailOpening}});
      s.mode = OpenMode::Closed;
      return;
    }
  }
}
