// The X quirks of the desktop's window have no counterpart on Windows: there is no X error to
// drop, and the desktop always manages windows, so fullscreen is its to give.
#include "platform/ports/desktop/x11_quirks.h"

namespace platform::backends::sdl {

void DropLateBadWindowErrors() {}

bool HasWindowManager() { return true; }

}  // namespace platform::backends::sdl
