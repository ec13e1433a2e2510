// The one software screen, its drawing state and the palette it is shown with.
#include "platform/screen/surface.h"

namespace platform {

const std::array<backend::Rgb, 16> kStandardPalette = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                                       0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                                       0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

Surface& Screen() {
  static Surface screen;
  return screen;
}

DrawingState& State() {
  static DrawingState state;
  return state;
}

std::array<backend::Rgb, 16> ShownPalette() {
  std::array<backend::Rgb, 16> palette = kStandardPalette;
  palette[0] = kStandardPalette[static_cast<std::size_t>(State().bkColor & 15)];
  return palette;
}

}  // namespace platform
