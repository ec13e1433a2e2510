// The bare Surface the rasterizer tests draw on, and the pixel sets they compare.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <utility>

#include "platform/screen/surface.h"

namespace platform::graphics {

using screen::kScreenHeight;
using screen::kScreenWidth;
using screen::Surface;
using Pixel = std::pair<int, int>;

class SurfaceTest : public ::testing::Test {
 protected:
  std::unique_ptr<Surface> owned = std::make_unique<Surface>();
  Surface& s = *owned;

  // The pixels of colour `color` on the whole surface.
  std::set<Pixel> PixelsOf(std::uint8_t color) const {
    std::set<Pixel> found;
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        if (s.At(x, y) == color) found.insert({x, y});
      }
    }
    return found;
  }

  // The pixels of the rectangle (corners included) that lie on the screen.
  static std::set<Pixel> Box(int x1, int y1, int x2, int y2) {
    std::set<Pixel> box;
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x) {
        if (Surface::Inside(x, y)) box.insert({x, y});
      }
    }
    return box;
  }
};

}  // namespace platform::graphics
