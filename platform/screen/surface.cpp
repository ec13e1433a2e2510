// The one software screen and the palette it is shown with.
#include "platform/screen/surface.h"

namespace platform::screen {
namespace {

// Keeps the background index apart from the pixels: SetBackground stores it and ShownPalette
// applies it to a copy of the standard palette, so changing it rewrites no pixel.
std::uint8_t& Background() {
  static std::uint8_t background = 0;
  return background;
}

}  // namespace

const Palette kStandardPalette = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                  0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

Surface& Screen() {
  static Surface screen;
  return screen;
}

// The mask keeps the table index in 0..15: 17 becomes 1.
void SetBackground(std::uint8_t color) { Background() = static_cast<std::uint8_t>(color & 15); }

Palette ShownPalette() {
  Palette palette = kStandardPalette;
  palette[0] = kStandardPalette[Background()];
  return palette;
}

void ResetSurface() {
  Screen().pixels.fill(0);
  Background() = 0;
}

}  // namespace platform::screen
