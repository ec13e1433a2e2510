// Putting the graphics layer back to its state at program start.
#pragma once

namespace platform {

// Graphics closed, no driver or fonts loaded, error code 0, default drawing state, screen
// cleared. Touches no display; the platform reset calls it.
void ResetGraphics();

}  // namespace platform
