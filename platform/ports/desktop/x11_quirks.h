// What the window asks of X beside SDL, through the Xlib that SDL has loaded; off X, each
// does nothing or answers as a desktop with a window manager would.
#pragma once

namespace platform::backends::sdl {

// Drops the one X error a closing window can leave (see x11_quirks.cpp); every other error
// goes on to the handler before.
void DropLateBadWindowErrors();
// Whether a window manager runs on the display, so that fullscreen is its to give.
bool HasWindowManager();

}  // namespace platform::backends::sdl
