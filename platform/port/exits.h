// How the program ends from deep inside a screen, which each port defines. On the desktop the
// stops throw ProgramExit, which RunUntilExit catches at the entry point to return its exit
// code; game code never catches it, except the record entry, which saves a half-typed record
// on a quit request before it passes on. The browser build catches no exceptions (catching
// would route every call through the runtime's script and cost a tenth of the page's bytes):
// there a stop ends the program where it is, after the entry point's own end.
#pragma once

namespace platform::system {

// What a stop throws up to the entry point.
struct ProgramExit {
  int code;
  bool quitRequested = false;  // the window was closed or the process was asked to end
};

// Runs `program` until it returns, or a stop or a quit request ends it; then `atEnd` with the
// exit code (0 when `program` returned), which it returns.
int RunUntilExit(void (*program)(), void (*atEnd)(int exitCode));
// Ends the program with exit code `code` (the report, if any, already written).
[[noreturn]] void ExitProgram(int code);
// The player closed the window or the process got SIGINT, SIGTERM or SIGHUP: end with exit
// code 0.
[[noreturn]] void QuitProgram();

}  // namespace platform::system
