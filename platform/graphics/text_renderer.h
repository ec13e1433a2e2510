// Draws text on the software screen in the bitmap and stroked fonts. Clips at the screen
// edges; (x, y) is the top-left corner of the text.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/graphics/font_files.h"
#include "platform/screen/surface.h"

namespace platform::graphics {

// The screen the rasterizer draws on, and its size.
using base::kScreenHeight;
using base::kScreenWidth;
using screen::Surface;

// The pixel size of one DefaultFont cell at `size`: 8 * size up to size 10 (a size below 1
// counts as 1), and 32 above it.
int BitmapCellSize(int size);
// Draws `text` in the 8x8 glyphs of `font`, each pixel a square of size x size.
void DrawBitmapText(Surface& surface, const BitmapFont& font, int x, int y, int size, std::string_view text,
                    std::uint8_t color);
// Draws `text` in the strokes of `font`, scaled for `size` (1..10).
void DrawStrokedText(Surface& surface, const StrokedFont& font, int x, int y, int size, std::string_view text,
                     std::uint8_t color);

}  // namespace platform::graphics
