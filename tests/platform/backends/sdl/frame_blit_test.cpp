// The window blit: placement in the 4:3 screen area, whole-factor scaling, the black margins,
// and pixel formats of every width, checked against a pixel-by-pixel reference.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/backends/sdl/frame_blit.h"

namespace {

using frame_blit::Placement;

// The expected placement is written as scale, x, y, width, height. PicturePointTest reuses the
// type and leaves it empty.
struct PlacementCase {
  int pictureWidth, pictureHeight, targetWidth, targetHeight;
  Placement expected;
};

class PlacePictureTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacePictureTest, ScalesAndCentresInTheScreenArea) {
  const PlacementCase& c = GetParam();
  const Placement p = frame_blit::PlacePicture(c.pictureWidth, c.pictureHeight, c.targetWidth, c.targetHeight);
  EXPECT_EQ(p.scale, c.expected.scale);
  EXPECT_EQ(p.x, c.expected.x);
  EXPECT_EQ(p.y, c.expected.y);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, PlacePictureTest,
    ::testing::Values(
        // Graphics screen: fills an exact window, centred in a larger one.
        PlacementCase{640, 480, 640, 480, {1, 0, 0}}, PlacementCase{640, 480, 1280, 960, {2, 0, 0}},
        PlacementCase{640, 480, 800, 600, {1, 80, 60}}, PlacementCase{640, 480, 1920, 1080, {2, 320, 60}},
        PlacementCase{640, 480, 1279, 959, {1, 319, 239}}, PlacementCase{640, 480, 3000, 1440, {3, 540, 0}},
        // Text mode keeps the graphics screen's scale, centred in the same area.
        PlacementCase{640, 400, 640, 480, {1, 0, 40}}, PlacementCase{640, 400, 1280, 960, {2, 0, 80}},
        PlacementCase{640, 400, 1920, 1080, {2, 320, 140}}, PlacementCase{640, 400, 1280, 800, {1, 320, 200}},
        // A window smaller than the screen cuts the picture on both sides.
        PlacementCase{640, 480, 320, 240, {1, -160, -120}}, PlacementCase{640, 480, 0, 0, {1, -320, -240}}));

TEST(ScreenScaleTest, LargestWholeFactorThatFitsAndNeverBelowOne) {
  EXPECT_EQ(frame_blit::ScreenScale(1920, 1053), 2);
  EXPECT_EQ(frame_blit::ScreenScale(1366, 741), 1);
  EXPECT_EQ(frame_blit::ScreenScale(2560, 1413), 2);
  EXPECT_EQ(frame_blit::ScreenScale(3840, 2160), 4);
  EXPECT_EQ(frame_blit::ScreenScale(1280, 480), 1);
  EXPECT_EQ(frame_blit::ScreenScale(100, 100), 1);
}

// Distinct values in every byte, so a pixel written with the wrong width or order shows.
std::array<std::uint32_t, 16> TestColors() {
  std::array<std::uint32_t, 16> colors{};
  // Colour 0 is 0x01020304, and colour 1 is 0x02040608 + 0x10 = 0x02040618.
  for (std::uint32_t i = 0; i < 16; ++i) colors[i] = 0x01020304u * (i + 1) + 0x10u * i;
  return colors;
}

// Four different bytes and none of them zero, so a margin that is left cleared or written in the
// wrong byte order shows.
constexpr std::uint32_t kBlack = 0xEEDDCCBB;
// Fills buffers before a blit; where it is still found afterwards, nothing else was written.
constexpr std::uint8_t kPadding = 0x5A;

// What is left of a colour in a narrower pixel: the low bytes, so 0x01020304 in three bytes is
// 0x020304. Four bytes are handled apart because shifting a 32-bit value by 32 is undefined.
std::uint32_t Truncated(std::uint32_t value, int bytesPerPixel) {
  return bytesPerPixel == 4 ? value : value & ((1u << (8 * bytesPerPixel)) - 1);
}

// Puts the pixel together low byte first, the order in which the blit is expected to store it.
std::uint32_t ReadPixel(const std::vector<std::uint8_t>& buffer, int pitch, int bytesPerPixel, int x, int y) {
  std::uint32_t value = 0;
  const std::size_t at = static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(x) * bytesPerPixel;
  for (int b = 0; b < bytesPerPixel; ++b) value |= static_cast<std::uint32_t>(buffer[at + b]) << (8 * b);
  return value;
}

std::vector<std::uint8_t> Picture(int width, int height) {
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(width) * height);
  // The step from one index to the next is 7, or 8 after every fifth, modulo 16, so neighbours in
  // a row always differ and a shift by one column shows. The indices begin 0, 7, 14, 5, 12, 4.
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint8_t>((i * 7 + i / 5) % 16);
  return indices;
}

// The placements give only scale, x and y; the test takes the shown size from the picture's size
// times the scale.
struct BlitCase {
  int pictureWidth, pictureHeight;
  Placement placement;
  int targetWidth, targetHeight, bytesPerPixel;
};

class BlitTest : public ::testing::TestWithParam<BlitCase> {};

TEST_P(BlitTest, EveryPixelMatchesTheNearestSourcePixelOrBlack) {
  const BlitCase& c = GetParam();
  const auto picture = Picture(c.pictureWidth, c.pictureHeight);
  const auto colors = TestColors();
  const int pitch = c.targetWidth * c.bytesPerPixel + 3;  // padding after each row must stay untouched
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(pitch) * c.targetHeight, kPadding);
  frame_blit::Blit(picture.data(), c.pictureWidth, c.pictureHeight, colors, kBlack, c.placement,
                   {buffer.data(), c.targetWidth, c.targetHeight, pitch, c.bytesPerPixel});

  const Placement& p = c.placement;
  for (int y = 0; y < c.targetHeight; ++y) {
    for (int x = 0; x < c.targetWidth; ++x) {
      const int sx = x - p.x;
      const int sy = y - p.y;
      std::uint32_t expected = kBlack;
      if (sx >= 0 && sy >= 0 && sx < c.pictureWidth * p.scale && sy < c.pictureHeight * p.scale) {
        expected = colors[picture[static_cast<std::size_t>(sy / p.scale) * c.pictureWidth + sx / p.scale]];
      }
      ASSERT_EQ(ReadPixel(buffer, pitch, c.bytesPerPixel, x, y), Truncated(expected, c.bytesPerPixel))
          << "at " << x << "," << y;
    }
    for (int b = c.targetWidth * c.bytesPerPixel; b < pitch; ++b) {
      ASSERT_EQ(buffer[static_cast<std::size_t>(y) * pitch + b], kPadding) << "row " << y;
    }
  }
}

// With scale 2 at x = -3, target column 0 is shown column 3, the second copy of picture column 1,
// so the blit has to start in the middle of a repeated pixel. At x = -30 the doubled picture ends
// at -30 + 14 = -16, before the target begins.
INSTANTIATE_TEST_SUITE_P(
    Placements, BlitTest,
    ::testing::Values(
        BlitCase{7, 5, {1, 0, 0}, 7, 5, 4},      // exact fit
        BlitCase{7, 5, {1, 3, 2}, 12, 9, 4},     // black around
        BlitCase{7, 5, {2, 1, 2}, 17, 13, 4},    // doubled
        BlitCase{7, 5, {3, 2, 1}, 25, 17, 4},    // tripled
        BlitCase{7, 5, {2, -3, -1}, 9, 7, 4},    // cut on the left and top, odd offset
        BlitCase{7, 5, {3, -4, -5}, 10, 6, 4},   // cut inside a repeated pixel
        BlitCase{7, 5, {2, 4, 3}, 10, 8, 4},     // cut on the right and bottom
        BlitCase{7, 5, {2, 1, 2}, 10, 8, 4},     // cut inside a doubled pixel on the right
        BlitCase{7, 5, {1, 20, 20}, 10, 8, 4},   // wholly outside: all black
        BlitCase{7, 5, {2, -30, 1}, 10, 8, 4},   // wholly left of the target
        BlitCase{7, 5, {2, 1, 2}, 17, 13, 3},    // the other pixel widths
        BlitCase{7, 5, {3, -2, 1}, 20, 17, 2},
        BlitCase{7, 5, {1, 2, 2}, 11, 9, 1}));

TEST(BlitEdgeTest, IndexZeroShowsItsColourWhileTheMarginStaysBlack) {
  // Colour 0 carries the background colour; the margin around the screen is not the background.
  std::array<std::uint32_t, 16> colors{};
  colors[0] = 0x5555FF;
  const std::vector<std::uint8_t> picture(4, 0);
  std::vector<std::uint32_t> target(6 * 4, 1);
  frame_blit::Blit(picture.data(), 2, 2, colors, 0x000000, {1, 2, 1}, {reinterpret_cast<std::uint8_t*>(target.data()), 6, 4, 24, 4});
  const std::vector<std::uint32_t> expected = {
      0, 0, 0,        0,        0, 0,  //
      0, 0, 0x5555FF, 0x5555FF, 0, 0,  //
      0, 0, 0x5555FF, 0x5555FF, 0, 0,  //
      0, 0, 0,        0,        0, 0,
  };
  EXPECT_EQ(target, expected);
}

TEST(BlitEdgeTest, IndicesAbove15UseTheirLowFourBits) {
  auto colors = TestColors();
  const std::vector<std::uint8_t> picture = {0x10, 0xFF, 0x23};
  std::vector<std::uint32_t> target(3);
  frame_blit::Blit(picture.data(), 3, 1, colors, kBlack, {1, 0, 0}, {reinterpret_cast<std::uint8_t*>(target.data()), 3, 1, 12, 4});
  EXPECT_EQ(target, (std::vector<std::uint32_t>{colors[0], colors[15], colors[3]}));
}

TEST(BlitEdgeTest, WithoutAPictureTheWholeTargetIsBlack) {
  const auto colors = TestColors();
  std::vector<std::uint32_t> target(5 * 3, 7);
  frame_blit::Blit(nullptr, 640, 480, colors, kBlack, {1, 0, 0}, {reinterpret_cast<std::uint8_t*>(target.data()), 5, 3, 20, 4});
  EXPECT_EQ(target, std::vector<std::uint32_t>(5 * 3, kBlack));
}

TEST(BlitEdgeTest, RefusesATargetItCannotWriteSafely) {
  const auto colors = TestColors();
  const auto picture = Picture(4, 4);
  const std::vector<frame_blit::Target> bad = {
      {nullptr, 4, 4, 16, 4},  // no pixels
      {nullptr, 4, 4, 15, 4},  // rows shorter than their pixels (pointer set below)
      {nullptr, 4, 4, 16, 5},  // no such pixel width
      {nullptr, 4, 4, 16, 0},
  };
  for (std::size_t i = 0; i < bad.size(); ++i) {
    std::vector<std::uint8_t> buffer(64, kPadding);
    frame_blit::Target target = bad[i];
    if (i > 0) target.pixels = buffer.data();
    frame_blit::Blit(picture.data(), 4, 4, colors, kBlack, {1, 0, 0}, target);
    EXPECT_EQ(buffer, std::vector<std::uint8_t>(64, kPadding)) << "case " << i;
  }
}

}  // namespace
