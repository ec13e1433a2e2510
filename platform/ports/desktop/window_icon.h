// The window's icon: the program's icon picture, drawn at build time by the icon tool
// (tools/icon) and linked in by the program that opens the window.
#pragma once

#include <cstdint>

namespace platform::backends::sdl {

// size x size pixels as 0xAARRGGBB, row by row; the background is transparent.
struct Icon {
  const std::uint32_t* argb = nullptr;
  int size = 0;
};

// The icon of the program, as the icon tool drew it.
Icon WindowIcon();

}  // namespace platform::backends::sdl
