// Rectangle outlines, 3-D bars, filled ellipses and the flood fill.
#include "platform/graphics/shapes.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/graphics/raster.h"

namespace platform::graphics {

void DrawRectangleOutline(Surface& surface, int x1, int y1, int x2, int y2, int thickness, std::uint8_t color) {
  const int left = std::min(x1, x2);
  const int right = std::max(x1, x2);
  const int top = std::min(y1, y2);
  const int bottom = std::max(y1, y2);
  const int half = thickness >= 3 ? 1 : 0;
  FillRect(surface, left - half, top - half, right + half, top + half, color);
  FillRect(surface, left - half, bottom - half, right + half, bottom + half, color);
  FillRect(surface, left - half, top - half, left + half, bottom + half, color);
  FillRect(surface, right - half, top - half, right + half, bottom + half, color);
}

void DrawBar3D(Surface& surface, int x1, int y1, int x2, int y2, int depth, bool top, int thickness,
               std::uint8_t outlineColor, std::uint8_t fillColor) {
  const int left = std::min(x1, x2);
  const int right = std::max(x1, x2);
  const int upper = std::min(y1, y2);
  const int lower = std::max(y1, y2);
  const int rise = (3 * depth) / 4;
  FillRect(surface, left, upper, right, lower, fillColor);
  DrawRectangleOutline(surface, left, upper, right, lower, thickness, outlineColor);
  // The right face: the edge it shares with the top face, its back edge and its bottom edge.
  DrawLine(surface, right, upper, right + depth, upper - rise, thickness, outlineColor);
  DrawLine(surface, right + depth, upper - rise, right + depth, lower - rise, thickness, outlineColor);
  DrawLine(surface, right + depth, lower - rise, right, lower, thickness, outlineColor);
  if (top) {
    DrawLine(surface, left, upper, left + depth, upper - rise, thickness, outlineColor);
    DrawLine(surface, left + depth, upper - rise, right + depth, upper - rise, thickness, outlineColor);
  }
}

namespace {

// Walks the first quadrant of the ellipse with the midpoint method, from (0, b) to (a, 0),
// calling visit(x, y, flat) for each outline pixel; `flat` while the slope is below 1.
// The sums stay below 4 * a^2 * b^2, which fits 64 bits for any 16-bit radius.
template <typename Visit>
void TraceQuadrant(std::int64_t a, std::int64_t b, Visit&& visit) {
  const std::int64_t a2 = a * a;
  const std::int64_t b2 = b * b;
  std::int64_t x = 0;
  std::int64_t y = b;
  std::int64_t px = 0;
  std::int64_t py = 2 * a2 * y;
  // Decision values are kept at four times their textbook size to stay whole.
  std::int64_t p = 4 * b2 - 4 * a2 * b + a2;
  visit(x, y, true);
  while (px < py) {
    ++x;
    px += 2 * b2;
    if (p < 0) {
      p += 4 * (b2 + px);
    } else {
      --y;
      py -= 2 * a2;
      p += 4 * (b2 + px - py);
    }
    visit(x, y, true);
  }
  p = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
  while (y > 0) {
    --y;
    py -= 2 * a2;
    if (p > 0) {
      p += 4 * (a2 - py);
    } else {
      ++x;
      px += 2 * b2;
      p += 4 * (a2 - py + px);
    }
    visit(x, y, false);
  }
}

}  // namespace

void DrawFilledEllipse(Surface& surface, int cx, int cy, int xRadius, int yRadius, int thickness,
                       std::uint8_t outlineColor, std::uint8_t fillColor) {
  const int a = std::abs(xRadius);
  const int b = std::abs(yRadius);
  if (a == 0 || b == 0) {
    // A flat ellipse has no inside: only its outline, a line through the centre.
    DrawLine(surface, cx - a, cy - b, cx + a, cy + b, thickness, outlineColor);
    return;
  }
  // span[y]: the half-width of the outline on row cy +- y; the fill reaches it, the outline
  // is drawn over its ends.
  std::vector<int> span(static_cast<std::size_t>(b) + 1, 0);
  TraceQuadrant(a, b, [&](std::int64_t x, std::int64_t y, bool) {
    int& s = span[static_cast<std::size_t>(y)];
    s = std::max(s, static_cast<int>(x));
  });
  for (int y = 0; y <= b; ++y) {
    const int halfWidth = span[static_cast<std::size_t>(y)];
    FillRect(surface, cx - halfWidth, cy - y, cx + halfWidth, cy - y, fillColor);
    FillRect(surface, cx - halfWidth, cy + y, cx + halfWidth, cy + y, fillColor);
  }
  const bool thick = thickness >= 3;
  TraceQuadrant(a, b, [&](std::int64_t qx, std::int64_t qy, bool flat) {
    const int x = static_cast<int>(qx);
    const int y = static_cast<int>(qy);
    for (const int sx : {-x, x}) {
      for (const int sy : {-y, y}) {
        if (!thick) {
          surface.Plot(cx + sx, cy + sy, outlineColor);
        } else if (flat) {
          FillRect(surface, cx + sx, cy + sy - 1, cx + sx, cy + sy + 1, outlineColor);
        } else {
          FillRect(surface, cx + sx - 1, cy + sy, cx + sx + 1, cy + sy, outlineColor);
        }
      }
    }
  });
}

void FloodFillArea(Surface& surface, int x, int y, std::uint8_t border, std::uint8_t fillColor) {
  if (!Surface::Inside(x, y) || surface.At(x, y) == border) return;
  // A pixel is taken once; marking it, rather than testing its colour, lets the fill pass
  // pixels that already have the fill colour.
  std::vector<std::uint8_t> taken(static_cast<std::size_t>(kScreenWidth) * kScreenHeight, 0);
  auto open = [&](int px, int py) {
    const std::size_t i = static_cast<std::size_t>(py) * kScreenWidth + px;
    return taken[i] == 0 && surface.pixels[i] != border;
  };
  struct Seed {
    int x;
    int y;
  };
  std::vector<Seed> stack;
  stack.push_back({x, y});
  while (!stack.empty()) {
    const Seed seed = stack.back();
    stack.pop_back();
    if (!open(seed.x, seed.y)) continue;
    int left = seed.x;
    while (left > 0 && open(left - 1, seed.y)) --left;
    int right = seed.x;
    while (right < kScreenWidth - 1 && open(right + 1, seed.y)) ++right;
    const std::size_t rowStart = static_cast<std::size_t>(seed.y) * kScreenWidth;
    std::fill(surface.pixels.begin() + static_cast<std::ptrdiff_t>(rowStart + left),
              surface.pixels.begin() + static_cast<std::ptrdiff_t>(rowStart + right + 1), fillColor);
    std::fill(taken.begin() + static_cast<std::ptrdiff_t>(rowStart + left),
              taken.begin() + static_cast<std::ptrdiff_t>(rowStart + right + 1), std::uint8_t{1});
    // One seed for each run of open pixels in the rows above and below.
    for (const int ny : {seed.y - 1, seed.y + 1}) {
      if (ny < 0 || ny >= kScreenHeight) continue;
      bool inRun = false;
      for (int nx = left; nx <= right; ++nx) {
        if (open(nx, ny)) {
          if (!inRun) stack.push_back({nx, ny});
          inRun = true;
        } else {
          inRun = false;
        }
      }
    }
  }
}

}  // namespace platform::graphics
