// Draws text on the software screen in the bitmap and stroked fonts. Clips at the screen
// edges; (x, y) is the top-left corner of the text.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/graphics/font_files.h"
#include "platform/screen/surface.h"

namespace platform {

// The pixel size of one DefaultFont cell at `size` (8 * size, at most 32 above size 10).
int BitmapCellSize(int size);
void DrawBitmapText(Surface& surface, const BitmapFont& font, int x, int y, int size, std::string_view text,
                    std::uint8_t color);
void DrawStrokedText(Surface& surface, const StrokedFont& font, int x, int y, int size, std::string_view text,
                     std::uint8_t color);

}  // namespace platform
