// The stops (run-time error report, exit, quit request) and the reset of the whole platform
// between runs.
#include "platform/system/stops.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/backends/backend.h"
#include "platform/console/console.h"
#include "platform/console/words.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_reset.h"
#include "platform/system/services_internal.h"

// The linker's symbol for the start of the executable's image: the failing place is told
// relative to it, so it is the same for every run of one build.
extern "C" const char __executable_start;

namespace {

// Set by the launcher of the desktop menu, where standard output is seen by no one.
constexpr const char* kStopBoxVariable = "FIFTEEN_STOP_BOX";

bool StopBoxWanted() {
  const char* value = std::getenv(kStopBoxVariable);
  return value != nullptr && std::strcmp(value, "1") == 0;
}

std::string FormatRunError(int code, std::uintptr_t place) {
  const unsigned segment = static_cast<unsigned>((place >> 16) & 0xFFFFu);
  const unsigned offset = static_cast<unsigned>(place & 0xFFFFu);
  char line[64];
  std::snprintf(line, sizeof line, "Runtime error %03d at %04X:%04X.", code % 1000, segment, offset);
  return line;
}

}  // namespace

namespace platform {

void WriteStopReport(std::string_view line) {
  std::FILE* out = internal::TerminalOut();
  std::fwrite(line.data(), 1, line.size(), out);
  std::fputs("\r\n", out);
  std::fflush(out);
  words::Say(line);
  ShowStopBox(line);
}

void ShowStopBox(std::string_view report) {
  if (StopBoxWanted()) backend::ShowStopReport(report);
}

void ExitProgram(int code) { throw ProgramExit{code}; }

void QuitProgram() { throw ProgramExit{0, true}; }

void ResetPlatform() {
  CloseGraph();
  ResetGraphics();
  internal::ReleaseAllMemory();
  internal::ResetKeyboard();
  internal::ResetConsole();
  internal::ResetDisplay();
  internal::ResetTiming();
  internal::ResetWords();
}

void ShutdownPlatform() {
  backend::CloseWindow();
  internal::ReleaseAllMemory();
  internal::ResetDisplay();
}

}  // namespace platform

[[gnu::noinline]] void RunError(int code) {
  const auto caller = reinterpret_cast<std::uintptr_t>(__builtin_extract_return_addr(__builtin_return_address(0)));
  const auto base = reinterpret_cast<std::uintptr_t>(&__executable_start);
  platform::WriteStopReport(FormatRunError(code, caller - base));
  platform::ExitProgram(code);
}
