// The browser's exits: the build catches no exceptions, so a stop runs the entry point's end
// where it is and ends the runtime from there. Nothing on the way is undone; the page gives
// back the save's lock and forgets a half-typed record when it hears of the end.
#include <emscripten/emscripten.h>

#include <utility>

#include "platform/port/exits.h"

namespace platform::system {
namespace {

void (*programEnd)(int exitCode) = nullptr;

// The entry point's end, once, whichever way the program ends.
int End(int exitCode) {
  if (auto* atEnd = std::exchange(programEnd, nullptr)) atEnd(exitCode);
  return exitCode;
}

}  // namespace

int RunUntilExit(void (*program)(), void (*atEnd)(int exitCode)) {
  programEnd = atEnd;
  program();
  return End(0);
}

void ExitProgram(int code) {
  End(code);
  emscripten_force_exit(code);
}

// A page has no quit request: closing it ends everything at once.
void QuitProgram() { ExitProgram(0); }

}  // namespace platform::system
