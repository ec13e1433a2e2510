// Catching the program's stops in tests.
#include "tests/support/stop_capture.h"

#include <cstdio>

#include "platform/port/exits.h"
#include "platform/system/stops.h"
#include "platform/seams/test_seams.h"

namespace test_support {

std::optional<Stop> CatchStop(const std::function<void()>& body) {
  std::FILE* out = std::tmpfile();
  platform::seams::test::SetTerminal(out, nullptr);
  std::optional<Stop> stop;
  try {
    body();
  } catch (const platform::system::ProgramExit& exit) {
    // The output stays empty here because the temporary file is read only after the terminal is
    // put back.
    stop = Stop{exit.code, exit.quitRequested, {}};
  }
  platform::seams::test::SetTerminal(nullptr, nullptr);
  if (out != nullptr) {
    std::string text;
    // A stream must be repositioned between writing and reading; this also takes the reading back
    // to the first byte.
    std::rewind(out);
    char buffer[1024];
    for (std::size_t n = std::fread(buffer, 1, sizeof buffer, out); n > 0; n = std::fread(buffer, 1, sizeof buffer, out)) {
      text.append(buffer, n);
    }
    std::fclose(out);
    // After a normal return there is no Stop to hold the text, so it is dropped.
    if (stop) stop->terminalOutput = text;
  }
  return stop;
}

}  // namespace test_support
