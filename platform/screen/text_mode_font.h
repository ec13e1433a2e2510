// The 8x16 code page 866 font of the text mode, compiled into the program like a video ROM
// (made at build time from the console fonts).
#pragma once

#include <array>
#include <cstdint>

namespace platform::screen {

// 256 glyphs of 16 rows; bit 7 of a row byte is the leftmost pixel.
const std::array<std::array<std::uint8_t, 16>, 256>& TextModeFont();

}  // namespace platform::screen
