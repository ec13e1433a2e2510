// The composite shapes behind Rectangle, Bar3D, FillEllipse and FloodFill, drawn on a
// Surface in given colours; each clips at the screen edges.
#pragma once

#include <cstdint>

#include "platform/screen/surface.h"

namespace platform::graphics {

// The screen the rasterizer draws on, and its size.
using base::kScreenHeight;
using base::kScreenWidth;
using screen::Surface;

// The outline of a rectangle, corners in any order. A thick (3) outline is a band one pixel
// either side of the ideal edges, with square corners.
void DrawRectangleOutline(Surface& surface, int x1, int y1, int x2, int y2, int thickness, std::uint8_t color);
// A 3-D bar: the front face filled, its outline, the right face and (when `top`) the top
// face, reaching `depth` pixels right and (3 * depth) / 4 pixels up.
void DrawBar3D(Surface& surface, int x1, int y1, int x2, int y2, int depth, bool top, int thickness,
               std::uint8_t outlineColor, std::uint8_t fillColor);
// An ellipse around (cx, cy) filled with fillColor and outlined in outlineColor.
void DrawFilledEllipse(Surface& surface, int cx, int cy, int xRadius, int yRadius, int thickness,
                       std::uint8_t outlineColor, std::uint8_t fillColor);
// Fills every pixel 4-connected to (x, y) that is not of the border colour. Nothing happens
// when the seed is off the screen or of the border colour.
void FloodFillArea(Surface& surface, int x, int y, std::uint8_t border, std::uint8_t fillColor);

}  // namespace platform::graphics
