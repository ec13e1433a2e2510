// Saved screen images: a 12-byte header (the tag "F15I", then width and height as 32-bit
// little-endian numbers) followed by one byte a pixel, row by row.
#pragma once

#include <cstdint>

#include "platform/screen/surface.h"

namespace platform::graphics {

// The screen the rasterizer draws on, and its size.
using base::kScreenHeight;
using base::kScreenWidth;
using screen::Surface;

inline constexpr std::uint32_t kImageHeaderBytes = 12;

// Bytes to save the rectangle (corners in any order); 0 when that does not fit 32 bits.
std::uint32_t ImageBytes(int x1, int y1, int x2, int y2);
// Saves the rectangle into `buffer`, which holds ImageBytes of it. Pixels off the screen
// are stored as 0. Does nothing when ImageBytes is 0.
void SaveImage(const Surface& surface, int x1, int y1, int x2, int y2, std::uint8_t* buffer);
// Puts a saved image back with its top-left corner at (x, y). Pixels that land off the
// screen are skipped; a buffer whose header is not one SaveImage writes draws nothing.
void RestoreImage(Surface& surface, int x, int y, const std::uint8_t* buffer);

}  // namespace platform::graphics
