// The window blit: whole-factor scaling, the black margins, and pixel formats of every width,
// checked against a pixel-by-pixel reference; and the shrink's first checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/scaling/blit.h"
#include "platform/scaling/placement.h"

namespace {

using platform::scaling::Placement;

// Distinct values in every byte, so a pixel written with the wrong width or order shows.
std::array<std::uint32_t, 16> TestColors() {
  std::array<std::uint32_t, 16> colors{};
  // Entry 0 is 0x01020304 and entry 1 is 0x02040608 + 0x10 = 0x02040618. The low byte alone is 20
  // * i + 4 modulo 256, different for all 16 entries, so even one-byte pixels tell the colours
  // apart.
  for (std::uint32_t i = 0; i < 16; ++i) colors[i] = 0x01020304u * (i + 1) + 0x10u * i;
  return colors;
}

// Not zero on purpose of the checks: a margin that was merely cleared, or written with its bytes
// in another order, does not compare equal.
constexpr std::uint32_t kBlack = 0xEEDDCCBB;
// Fills a buffer before the blit, so a byte that must not be written can be checked afterwards.
constexpr std::uint8_t kPadding = 0x5A;

// What is left of a colour in a narrower pixel: with 2 bytes the mask is 0xFFFF and 0xEEDDCCBB
// becomes 0xCCBB. Four bytes are handled apart because shifting a 32-bit value by 32 is undefined.
std::uint32_t Truncated(std::uint32_t value, int bytesPerPixel) {
  return bytesPerPixel == 4 ? value : value & ((1u << (8 * bytesPerPixel)) - 1);
}

// Puts the pixel together byte by byte, lowest byte first, so it needs no alignment and works for
// 3-byte pixels: BB CC DD reads as 0xDDCCBB.
std::uint32_t ReadPixel(const std::vector<std::uint8_t>& buffer, int pitch, int bytesPerPixel, int x, int y) {
  std::uint32_t value = 0;
  const std::size_t at = static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(x) * bytesPerPixel;
  for (int b = 0; b < bytesPerPixel; ++b) value |= static_cast<std::uint32_t>(buffer[at + b]) << (8 * b);
  return value;
}

std::vector<std::uint8_t> Picture(int width, int height) {
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(width) * height);
  // Neighbours in a row differ by 7 or 8 modulo 16, so a picture read one column off is noticed.
  // The first six indices are 0, 7, 14, 5, 12, 4.
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint8_t>((i * 7 + i / 5) % 16);
  return indices;
}

// The placement is given as scale, x and y. Negative offsets push the picture past the left or top
// edge of the target, so that part of it is cut off.
struct BlitCase {
  int pictureWidth, pictureHeight;
  Placement placement;
  int targetWidth, targetHeight, bytesPerPixel;
};

class BlitTest : public ::testing::TestWithParam<BlitCase> {};

// Works out each target pixel on its own, by division, and compares it with what Blit wrote for
// the whole target at once.
TEST_P(BlitTest, EveryPixelMatchesTheNearestSourcePixelOrBlack) {
  const BlitCase& c = GetParam();
  const auto picture = Picture(c.pictureWidth, c.pictureHeight);
  const auto colors = TestColors();
  const int pitch = c.targetWidth * c.bytesPerPixel + 3;  // padding after each row must stay untouched
  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(pitch) * c.targetHeight, kPadding);
  platform::scaling::Blit(picture.data(), c.pictureWidth, c.pictureHeight, colors, kBlack, c.placement,
                   {buffer.data(), c.targetWidth, c.targetHeight, pitch, c.bytesPerPixel});

  const Placement& p = c.placement;
  for (int y = 0; y < c.targetHeight; ++y) {
    for (int x = 0; x < c.targetWidth; ++x) {
      // The position inside the enlarged picture, negative to the left of it or above it.
      const int sx = x - p.x;
      const int sy = y - p.y;
      std::uint32_t expected = kBlack;
      // The signs are tested before the division below, since integer division rounds towards
      // zero: at scale 2, -1 / 2 is 0 and would pass for the first column.
      if (sx >= 0 && sy >= 0 && sx < c.pictureWidth * p.scale && sy < c.pictureHeight * p.scale) {
        // At scale 2 with x = 1, target column 4 gives sx = 3 and so picture column 3 / 2 = 1.
        expected = colors[picture[static_cast<std::size_t>(sy / p.scale) * c.pictureWidth + sx / p.scale]];
      }
      ASSERT_EQ(ReadPixel(buffer, pitch, c.bytesPerPixel, x, y), Truncated(expected, c.bytesPerPixel))
          << "at " << x << "," << y;
    }
    // From the end of the last pixel to the start of the next row: at 7 pixels of 4 bytes the
    // pitch is 31, and bytes 28 to 30 must still hold the filler.
    for (int b = c.targetWidth * c.bytesPerPixel; b < pitch; ++b) {
      ASSERT_EQ(buffer[static_cast<std::size_t>(y) * pitch + b], kPadding) << "row " << y;
    }
  }
}

// The cut cases start or stop within a repeated pixel: with scale 2 and x = -3, target column 0
// lies at sx = 3, the second half of picture column 1. The last three repeat the check for pixels
// of 3, 2 and 1 bytes.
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
  // Starts at 1, which is neither colour, so a pixel Blit skipped would show.
  std::vector<std::uint32_t> target(6 * 4, 1);
  platform::scaling::Blit(picture.data(), 2, 2, colors, 0x000000, {1, 2, 1}, {reinterpret_cast<std::uint8_t*>(target.data()), 6, 4, 24, 4});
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
  // Masked with 15 these are 0, 15 and 3. The colour table has only 16 entries, so an unmasked
  // index would read beyond it.
  const std::vector<std::uint8_t> picture = {0x10, 0xFF, 0x23};
  std::vector<std::uint32_t> target(3);
  platform::scaling::Blit(picture.data(), 3, 1, colors, kBlack, {1, 0, 0}, {reinterpret_cast<std::uint8_t*>(target.data()), 3, 1, 12, 4});
  EXPECT_EQ(target, (std::vector<std::uint32_t>{colors[0], colors[15], colors[3]}));
}

TEST(BlitEdgeTest, WithoutAPictureTheWholeTargetIsBlack) {
  const auto colors = TestColors();
  std::vector<std::uint32_t> target(5 * 3, 7);
  // The size still says 640x480 though there is no picture, so the null pointer has to be noticed
  // before the size is used for reading.
  platform::scaling::Blit(nullptr, 640, 480, colors, kBlack, {1, 0, 0}, {reinterpret_cast<std::uint8_t*>(target.data()), 5, 3, 20, 4});
  EXPECT_EQ(target, std::vector<std::uint32_t>(5 * 3, kBlack));
}

// A refused target is left wholly alone: no partial drawing and no margin.
TEST(BlitEdgeTest, RefusesATargetItCannotWriteSafely) {
  const auto colors = TestColors();
  const auto picture = Picture(4, 4);
  const std::vector<platform::scaling::Target> bad = {
      {nullptr, 4, 4, 16, 4},  // no pixels
      {nullptr, 4, 4, 15, 4},  // rows shorter than their pixels (pointer set below)
      {nullptr, 4, 4, 16, 5},  // no such pixel width
      {nullptr, 4, 4, 16, 0},
  };
  for (std::size_t i = 0; i < bad.size(); ++i) {
    std::vector<std::uint8_t> buffer(64, kPadding);
    platform::scaling::Target target = bad[i];
    // Case 0 keeps its null pointer and so tests only that the call returns; the others get real
    // memory, so that their pitch or pixel width is the sole reason to refuse.
    if (i > 0) target.pixels = buffer.data();
    platform::scaling::Blit(picture.data(), 4, 4, colors, kBlack, {1, 0, 0}, target);
    EXPECT_EQ(buffer, std::vector<std::uint8_t>(64, kPadding)) << "case " << i;
  }
}

// Shrinking: the area filter, with 0xRRGGBB pixels in 32 bits and an opaque alpha byte.
constexpr std::array<std::uint32_t, 4> kChannels = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
// Serves both as the alpha bits to add to a colour and, by itself, as opaque black for the margin.
constexpr std::uint32_t kOpaque = 0xFF000000;

std::array<std::uint32_t, 16> GrayColors() {
  std::array<std::uint32_t, 16> colors{};
  // 17 * 15 = 255, so the 16 levels span the full range, and the multiplication copies the level
  // into all three channels: index 9 is 153, or 0xFF999999.
  for (std::uint32_t i = 0; i < 16; ++i) colors[i] = kOpaque | (i * 17) * 0x010101u;
  return colors;
}

// Blits a picture in the grey palette and returns the target. Callers pass a placement of scale 0,
// where the last two numbers give the shown size; empty channels turn the averaging off.
std::vector<std::uint32_t> Shrink(const std::vector<std::uint8_t>& picture, int pictureWidth, int pictureHeight,
                                  Placement placement, int targetWidth, int targetHeight,
                                  std::array<std::uint32_t, 4> channels = kChannels) {
  // The filler is no grey of the palette, so a pixel left unwritten fails the comparison.
  std::vector<std::uint32_t> target(static_cast<std::size_t>(targetWidth) * targetHeight, 0x12345678);
  platform::scaling::Target t{reinterpret_cast<std::uint8_t*>(target.data()), targetWidth, targetHeight, targetWidth * 4, 4};
  t.channelMasks = channels;
  platform::scaling::Blit(picture.data(), pictureWidth, pictureHeight, GrayColors(), kOpaque, placement, t);
  return target;
}

TEST(ShrinkTest, HalfSizeIsTheMeanOfEachTwoByTwoBlock) {
  // Grey levels 0, 1, 2, 3 (x17) in each block: the mean 1.5 x 17 = 25.5 rounds to 26.
  const std::vector<std::uint8_t> picture = {0, 1, 15, 15,  //
                                             2, 3, 15, 15,  //
                                             4, 4, 0,  8,   //
                                             4, 4, 0,  0};
  // The other blocks: four 15s stay 255, four 4s give 4 * 17 = 68, and 0, 8, 0, 0 have the mean 2,
  // which is 34.
  const auto target = Shrink(picture, 4, 4, {0, 0, 0, 2, 2}, 2, 2);
  EXPECT_EQ(target, (std::vector<std::uint32_t>{kOpaque | 26 * 0x010101u, kOpaque | 255 * 0x010101u,
                                                kOpaque | 68 * 0x010101u, kOpaque | 34 * 0x010101u}));
}

TEST(ShrinkTest, AFlatPictureStaysFlatAndTheRestIsBlack) {
  const std::vector<std::uint8_t> picture(64 * 48, 9);
  const Placement placement{0, 3, 2, 40, 30};
  // 64 to 40 is 1.6 picture pixels for each target pixel, so pixels are shared between neighbours.
  // The shares must add up to exactly one, or the flat 153 would drift.
  const auto target = Shrink(picture, 64, 48, placement, 47, 35);
  for (int y = 0; y < 35; ++y) {
    for (int x = 0; x < 47; ++x) {
      // The picture covers columns 3 to 42 and rows 2 to 31, leaving a margin on all four sides.
      const bool inside = x >= 3 && x < 43 && y >= 2 && y < 32;
      ASSERT_EQ(target[static_cast<std::size_t>(y) * 47 + x], inside ? GrayColors()[9] : kOpaque) << x << "," << y;
    }
  }
}

// A line one picture pixel thick shows in the shrunk picture wherever it lies: it darkens
// at least one target row by a good share of its contrast.
struct LineCase {
  int pictureSize, shownSize;
};

class ShrinkLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ShrinkLineTest, AThinLineNeverVanishes) {
  const LineCase& c = GetParam();
  // Each row is tried, because how the line is split between target rows depends on where it lies.
  for (int row = 0; row < c.pictureSize; ++row) {
    std::vector<std::uint8_t> picture(static_cast<std::size_t>(c.pictureSize) * c.pictureSize, 15);
    for (int x = 0; x < c.pictureSize; ++x) picture[static_cast<std::size_t>(row) * c.pictureSize + x] = 0;
    const auto target = Shrink(picture, c.pictureSize, c.pictureSize, {0, 0, 0, c.shownSize, c.shownSize}, c.shownSize,
                               c.shownSize);
    // The limit for 6 shown as 5 is 255 - 255 * 5 / 12 = 149. A target row covers 1.2 picture
    // rows, so half a line darkens it by 0.5 / 1.2, or 5/12 of the contrast.
    std::uint32_t darkest = 255;
    // The line runs the full width, so the first column stands for the row, and in a grey the low
    // byte gives the level.
    for (int y = 0; y < c.shownSize; ++y) darkest = std::min(darkest, target[static_cast<std::size_t>(y) * c.shownSize] & 0xFFu);
    // A target row covers pictureSize/shownSize rows, so the line is at least half of one.
    EXPECT_LE(darkest, 255u - 255u * static_cast<unsigned>(c.shownSize) / static_cast<unsigned>(2 * c.pictureSize))
        << "line at row " << row;
  }
}

// The ratios run from 1.2 to about 2.7, nearly all of them fractional; 16 to 8 is the whole factor
// 2.
INSTANTIATE_TEST_SUITE_P(Ratios, ShrinkLineTest,
                         ::testing::Values(LineCase{6, 5}, LineCase{12, 10}, LineCase{48, 40}, LineCase{10, 7},
                                           LineCase{30, 11}, LineCase{16, 8}));

TEST(ShrinkTest, WithoutChannelsEachPixelTakesThePicturePixelUnderItsCentre) {
  std::vector<std::uint8_t> picture(6 * 3);
  // The indices run from 0 to 17, so the last two go past the palette and are masked: 17 shows as
  // colour 1.
  for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<std::uint8_t>(i);
  // Six columns shown as four are 1.5 apart, the first centre at 0.5 * 1.5 = 0.75. Rounded down,
  // the centres give columns 0, 2, 3 and 5 of rows 0 and 2, and row 2 starts at index 12.
  const auto target = Shrink(picture, 6, 3, {0, 1, 0, 4, 2}, 6, 2, {});
  const auto colors = GrayColors();
  // Columns 0.75, 2.25, 3.75, 5.25 and rows 0.75, 2.25 of the picture.
  EXPECT_EQ(target, (std::vector<std::uint32_t>{kOpaque, colors[0], colors[2], colors[3], colors[5], kOpaque,  //
                                                kOpaque, colors[12], colors[14], colors[15], colors[17 & 15], kOpaque}));
}

TEST(ShrinkTest, EveryPixelWidthKeepsItsRowPadding) {
  const std::vector<std::uint8_t> picture(8 * 8, 15);
  for (const int bytesPerPixel : {1, 2, 3, 4}) {
    const int pitch = 5 * bytesPerPixel + 3;
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(pitch) * 4, kPadding);
    platform::scaling::Target target{buffer.data(), 5, 4, pitch, bytesPerPixel};
    // Three channels of four bits and no alpha, the low 12 bits of a pixel.
    target.channelMasks = {0xF00u, 0x0F0u, 0x00Fu, 0};
    std::array<std::uint32_t, 16> colors{};
    // All three channels full. The picture holds nothing but index 15, so averaging has to give
    // back 0xFFF, of which a one-byte pixel keeps 0xFF.
    colors[15] = 0xFFFu;
    platform::scaling::Blit(picture.data(), 8, 8, colors, 0, {0, 1, 0, 4, 4}, target);
    for (int y = 0; y < 4; ++y) {
      // Column 0 is margin, as the picture starts at x = 1. Zero differs from the filler, so this
      // also shows that the margin was written.
      EXPECT_EQ(ReadPixel(buffer, pitch, bytesPerPixel, 0, y), 0u) << bytesPerPixel;
      for (int x = 1; x < 5; ++x) {
        EXPECT_EQ(ReadPixel(buffer, pitch, bytesPerPixel, x, y), Truncated(0xFFFu, bytesPerPixel)) << bytesPerPixel;
      }
      for (int b = 5 * bytesPerPixel; b < pitch; ++b) EXPECT_EQ(buffer[static_cast<std::size_t>(y) * pitch + b], kPadding);
    }
  }
}

}  // namespace
