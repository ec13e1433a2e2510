// The software screen: a palette-indexed 640x480 framebuffer and the drawing state. The
// rasterizer draws here; the display presents it. At() takes a point on the screen only (the
// caller checks with Inside); Plot checks itself and drops a point off the screen.
#pragma once

#include <array>
#include <cstdint>

#include "platform/backends/backend.h"
#include "platform/graphics/graphics.h"

namespace platform {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

// The standard 16-colour palette, 0xRRGGBB.
extern const std::array<backend::Rgb, 16> kStandardPalette;

struct DrawingState {
  Number color = 15;
  Number bkColor = 0;  // the colour index 0 shows as
  Number lineThickness = NormWidth;
  Number fillPattern = SolidFill;
  Number fillColor = 15;
  Number font = DefaultFont;
  Number direction = HorizDir;
  Number charSize = 1;
};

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

Surface& Screen();
DrawingState& State();
// The palette the screen is shown with: the standard one, index 0 showing bkColor.
std::array<backend::Rgb, 16> ShownPalette();
// True while graphics is open.
bool GraphicsOpen();

}  // namespace platform
