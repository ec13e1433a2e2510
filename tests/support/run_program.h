// Running the whole program in-process on the headless backend.
#pragma once

#include <string>
#include <string_view>

namespace test_support {

struct ProgramRun {
  int exitCode = 0;
  // What the program wrote to the terminal: the start-up failure report and the stops.
  std::string terminalOutput;
};

// Runs RunFifteen() with the terminal streams redirected; `terminalInput` is what the
// terminal console reads before a window exists. The headless script is used as set.
ProgramRun RunProgram(std::string_view terminalInput = {});

}  // namespace test_support
