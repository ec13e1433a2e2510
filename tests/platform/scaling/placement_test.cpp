// The placement of a picture in a window: the scale in the 4:3 screen area, the centring, the
// window for a desktop area, and the way back from a window pixel to the picture.
#include <gtest/gtest.h>

#include "platform/scaling/placement.h"

namespace {

using platform::scaling::Placement;

struct PlacementCase {
  int pictureWidth, pictureHeight, targetWidth, targetHeight;
  Placement expected;
};

class PlacePictureTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlacePictureTest, ShowsThePictureWholeAndCentred) {
  const PlacementCase& c = GetParam();
  const Placement p = platform::scaling::PlacePicture(c.pictureWidth, c.pictureHeight, c.targetWidth, c.targetHeight);
  EXPECT_EQ(p.scale, c.expected.scale);
  EXPECT_EQ(p.x, c.expected.x);
  EXPECT_EQ(p.y, c.expected.y);
  EXPECT_EQ(p.width, c.expected.width);
  EXPECT_EQ(p.height, c.expected.height);
  if (c.targetWidth > 0 && c.targetHeight > 0) {
    // Whole: inside the target.
    EXPECT_GE(p.x, 0);
    EXPECT_GE(p.y, 0);
    EXPECT_LE(p.x + p.width, c.targetWidth);
    EXPECT_LE(p.y + p.height, c.targetHeight);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, PlacePictureTest,
    ::testing::Values(
        // Graphics screen: fills an exact window, centred in a larger one.
        PlacementCase{640, 480, 640, 480, {1, 0, 0, 640, 480}}, PlacementCase{640, 480, 1280, 960, {2, 0, 0, 1280, 960}},
        PlacementCase{640, 480, 800, 600, {1, 80, 60, 640, 480}},
        PlacementCase{640, 480, 1920, 1080, {2, 320, 60, 1280, 960}},
        PlacementCase{640, 480, 1279, 959, {1, 319, 239, 640, 480}},
        PlacementCase{640, 480, 3000, 1440, {3, 540, 0, 1920, 1440}},
        PlacementCase{640, 480, 1000, 900, {1, 180, 210, 640, 480}},
        // Text mode keeps the graphics screen's scale, centred in the same area.
        PlacementCase{640, 400, 640, 480, {1, 0, 40, 640, 400}}, PlacementCase{640, 400, 1280, 960, {2, 0, 80, 1280, 800}},
        PlacementCase{640, 400, 1920, 1080, {2, 320, 140, 1280, 800}},
        PlacementCase{640, 400, 1280, 800, {1, 320, 200, 640, 400}},
        // Smaller than the screen: shrunk to the largest size of its shape that fits.
        PlacementCase{640, 480, 320, 240, {0, 0, 0, 320, 240}}, PlacementCase{640, 480, 640, 400, {0, 53, 0, 533, 400}},
        PlacementCase{640, 480, 300, 200, {0, 17, 0, 266, 200}}, PlacementCase{640, 480, 639, 2000, {0, 0, 760, 639, 479}},
        PlacementCase{640, 480, 1, 1, {0, 0, 0, 1, 1}}, PlacementCase{640, 480, 0, 0, {0, 0, 0, 0, 0}},
        // The text mode fits a 640x400 display at scale 1; below that it is shrunk too.
        PlacementCase{640, 400, 640, 400, {1, 0, 0, 640, 400}}, PlacementCase{640, 400, 700, 420, {1, 30, 10, 640, 400}},
        PlacementCase{640, 400, 300, 200, {0, 0, 6, 300, 187}}));

TEST(ScreenScaleTest, LargestWholeFactorThatFitsAndNeverBelowOne) {
  EXPECT_EQ(platform::scaling::ScreenScale(1920, 1053), 2);
  EXPECT_EQ(platform::scaling::ScreenScale(1366, 741), 1);
  EXPECT_EQ(platform::scaling::ScreenScale(2560, 1413), 2);
  EXPECT_EQ(platform::scaling::ScreenScale(3840, 2160), 4);
  EXPECT_EQ(platform::scaling::ScreenScale(1280, 480), 1);
  EXPECT_EQ(platform::scaling::ScreenScale(100, 100), 1);
}

struct WindowSizeCase {
  int areaWidth, areaHeight, width, height;
};

class WindowSizeTest : public ::testing::TestWithParam<WindowSizeCase> {};

TEST_P(WindowSizeTest, FitsTheDesktopArea) {
  const WindowSizeCase& c = GetParam();
  const platform::scaling::Size size = platform::scaling::WindowSize(c.areaWidth, c.areaHeight);
  EXPECT_EQ(size.width, c.width);
  EXPECT_EQ(size.height, c.height);
}

INSTANTIATE_TEST_SUITE_P(Desktops, WindowSizeTest,
                         ::testing::Values(WindowSizeCase{1920, 1053, 1280, 960}, WindowSizeCase{1024, 768, 640, 480},
                                           WindowSizeCase{640, 480, 640, 480}, WindowSizeCase{640, 400, 533, 400},
                                           WindowSizeCase{600, 800, 600, 450}, WindowSizeCase{800, 300, 400, 300}));

// The mapping back from the target to the picture, which pointer input relies on.
class PicturePointTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PicturePointTest, EveryShownPixelMapsBackIntoThePictureInOrder) {
  const PlacementCase& c = GetParam();
  const Placement p = platform::scaling::PlacePicture(c.pictureWidth, c.pictureHeight, c.targetWidth, c.targetHeight);
  int px = -1;
  int py = -1;
  // The corner pixels reach the picture's corners: within the part of the picture one
  // target pixel covers.
  ASSERT_TRUE(platform::scaling::PicturePoint(p, c.pictureWidth, c.pictureHeight, p.x, p.y, px, py));
  EXPECT_LE(px * p.width, c.pictureWidth);
  EXPECT_LE(py * p.height, c.pictureHeight);
  ASSERT_TRUE(platform::scaling::PicturePoint(p, c.pictureWidth, c.pictureHeight, p.x + p.width - 1, p.y + p.height - 1, px, py));
  EXPECT_LE((c.pictureWidth - 1 - px) * p.width, c.pictureWidth);
  EXPECT_LE((c.pictureHeight - 1 - py) * p.height, c.pictureHeight);
  EXPECT_FALSE(platform::scaling::PicturePoint(p, c.pictureWidth, c.pictureHeight, p.x - 1, p.y, px, py));
  EXPECT_FALSE(platform::scaling::PicturePoint(p, c.pictureWidth, c.pictureHeight, p.x, p.y - 1, px, py));
  EXPECT_FALSE(platform::scaling::PicturePoint(p, c.pictureWidth, c.pictureHeight, p.x + p.width, p.y, px, py));
  EXPECT_FALSE(platform::scaling::PicturePoint(p, c.pictureWidth, c.pictureHeight, p.x, p.y + p.height, px, py));
  // Along the diagonal the picture point never goes back, and a whole scale gives its square.
  int lastX = -1;
  for (int t = 0; t < std::min(p.width, p.height); ++t) {
    ASSERT_TRUE(platform::scaling::PicturePoint(p, c.pictureWidth, c.pictureHeight, p.x + t, p.y + t, px, py));
    EXPECT_GE(px, lastX);
    lastX = px;
    if (p.scale >= 1) {
      EXPECT_EQ(px, t / p.scale);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, PicturePointTest,
                         ::testing::Values(PlacementCase{640, 480, 1920, 1080, {}}, PlacementCase{640, 480, 800, 600, {}},
                                           PlacementCase{640, 400, 1280, 960, {}}, PlacementCase{640, 480, 640, 400, {}},
                                           PlacementCase{640, 480, 300, 200, {}}, PlacementCase{640, 400, 300, 200, {}}));

}  // namespace
