// Pixel-exact tests of the rasterizer on a bare Surface: lines, thick lines, rectangles,
// 3-D bars, ellipses, the flood fill, saved images, and clipping at every edge.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "platform/graphics/image.h"
#include "platform/graphics/raster.h"
#include "platform/graphics/shapes.h"
#include "platform/screen/surface.h"

namespace platform {
namespace {

using Pixel = std::pair<int, int>;

class RasterTest : public ::testing::Test {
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

TEST_F(RasterTest, RectangleOutlineIsABandOfTheLineWidthWithSquareCorners) {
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

TEST_F(RasterTest, FloodFillStaysInsideAClosedOutlineOfEitherWidth) {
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

TEST_F(RasterTest, FloodFillDoesNothingOnTheBorderColourOrOffTheScreen) {
  DrawRectangleOutline(s, 10, 10, 50, 50, 1, 13);
  const auto before = s.pixels;
  FloodFillArea(s, 10, 30, 13, 4);
  FloodFillArea(s, -1, 30, 13, 4);
  FloodFillArea(s, 30, 480, 13, 4);
  FloodFillArea(s, 640, 0, 13, 4);
  FloodFillArea(s, 30, -32768, 13, 4);
  EXPECT_EQ(s.pixels, before);
}

TEST_F(RasterTest, FloodFillSpreadsThroughPixelsThatAlreadyHaveTheFillColour) {
  DrawRectangleOutline(s, 10, 10, 200, 100, 1, 13);
  // A wall of the fill colour across the box, with other colours scattered about: none of
  // them is the border, so the whole inside is filled.
  DrawThinLine(s, 100, 11, 100, 99, 5);
  s.At(50, 50) = 7;
  s.At(150, 20) = 5;
  FloodFillArea(s, 20, 20, 13, 5);
  EXPECT_EQ(PixelsOf(5), Box(11, 11, 199, 99));
}

TEST_F(RasterTest, FloodFillReachesEveryPocketOfAComb) {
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

TEST_F(RasterTest, FloodFillWithTheBorderColourAsFillColourEnds) {
  DrawRectangleOutline(s, 10, 10, 60, 60, 1, 13);
  FloodFillArea(s, 30, 30, 13, 13);
  EXPECT_EQ(PixelsOf(13), Box(10, 10, 60, 60));
}

// The game's board frame and its 16 tile boxes, drawn thick in colour 13 as the game screen
// does, and the three seeds that colour the frame.
class BoardFrameTest : public RasterTest {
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

TEST_F(RasterTest, Bar3DFacesReachDepthRightAndThreeQuartersOfItUp) {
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

TEST_F(RasterTest, FilledEllipseIsSymmetricFilledInsideAndOutlinedAtItsExtremes) {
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

TEST_F(RasterTest, EllipseIsCutAtTheEdgesWhateverItsSize) {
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

TEST_F(RasterTest, FlatEllipseIsItsOutlineOnly) {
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

// The four quarters that the pause box saves, the lower two reaching row 480.
struct Quarter {
  int x1, y1, x2, y2;
};
constexpr Quarter kQuarters[] = {{0, 0, 320, 240}, {320, 0, 639, 240}, {0, 240, 320, 480}, {320, 240, 639, 480}};

TEST_F(RasterTest, QuartersComeBackUnchangedIncludingRow480) {
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) s.At(x, y) = static_cast<std::uint8_t>((x * 7 + y * 3 + x * y) % 16);
  }
  const auto original = s.pixels;
  std::vector<std::vector<std::uint8_t>> saved;
  for (const Quarter& q : kQuarters) {
    const std::uint32_t bytes = ImageBytes(q.x1, q.y1, q.x2, q.y2);
    const std::uint32_t width = static_cast<std::uint32_t>(q.x2 - q.x1 + 1);
    EXPECT_EQ(bytes, kImageHeaderBytes + width * 241);
    saved.emplace_back(bytes, std::uint8_t{0xEE});
    SaveImage(s, q.x1, q.y1, q.x2, q.y2, saved.back().data());
  }
  // Row 480 lies below the screen and is stored as 0.
  for (int i = 2; i < 4; ++i) {
    const std::uint32_t width = static_cast<std::uint32_t>(kQuarters[i].x2 - kQuarters[i].x1 + 1);
    const std::uint8_t* lastRow = saved[i].data() + kImageHeaderBytes + width * 240;
    for (std::uint32_t x = 0; x < width; ++x) ASSERT_EQ(lastRow[x], 0);
  }
  s.pixels.fill(0);
  for (std::size_t i = 0; i < 4; ++i) RestoreImage(s, kQuarters[i].x1, kQuarters[i].y1, saved[i].data());
  EXPECT_EQ(s.pixels, original);
}

TEST_F(RasterTest, ImagePutPartlyOffTheScreenIsCut) {
  FillRect(s, 0, 0, 9, 9, 5);
  std::vector<std::uint8_t> image(ImageBytes(0, 0, 9, 9));
  SaveImage(s, 0, 0, 9, 9, image.data());
  s.pixels.fill(0);
  RestoreImage(s, 635, 476, image.data());
  RestoreImage(s, -7, -8, image.data());
  RestoreImage(s, -32768, 32767, image.data());
  std::set<Pixel> expected = Box(635, 476, 639, 479);
  const std::set<Pixel> corner = Box(0, 0, 2, 1);
  expected.insert(corner.begin(), corner.end());
  EXPECT_EQ(PixelsOf(5), expected);
}

TEST_F(RasterTest, ImageTakenPartlyOffTheScreenStoresZeroThere) {
  s.pixels.fill(7);
  std::vector<std::uint8_t> image(ImageBytes(-2, -1, 1, 0));
  SaveImage(s, 1, 0, -2, -1, image.data());
  const std::vector<std::uint8_t> pixels(image.begin() + kImageHeaderBytes, image.end());
  EXPECT_EQ(pixels, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 7, 7}));
}

TEST_F(RasterTest, ImageWithADamagedHeaderDrawsNothing) {
  std::vector<std::uint8_t> image(ImageBytes(0, 0, 3, 3));
  FillRect(s, 0, 0, 3, 3, 5);
  SaveImage(s, 0, 0, 3, 3, image.data());
  s.pixels.fill(0);
  const auto put = [&](std::vector<std::uint8_t> bytes) {
    RestoreImage(s, 10, 10, bytes.data());
    return PixelsOf(5).size();
  };
  auto badTag = image;
  badTag[0] ^= 1;
  EXPECT_EQ(put(badTag), 0u);
  auto zeroWidth = image;
  zeroWidth[4] = zeroWidth[5] = zeroWidth[6] = zeroWidth[7] = 0;
  EXPECT_EQ(put(zeroWidth), 0u);
  auto hugeHeight = image;
  hugeHeight[8] = hugeHeight[9] = hugeHeight[10] = hugeHeight[11] = 0xFF;
  EXPECT_EQ(put(hugeHeight), 0u);
  RestoreImage(s, 10, 10, nullptr);
  EXPECT_EQ(put(image), 16u);
}

TEST_F(RasterTest, ImageOfTheWidestRectangleIsRefused) {
  EXPECT_EQ(ImageBytes(-32768, -32768, 32767, 32767), 0u);
  EXPECT_EQ(ImageBytes(-32768, -32768, 32767, 32766), kImageHeaderBytes + 65536u * 65535u);
}

}  // namespace
}  // namespace platform
