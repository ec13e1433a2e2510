// The software screen: a palette-indexed 640x480 framebuffer and the palette it is shown with.
// The rasterizer draws here; the display presents it. At() takes a point on the screen only
// (the caller checks with Inside); Plot checks itself and drops a point off the screen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/base/base.h"

namespace platform::screen {

// The screen's size, and a palette of its 16 colours.
using base::kScreenHeight;
using base::kScreenWidth;
using Palette = std::array<base::Rgb, base::kColorCount>;

// The standard 16-colour palette.
extern const Palette kStandardPalette;

// 640x480 palette indices, row by row.
struct Surface {
  std::array<std::uint8_t, kScreenWidth * kScreenHeight> pixels{};

  static bool Inside(int x, int y) { return x >= 0 && y >= 0 && x < kScreenWidth && y < kScreenHeight; }
  std::uint8_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * kScreenWidth + x]; }
  std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * kScreenWidth + x]; }
  // Sets a pixel if it lies on the screen.
  void Plot(int x, int y, std::uint8_t color) {
    if (Inside(x, y)) At(x, y) = color;
  }
};

// The one screen.
Surface& Screen();
// Makes index 0 show the standard colour `color` (0..15), as SetBkColor does.
void SetBackground(std::uint8_t color);
// The palette the screen is shown with: the standard one, index 0 showing the background.
Palette ShownPalette();
// A cleared screen on black, as at program start.
void ResetSurface();

}  // namespace platform::screen
