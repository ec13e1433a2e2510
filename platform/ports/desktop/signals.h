// The signals that end the program in the window, beside the SIGINT and SIGTERM that SDL
// turns into a quit event.
#pragma once

namespace platform::backends::sdl {

// Makes a closed terminal (SIGHUP) a quit request too, where SIGHUP has its default action.
void QuitOnHangUp();

}  // namespace platform::backends::sdl
