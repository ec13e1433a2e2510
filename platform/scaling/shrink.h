// The area filter that shrinks a palette-indexed picture into a target too small for it: each
// target pixel the average of the picture pixels it covers, weighted by the area covered.
#pragma once

#include <array>
#include <cstdint>

#include "platform/scaling/blit.h"
#include "platform/scaling/placement.h"

namespace platform::scaling {

// Blit's work for a shrunk placement (scale 0), on a target it has checked: the picture
// shrunk to placement.width x placement.height, black around. Without channel masks each
// target pixel takes the picture pixel under its centre.
void Shrink(const std::uint8_t* indices, int pictureWidth, int pictureHeight,
            const std::array<std::uint32_t, 16>& colors, std::uint32_t black, const Placement& placement,
            const Target& target);

}  // namespace platform::scaling
