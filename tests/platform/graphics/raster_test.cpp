// Pixel-exact tests of the rasterizer's lines and filled rectangles on a bare Surface, and
// their clipping at every edge.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "platform/graphics/raster.h"
#include "tests/platform/graphics/surface_fixture.h"

namespace platform::graphics {
namespace {

using RasterTest = SurfaceTest;

struct LineCase {
  int x1, y1, x2, y2;
};

// Lines of every octant and slope class, all on the screen.
const LineCase kLines[] = {
    {10, 10, 100, 10},  {10, 10, 10, 100},  {10, 10, 100, 100}, {100, 10, 10, 100}, {10, 10, 100, 37},
    {10, 10, 37, 100},  {100, 80, 12, 33},  {50, 300, 600, 299}, {5, 470, 6, 20},   {320, 240, 320, 240},
    {600, 400, 40, 60}, {200, 200, 201, 450},
};

TEST_F(RasterTest, ThinLineIsOnePixelPerStepOfItsMajorAxisAndTheSameBothWays) {
  for (const LineCase& c : kLines) {
    SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
    s.pixels.fill(0);
    DrawThinLine(s, c.x1, c.y1, c.x2, c.y2, 4);
    const std::set<Pixel> forward = PixelsOf(4);
    s.pixels.fill(0);
    DrawThinLine(s, c.x2, c.y2, c.x1, c.y1, 4);
    EXPECT_EQ(PixelsOf(4), forward);

    EXPECT_TRUE(forward.count({c.x1, c.y1}));
    EXPECT_TRUE(forward.count({c.x2, c.y2}));
    const bool steep = std::abs(c.y2 - c.y1) > std::abs(c.x2 - c.x1);
    const int steps = steep ? std::abs(c.y2 - c.y1) : std::abs(c.x2 - c.x1);
    EXPECT_EQ(forward.size(), static_cast<std::size_t>(steps) + 1);
    // Each pixel stays within half a pixel of the ideal line, and the line is 8-connected.
    for (const auto& [x, y] : forward) {
      const double t = steep ? double(y - c.y1) / (c.y2 - c.y1) : (c.x2 == c.x1 ? 0.0 : double(x - c.x1) / (c.x2 - c.x1));
      const double ideal = steep ? c.x1 + t * (c.x2 - c.x1) : c.y1 + t * (c.y2 - c.y1);
      EXPECT_LE(std::abs((steep ? x : y) - ideal), 0.5 + 1e-9) << x << "," << y;
    }
  }
}

TEST_F(RasterTest, ThickLineIsThreePixelsAcrossItsMinorAxisCentredOnTheThinLine) {
  for (const LineCase& c : kLines) {
    SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
    s.pixels.fill(0);
    DrawThinLine(s, c.x1, c.y1, c.x2, c.y2, 1);
    const std::set<Pixel> thin = PixelsOf(1);
    s.pixels.fill(0);
    DrawLine(s, c.x1, c.y1, c.x2, c.y2, 3, 13);
    const bool steep = std::abs(c.y2 - c.y1) > std::abs(c.x2 - c.x1);
    std::set<Pixel> expected;
    for (const auto& [x, y] : thin) {
      for (int d = -1; d <= 1; ++d) {
        const Pixel p = steep ? Pixel{x + d, y} : Pixel{x, y + d};
        if (Surface::Inside(p.first, p.second)) expected.insert(p);
      }
    }
    EXPECT_EQ(PixelsOf(13), expected);
  }
}

TEST_F(RasterTest, LinesReachingPastEachEdgeAreCutThere) {
  // A row or column crossing the whole screen from far outside covers exactly that row.
  DrawThinLine(s, -32768, 240, 32767, 240, 2);
  EXPECT_EQ(PixelsOf(2), Box(0, 240, 639, 240));
  s.pixels.fill(0);
  DrawLine(s, 7, 32767, 7, -32768, 3, 2);
  EXPECT_EQ(PixelsOf(2), Box(6, 0, 8, 479));
  s.pixels.fill(0);
  // The diagonal y = x from far above-left to far below-right.
  DrawThinLine(s, -20000, -20000, 30000, 30000, 5);
  std::set<Pixel> diagonal;
  for (int i = 0; i < kScreenHeight; ++i) diagonal.insert({i, i});
  EXPECT_EQ(PixelsOf(5), diagonal);
  s.pixels.fill(0);
  // Wholly outside, beyond each edge: nothing.
  DrawLine(s, -50, 10, -3, 400, 3, 6);
  DrawLine(s, 642, 10, 900, 400, 3, 6);
  DrawLine(s, 10, -3, 600, -90, 3, 6);
  DrawLine(s, 10, 482, 600, 700, 3, 6);
  EXPECT_TRUE(PixelsOf(6).empty());
  // A thick line along an edge keeps the two rows that are on the screen.
  DrawLine(s, 100, 0, 200, 0, 3, 6);
  DrawLine(s, 100, 479, 200, 479, 3, 6);
  std::set<Pixel> edges = Box(100, 0, 200, 1);
  const std::set<Pixel> bottom = Box(100, 478, 200, 479);
  edges.insert(bottom.begin(), bottom.end());
  EXPECT_EQ(PixelsOf(6), edges);
}

TEST_F(RasterTest, FillRectTakesCornersInAnyOrderAndClipsAtEachEdge) {
  const struct {
    int x1, y1, x2, y2;
    int l, t, r, b;  // the part on the screen
  } cases[] = {
      {10, 20, 30, 40, 10, 20, 30, 40},      {30, 40, 10, 20, 10, 20, 30, 40},
      {30, 20, 10, 40, 10, 20, 30, 40},      {-100, 5, 3, 6, 0, 5, 3, 6},
      {630, 5, 32767, 9, 630, 5, 639, 9},    {5, -32768, 9, 2, 5, 0, 9, 2},
      {5, 470, 9, 480, 5, 470, 9, 479},      {-32768, -32768, 32767, 32767, 0, 0, 639, 479},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
    s.pixels.fill(0);
    FillRect(s, c.x1, c.y1, c.x2, c.y2, 9);
    EXPECT_EQ(PixelsOf(9), Box(c.l, c.t, c.r, c.b));
  }
  s.pixels.fill(0);
  FillRect(s, 640, 0, 700, 479, 9);
  FillRect(s, 0, -10, 639, -1, 9);
  EXPECT_TRUE(PixelsOf(9).empty());
}

}  // namespace
}  // namespace platform::graphics
