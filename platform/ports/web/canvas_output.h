// The frames the program shows, put into the page's canvas (shrunk where the page shows them small).
#pragma once

namespace platform::backends::web {

// Lets go of the last frame's pixels: the window has closed.
void ForgetFrame();

}  // namespace platform::backends::web
