// What the program writes to standard error while a piece of it runs.
#pragma once

#include <cstdio>
#include <string>

namespace test_support {

// Sends standard error to a temporary file from construction until Text() or destruction.
class StderrCapture {
 public:
  StderrCapture();
  ~StderrCapture();
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // Puts standard error back and returns what was written to it meanwhile.
  std::string Text();

 private:
  std::FILE* file_ = nullptr;
  int saved_ = -1;
  std::string text_;
};

}  // namespace test_support
