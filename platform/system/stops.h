// How the program stops from deep inside a screen: the run-time error and the stop reports;
// the way out itself is each port's (platform/port/exits.h).
#pragma once

#include <string_view>

// Writes "Runtime error NNN at XXXX:XXXX." as a stop report and ends the program with exit
// code `code`; the place is the caller's, relative to the start of the program's image.
[[noreturn]] void RunError(int code);

namespace platform::system {

// Writes one line of a stop report ("Runtime error ...", "BGI Error: ...") with CR LF to
// standard output, where it outlives the window. Started with FIFTEEN_STOP_BOX=1 in the
// environment (as the desktop launcher starts it), the program also shows the report in a
// message box and waits until it is dismissed.
void WriteStopReport(std::string_view line);
// Shows a report of a stop (as WriteStopReport does, or the start-up's graphics error) in a
// message box when FIFTEEN_STOP_BOX=1 asks for it, and waits until it is dismissed; else nothing.
void ShowStopBox(std::string_view report);

}  // namespace platform::system
