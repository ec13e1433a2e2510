// How the program ends from deep inside a screen. On the desktop the stops throw ProgramExit,
// which RunUntilExit catches at the entry point to return its exit code; game code never
// catches it, except the record entry, which saves a half-typed record on a quit request
// before it passes on. The browser build catches no exceptions (catching would route every
// call through the runtime's script and cost a tenth of the page's bytes): there a stop ends
// the program where it is, after the entry point's own end. Chosen at link time like a
// backend: exits_desktop.cpp and exits_web.cpp.
#pragma once

#include <string_view>

// Writes "Runtime error NNN at XXXX:XXXX." as a stop report and ends the program with exit
// code `code`; the place is the caller's, relative to the start of the program's image.
[[noreturn]] void RunError(int code);

namespace platform::system {

// What a stop throws up to the entry point.
struct ProgramExit {
  int code;
  bool quitRequested = false;  // the window was closed or the process was asked to end
};

// Writes one line of a stop report ("Runtime error ...", "BGI Error: ...") with CR LF to
// standard output, where it outlives the window. Started with FIFTEEN_STOP_BOX=1 in the
// environment (as the desktop launcher starts it), the program also shows the report in a
// message box and waits until it is dismissed.
void WriteStopReport(std::string_view line);
// Shows a report of a stop (as WriteStopReport does, or the start-up's graphics error) in a
// message box when FIFTEEN_STOP_BOX=1 asks for it, and waits until it is dismissed; else nothing.
void ShowStopBox(std::string_view report);
// Runs `program` until it returns, or a stop or a quit request ends it; then `atEnd` with the
// exit code (0 when `program` returned), which it returns.
int RunUntilExit(void (*program)(), void (*atEnd)(int exitCode));
// Ends the program with exit code `code` (the report, if any, already written).
[[noreturn]] void ExitProgram(int code);
// The player closed the window or the process got SIGINT, SIGTERM or SIGHUP: end with exit
// code 0.
[[noreturn]] void QuitProgram();

}  // namespace platform::system
