// The window's icon: the program's icon picture, drawn at build time by the icon tool.
#pragma once

#include <cstdint>

namespace window_icon {

// size x size pixels as 0xAARRGGBB, row by row; the background is transparent.
struct Icon {
  const std::uint32_t* argb = nullptr;
  int size = 0;
};

Icon Pixels();

}  // namespace window_icon
