// The desktop's exits: thrown up to the entry point, so that everything on the way is undone
// (a save's lock given back, a half-typed record kept on a quit).
#include "platform/port/exits.h"

namespace platform::system {

int RunUntilExit(void (*program)(), void (*atEnd)(int exitCode)) {
  int exitCode = 0;
  try {
    program();
  } catch (const ProgramExit& exit) {
    exitCode = exit.code;
  }
  atEnd(exitCode);
  return exitCode;
}

void ExitProgram(int code) { throw ProgramExit{code}; }

void QuitProgram() { throw ProgramExit{0, true}; }

}  // namespace platform::system
