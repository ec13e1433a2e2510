// Writing the driver file and the stroked font files in the layout of platform/graphics/font_format.h.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/graphics/font_files.h"

namespace font_tools {

// The bytes of a driver file carrying `font`.
std::vector<std::uint8_t> DriverFileBytes(const platform::graphics::BitmapFont& font);
// The bytes of a stroked font file carrying the glyphs `firstChar` .. `lastChar` of `font`;
// nullopt when the range is empty or leaves 0..255, the font has no cap height, a glyph starts
// with its pen down, or a glyph's point count or the font's does not fit its 16-bit field.
std::optional<std::vector<std::uint8_t>> StrokedFontFileBytes(const platform::graphics::StrokedFont& font, int firstChar,
                                                              int lastChar);

}  // namespace font_tools
