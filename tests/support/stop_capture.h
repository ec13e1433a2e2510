// Running a piece of the program that may stop, and seeing how it stopped.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace test_support {

struct Stop {
  int code = 0;
  bool quitRequested = false;
  // What went to the terminal meanwhile: the stop report line, if any.
  std::string terminalOutput;
};

// Runs `body` with the terminal redirected; the stop it ended with, or nullopt when it
// returned normally.
std::optional<Stop> CatchStop(const std::function<void()>& body);

}  // namespace test_support
