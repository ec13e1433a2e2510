// Turns a palette-indexed picture into window pixels at its placement: a whole scale factor,
// nearest neighbour, black around; a shrunk placement goes through the area filter of
// shrink.h. No window library here, so it is tested and measured on plain buffers.
#pragma once

#include <array>
#include <cstdint>

#include "platform/scaling/placement.h"

namespace platform::scaling {

// A target of pixels `bytesPerPixel` (1 to 4) wide, rows `pitch` bytes apart. `channelMasks`
// are the bit fields of a pixel (red, green, blue, alpha; unused ones 0) that a shrunk picture
// blends one by one; with none, a shrunk picture takes the nearest pixel instead.
struct Target {
  std::uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;
  int bytesPerPixel = 4;
  std::array<std::uint32_t, 4> channelMasks{};
};

// Draws the picture at `placement` and fills the rest of the target with `black`.
// colors[i] is the target's pixel value for index i (an index above 15 uses its low four
// bits); values are stored in native byte order, as wide as the target's pixels. A shrunk
// picture gives each target pixel the average of the picture pixels it covers, weighted by
// the area covered, so a line one pixel thick still shows, lighter, instead of vanishing.
void Blit(const std::uint8_t* indices, int pictureWidth, int pictureHeight, const std::array<std::uint32_t, 16>& colors,
          std::uint32_t black, Placement placement, const Target& target);

}  // namespace platform::scaling
