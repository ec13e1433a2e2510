// The rasterizer's lines and filled rectangles, which the shapes and the text are drawn with;
// each clips at the screen edges.
#pragma once

#include <cstdint>

#include "platform/screen/surface.h"

namespace platform::graphics {

// The screen the rasterizer draws on, and its size.
using base::kScreenHeight;
using base::kScreenWidth;
using screen::Surface;

// A 1-pixel line from (x1, y1) to (x2, y2), both ends included.
void DrawThinLine(Surface& surface, int x1, int y1, int x2, int y2, std::uint8_t color);
// A line of the given thickness (1 or 3).
void DrawLine(Surface& surface, int x1, int y1, int x2, int y2, int thickness, std::uint8_t color);
// A filled rectangle, corners included, in any corner order.
void FillRect(Surface& surface, int x1, int y1, int x2, int y2, std::uint8_t color);

}  // namespace platform::graphics
