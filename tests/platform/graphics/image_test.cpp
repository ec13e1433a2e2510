// Tests of saved screen images on a bare Surface: the pause box's quarters come back whole,
// images cut at the edges, and headers that are not ours.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

#include "platform/graphics/image.h"
#include "platform/graphics/raster.h"
#include "tests/platform/graphics/surface_fixture.h"

namespace platform::graphics {
namespace {

using ImageTest = SurfaceTest;

// The four quarters that the pause box saves, the lower two reaching row 480.
struct Quarter {
  // Both corners belong to the quarter, hence the + 1 wherever a width is worked out.
  int x1, y1, x2, y2;
};
constexpr Quarter kQuarters[] = {{0, 0, 320, 240}, {320, 0, 639, 240}, {0, 240, 320, 480}, {320, 240, 639, 480}};

TEST_F(ImageTest, QuartersComeBackUnchangedIncludingRow480) {
  for (int y = 0; y < kScreenHeight; ++y) {
    // The x * y term makes the pattern change from row to row, so a quarter put back shifted or
    // with a wrong row length would differ from the original.
    for (int x = 0; x < kScreenWidth; ++x) s.At(x, y) = static_cast<std::uint8_t>((x * 7 + y * 3 + x * y) % 16);
  }
  const auto original = s.pixels;
  std::vector<std::vector<std::uint8_t>> saved;
  for (const Quarter& q : kQuarters) {
    const std::uint32_t bytes = ImageBytes(q.x1, q.y1, q.x2, q.y2);
    const std::uint32_t width = static_cast<std::uint32_t>(q.x2 - q.x1 + 1);
    EXPECT_EQ(bytes, kImageHeaderBytes + width * 241);
    // Filled with 0xEE beforehand, so the zeros expected for row 480 must have been written by
    // SaveImage and cannot be left over from the buffer.
    saved.emplace_back(bytes, std::uint8_t{0xEE});
    SaveImage(s, q.x1, q.y1, q.x2, q.y2, saved.back().data());
  }
  // Row 480 lies below the screen and is stored as 0.
  for (int i = 2; i < 4; ++i) {
    const std::uint32_t width = static_cast<std::uint32_t>(kQuarters[i].x2 - kQuarters[i].x1 + 1);
    // The lower quarters start at screen row 240, so their image row 240 is screen row 480.
    const std::uint8_t* lastRow = saved[i].data() + kImageHeaderBytes + width * 240;
    for (std::uint32_t x = 0; x < width; ++x) ASSERT_EQ(lastRow[x], 0);
  }
  s.pixels.fill(0);
  for (std::size_t i = 0; i < 4; ++i) RestoreImage(s, kQuarters[i].x1, kQuarters[i].y1, saved[i].data());
  EXPECT_EQ(s.pixels, original);
}

TEST_F(ImageTest, ImagePutPartlyOffTheScreenIsCut) {
  FillRect(s, 0, 0, 9, 9, 5);
  std::vector<std::uint8_t> image(ImageBytes(0, 0, 9, 9));
  SaveImage(s, 0, 0, 9, 9, image.data());
  s.pixels.fill(0);
  // The image is 10 by 10. Here its first 5 columns and 4 rows are visible; at (-7, -8) its last 3
  // columns and 2 rows are; at the third position none are.
  RestoreImage(s, 635, 476, image.data());
  RestoreImage(s, -7, -8, image.data());
  RestoreImage(s, -32768, 32767, image.data());
  std::set<Pixel> expected = Box(635, 476, 639, 479);
  const std::set<Pixel> corner = Box(0, 0, 2, 1);
  expected.insert(corner.begin(), corner.end());
  EXPECT_EQ(PixelsOf(5), expected);
}

TEST_F(ImageTest, ImageTakenPartlyOffTheScreenStoresZeroThere) {
  s.pixels.fill(7);
  std::vector<std::uint8_t> image(ImageBytes(-2, -1, 1, 0));
  // The corners are given in reverse and must be put in order. The image is 4 by 2: row -1 is all
  // 0, and row 0 has two zeros for x -2 and -1, then 7 for x 0 and 1.
  SaveImage(s, 1, 0, -2, -1, image.data());
  const std::vector<std::uint8_t> pixels(image.begin() + kImageHeaderBytes, image.end());
  EXPECT_EQ(pixels, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 7, 7}));
}

TEST_F(ImageTest, ImageWithADamagedHeaderDrawsNothing) {
  std::vector<std::uint8_t> image(ImageBytes(0, 0, 3, 3));
  FillRect(s, 0, 0, 3, 3, 5);
  SaveImage(s, 0, 0, 3, 3, image.data());
  s.pixels.fill(0);
  // Takes the bytes by value and counts the pixels drawn. Nothing clears the surface between
  // calls, so the undamaged image must come last, with its 4 by 4 pixels.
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

TEST_F(ImageTest, ImageOfTheWidestRectangleIsRefused) {
  // 65536 times 65536 is 2 to the 32nd, one more than 32 bits can hold, so the size is given as 0.
  // One row fewer makes 4,294,901,760 bytes, which fits together with the header.
  EXPECT_EQ(ImageBytes(-32768, -32768, 32767, 32767), 0u);
  EXPECT_EQ(ImageBytes(-32768, -32768, 32767, 32766), kImageHeaderBytes + 65536u * 65535u);
}

}  // namespace
}  // namespace platform::graphics
