// Pixel-exact tests of the shapes on a bare Surface: rectangle outlines, 3-D bars, filled
// ellipses and the flood fill, cut at the screen's edges.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "platform/graphics/raster.h"
#include "platform/graphics/shapes.h"
#include "tests/platform/graphics/surface_fixture.h"

namespace platform::graphics {
namespace {

using ShapesTest = SurfaceTest;

TEST_F(ShapesTest, RectangleOutlineIsABandOfTheLineWidthWithSquareCorners) {
  DrawRectangleOutline(s, 300, 200, 100, 50, 1, 1);
  std::set<Pixel> thin = Box(100, 50, 300, 200);
  for (const Pixel& p : Box(101, 51, 299, 199)) thin.erase(p);
  EXPECT_EQ(PixelsOf(1), thin);

  s.pixels.fill(0);
  DrawRectangleOutline(s, 100, 50, 300, 200, 3, 13);
  std::set<Pixel> thick = Box(99, 49, 301, 201);
  for (const Pixel& p : Box(102, 52, 298, 198)) thick.erase(p);
  EXPECT_EQ(PixelsOf(13), thick);
}

TEST_F(ShapesTest, FloodFillStaysInsideAClosedOutlineOfEitherWidth) {
  for (const int width : {1, 3}) {
    SCOPED_TRACE(width);
    s.pixels.fill(0);
    DrawRectangleOutline(s, 9, 132, 625, 440, width, 13);
    DrawRectangleOutline(s, 13, 138, 621, 434, width, 13);
    FloodFillArea(s, 24, 140, 13, 14);
    const int inset = width == 3 ? 2 : 1;
    EXPECT_EQ(PixelsOf(14), Box(13 + inset, 138 + inset, 621 - inset, 434 - inset));
  }
  // Diagonal outlines too: a triangle of thin and of thick lines.
  for (const int width : {1, 3}) {
    SCOPED_TRACE(width);
    s.pixels.fill(0);
    DrawLine(s, 100, 400, 320, 30, width, 13);
    DrawLine(s, 320, 30, 560, 410, width, 13);
    DrawLine(s, 560, 410, 100, 400, width, 13);
    FloodFillArea(s, 320, 300, 13, 2);
    EXPECT_EQ(s.At(0, 0), 0);
    EXPECT_EQ(s.At(639, 479), 0);
    EXPECT_EQ(s.At(320, 20), 0);
    EXPECT_EQ(s.At(320, 300), 2);
    for (const auto& [x, y] : PixelsOf(2)) {
      ASSERT_TRUE(x > 100 && x < 560 && y > 30 && y < 410) << x << "," << y;
    }
  }
}

TEST_F(ShapesTest, FloodFillDoesNothingOnTheBorderColourOrOffTheScreen) {
  DrawRectangleOutline(s, 10, 10, 50, 50, 1, 13);
  const auto before = s.pixels;
  FloodFillArea(s, 10, 30, 13, 4);
  FloodFillArea(s, -1, 30, 13, 4);
  FloodFillArea(s, 30, 480, 13, 4);
  FloodFillArea(s, 640, 0, 13, 4);
  FloodFillArea(s, 30, -32768, 13, 4);
  EXPECT_EQ(s.pixels, before);
}

TEST_F(ShapesTest, FloodFillSpreadsThroughPixelsThatAlreadyHaveTheFillColour) {
  DrawRectangleOutline(s, 10, 10, 200, 100, 1, 13);
  // A wall of the fill colour across the box, with other colours scattered about: none of
  // them is the border, so the whole inside is filled.
  DrawThinLine(s, 100, 11, 100, 99, 5);
  s.At(50, 50) = 7;
  s.At(150, 20) = 5;
  FloodFillArea(s, 20, 20, 13, 5);
  EXPECT_EQ(PixelsOf(5), Box(11, 11, 199, 99));
}

TEST_F(ShapesTest, FloodFillReachesEveryPocketOfAComb) {
  // Teeth hanging from the top and rising from the bottom make the fill turn back on
  // itself many times.
  DrawRectangleOutline(s, 0, 0, 639, 479, 1, 13);
  for (int x = 8; x < 630; x += 8) {
    if ((x / 8) % 2 == 0) {
      DrawThinLine(s, x, 1, x, 470, 13);
    } else {
      DrawThinLine(s, x, 9, x, 478, 13);
    }
  }
  FloodFillArea(s, 3, 3, 13, 10);
  EXPECT_TRUE(PixelsOf(0).empty());
  // And the fill of a bare screen takes every pixel.
  s.pixels.fill(0);
  FloodFillArea(s, 639, 479, 13, 12);
  EXPECT_EQ(PixelsOf(12).size(), static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
}

TEST_F(ShapesTest, FloodFillWithTheBorderColourAsFillColourEnds) {
  DrawRectangleOutline(s, 10, 10, 60, 60, 1, 13);
  FloodFillArea(s, 30, 30, 13, 13);
  EXPECT_EQ(PixelsOf(13), Box(10, 10, 60, 60));
}

// The game's board frame and its 16 tile boxes, drawn thick in colour 13 as the game screen
// does, and the three seeds that colour the frame.
class BoardFrameTest : public SurfaceTest {
 protected:
  void SetUp() override {
    DrawBar3D(s, 152, 86, 509, 445, 10, true, 3, 13, 14);
    for (int row = 0; row < 4; ++row) {
      for (int col = 0; col < 4; ++col) {
        DrawBar3D(s, col * 86 + 160, row * 86 + 100, col * 86 + 235, row * 86 + 175, 7, true, 3, 13, 11);
      }
    }
  }
};

TEST_F(BoardFrameTest, SeedsLieInsideTheFacesAndNotOnAnOutline) {
  EXPECT_EQ(s.At(157, 90), 14);  // the front face
  EXPECT_EQ(s.At(168, 82), 0);   // the top face, unfilled until the flood fill
  EXPECT_EQ(s.At(513, 90), 0);   // the right face
}

TEST_F(BoardFrameTest, EachSeedColoursItsOwnFaceOnly) {
  const auto before = s.pixels;
  FloodFillArea(s, 157, 90, 13, 8);
  FloodFillArea(s, 168, 82, 13, 3);
  const auto afterTop = s.pixels;
  FloodFillArea(s, 513, 90, 13, 3);

  // The front face around and between the tiles is dark grey, up to the outlines.
  for (const Pixel& p : std::vector<Pixel>{{154, 88}, {157, 90}, {507, 443}, {244, 140}, {300, 178}, {158, 440}}) {
    EXPECT_EQ(s.At(p.first, p.second), 8) << p.first << "," << p.second;
  }
  // Tile faces keep their colour, and so do the tiles' own 3-D faces, which their outlines
  // close off.
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      EXPECT_EQ(s.At(col * 86 + 200, row * 86 + 140), 11);
      EXPECT_EQ(s.At(col * 86 + 200, row * 86 + 97), 14);   // top face
      EXPECT_EQ(s.At(col * 86 + 238, row * 86 + 140), 14);  // right face
    }
  }
  // The top face took the second fill and the right face the third: they are apart.
  EXPECT_EQ(afterTop[static_cast<std::size_t>(90) * kScreenWidth + 513], 0);
  EXPECT_EQ(s.At(168, 82), 3);
  EXPECT_EQ(s.At(500, 81), 3);
  EXPECT_EQ(s.At(513, 90), 3);
  EXPECT_EQ(s.At(516, 400), 3);
  // Nothing outside the frame changed.
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const bool outside = x < 150 || x > 521 || y < 77 || y > 447;
      if (outside) {
        ASSERT_EQ(s.At(x, y), before[static_cast<std::size_t>(y) * kScreenWidth + x]) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(s.At(520, 78), 0);  // beyond the top-right corner
  EXPECT_EQ(s.At(155, 80), 0);  // left of the top face's slanted edge
  EXPECT_EQ(s.At(518, 446), 0);  // below the right face's slanted edge
}

TEST_F(ShapesTest, Bar3DFacesReachDepthRightAndThreeQuartersOfItUp) {
  DrawBar3D(s, 100, 100, 200, 150, 8, true, 1, 13, 2);
  EXPECT_EQ(PixelsOf(2), Box(101, 101, 199, 149));  // the inside of the front
  const std::set<Pixel> outline = PixelsOf(13);
  // Corners of the back edges: 8 right and 6 up.
  for (const Pixel& p : std::vector<Pixel>{{108, 94}, {208, 94}, {208, 144}, {100, 100}, {200, 150}}) {
    EXPECT_TRUE(outline.count(p)) << p.first << "," << p.second;
  }
  for (const auto& [x, y] : outline) {
    ASSERT_TRUE(x >= 100 && x <= 208 && y >= 94 && y <= 150) << x << "," << y;
  }
  // Without a top, the back top edge and the left slanted edge are missing.
  s.pixels.fill(0);
  DrawBar3D(s, 100, 100, 200, 150, 8, false, 1, 13, 2);
  const std::set<Pixel> noTop = PixelsOf(13);
  EXPECT_FALSE(noTop.count({150, 94}));
  EXPECT_FALSE(noTop.count({104, 97}));
  EXPECT_TRUE(noTop.count({208, 94}));
  EXPECT_TRUE(noTop.count({208, 120}));
}

TEST_F(ShapesTest, FilledEllipseIsSymmetricFilledInsideAndOutlinedAtItsExtremes) {
  for (const int width : {1, 3}) {
    SCOPED_TRACE(width);
    s.pixels.fill(0);
    DrawFilledEllipse(s, 298, 57, 210, 35, width, 1, 9);
    const int w = width == 3 ? 1 : 0;
    for (const Pixel& p : std::vector<Pixel>{{298 - 210 - w, 57}, {298 + 210 + w, 57}, {298, 57 - 35 - w}, {298, 57 + 35 + w}}) {
      EXPECT_EQ(s.At(p.first, p.second), 1) << p.first << "," << p.second;
    }
    EXPECT_EQ(s.At(298, 57), 9);
    EXPECT_EQ(s.At(298 - 200, 57), 9);
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        const std::uint8_t c = s.At(x, y);
        if (c == 0) continue;
        // Mirrored about the centre's column and row.
        ASSERT_TRUE(std::abs(x - 298) <= 210 + w && std::abs(y - 57) <= 35 + w) << x << "," << y;
        ASSERT_EQ(s.At(2 * 298 - x, y), c) << x << "," << y;
        ASSERT_EQ(s.At(x, 2 * 57 - y), c) << x << "," << y;
      }
    }
    // The outline is closed: a fill outside does not get in.
    FloodFillArea(s, 0, 0, 1, 4);
    EXPECT_EQ(s.At(298, 57), 9);
    EXPECT_EQ(s.At(639, 479), 4);
  }
}

TEST_F(ShapesTest, EllipseIsCutAtTheEdgesWhateverItsSize) {
  // Centred on the screen, larger than it: every pixel is inside.
  DrawFilledEllipse(s, 320, 240, 32767, 32767, 3, 1, 6);
  EXPECT_EQ(PixelsOf(6).size(), static_cast<std::size_t>(kScreenWidth) * kScreenHeight);
  // Centred far off each edge: nothing reaches the screen.
  s.pixels.fill(0);
  DrawFilledEllipse(s, -32768, 240, 1000, 1000, 3, 1, 6);
  DrawFilledEllipse(s, 32767, 240, 1000, 1000, 3, 1, 6);
  DrawFilledEllipse(s, 320, -32768, 1000, 1000, 3, 1, 6);
  DrawFilledEllipse(s, 320, 32767, 1000, 1000, 3, 1, 6);
  EXPECT_TRUE(PixelsOf(6).empty());
  EXPECT_TRUE(PixelsOf(1).empty());
  // Straddling the left edge: the right half shows.
  DrawFilledEllipse(s, 0, 240, 40, 20, 1, 1, 6);
  EXPECT_EQ(s.At(40, 240), 1);
  EXPECT_EQ(s.At(0, 240), 6);
  EXPECT_EQ(s.At(0, 220), 1);
}

TEST_F(ShapesTest, FlatEllipseIsItsOutlineOnly) {
  DrawFilledEllipse(s, 100, 100, 0, 0, 1, 3, 4);
  EXPECT_EQ(PixelsOf(3), Box(100, 100, 100, 100));
  s.pixels.fill(0);
  DrawFilledEllipse(s, 100, 100, 20, 0, 1, 3, 4);
  EXPECT_EQ(PixelsOf(3), Box(80, 100, 120, 100));
  s.pixels.fill(0);
  DrawFilledEllipse(s, 100, 100, 0, -20, 3, 3, 4);
  EXPECT_EQ(PixelsOf(3), Box(99, 80, 101, 120));
  EXPECT_TRUE(PixelsOf(4).empty());
}

}  // namespace
}  // namespace platform::graphics
