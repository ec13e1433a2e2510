// Standard error caught in a temporary file.
#include "tests/support/stderr_capture.h"

#include <unistd.h>

namespace test_support {

// Points the standard error descriptor at a temporary file, and back again at the first Text() or
// at destruction. A saved_ of -1 means the capture is over, so later Text() calls return the text
// already kept.
StderrCapture::StderrCapture() : file_(std::tmpfile()) {
  std::fflush(stderr);
  saved_ = ::dup(STDERR_FILENO);
  if (file_ != nullptr && saved_ >= 0) ::dup2(::fileno(file_), STDERR_FILENO);
}

StderrCapture::~StderrCapture() { Text(); }

std::string StderrCapture::Text() {
  if (saved_ < 0) return text_;
  // Buffered text must reach the file before the descriptor changes.
  std::fflush(stderr);
  ::dup2(saved_, STDERR_FILENO);
  ::close(saved_);
  saved_ = -1;
  if (file_ != nullptr) {
    std::rewind(file_);
    char buffer[4096];
    for (std::size_t n = std::fread(buffer, 1, sizeof buffer, file_); n > 0; n = std::fread(buffer, 1, sizeof buffer, file_)) {
      text_.append(buffer, n);
    }
    std::fclose(file_);
    file_ = nullptr;
  }
  return text_;
}

}  // namespace test_support
