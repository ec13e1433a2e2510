// Lines and filled rectangles on a Surface, clipped at the screen edges.
#include "platform/graphics/raster.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace platform::graphics {

namespace {

// Walks the Bresenham line, calling plot(x, y, steep) for each pixel. The ends are put in
// a fixed order first, so a line drawn either way round covers the same pixels.
template <typename Plot>
void TraceLine(int x1, int y1, int x2, int y2, Plot&& plot) {
  const bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
  if (steep) {
    std::swap(x1, y1);
    std::swap(x2, y2);
  }
  if (x1 > x2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  const int dx = x2 - x1;
  const int dy = std::abs(y2 - y1);
  const int yStep = y1 < y2 ? 1 : -1;
  int error = dx / 2;
  int y = y1;
  for (int x = x1; x <= x2; ++x) {
    if (steep) {
      plot(y, x, true);
    } else {
      plot(x, y, false);
    }
    error -= dy;
    if (error < 0) {
      y += yStep;
      error += dx;
    }
  }
}

}  // namespace

void FillRect(Surface& surface, int x1, int y1, int x2, int y2, std::uint8_t color) {
  const int left = std::max(std::min(x1, x2), 0);
  const int right = std::min(std::max(x1, x2), kScreenWidth - 1);
  const int top = std::max(std::min(y1, y2), 0);
  const int bottom = std::min(std::max(y1, y2), kScreenHeight - 1);
  if (left > right || top > bottom) return;
  for (int y = top; y <= bottom; ++y) {
    std::uint8_t* row = &surface.At(left, y);
    std::fill(row, row + (right - left + 1), color);
  }
}

void DrawThinLine(Surface& surface, int x1, int y1, int x2, int y2, std::uint8_t color) {
  if (x1 == x2 || y1 == y2) {
    FillRect(surface, x1, y1, x2, y2, color);
    return;
  }
  TraceLine(x1, y1, x2, y2, [&](int x, int y, bool) { surface.Plot(x, y, color); });
}

void DrawLine(Surface& surface, int x1, int y1, int x2, int y2, int thickness, std::uint8_t color) {
  if (thickness < 3) {
    DrawThinLine(surface, x1, y1, x2, y2, color);
    return;
  }
  // A thick line is three thin ones side by side across its minor axis, so every column
  // (or row) it crosses gets three pixels centred on the ideal line.
  if (y1 == y2) {
    FillRect(surface, x1, y1 - 1, x2, y1 + 1, color);
    return;
  }
  if (x1 == x2) {
    FillRect(surface, x1 - 1, y1, x1 + 1, y2, color);
    return;
  }
  TraceLine(x1, y1, x2, y2, [&](int x, int y, bool steep) {
    if (steep) {
      surface.Plot(x - 1, y, color);
      surface.Plot(x, y, color);
      surface.Plot(x + 1, y, color);
    } else {
      surface.Plot(x, y - 1, color);
      surface.Plot(x, y, color);
      surface.Plot(x, y + 1, color);
    }
  });
}

}  // namespace platform::graphics
