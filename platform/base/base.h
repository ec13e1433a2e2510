// The base types every unit of the platform stands on: the game's number, the screen's size
// and the colours of its palette.
#pragma once

#include <cstdint>

// A 16-bit signed integer: every coordinate, counter and index of the game.
using Number = std::int16_t;

namespace platform::base {

// The graphics screen, in pixels.
inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

// The number of colours of the palette, and a colour of it as 0xRRGGBB.
inline constexpr int kColorCount = 16;
using Rgb = std::uint32_t;

}  // namespace platform::base
