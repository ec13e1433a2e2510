// Where a picture stands in a window of any size: a whole scale factor of the 640x480 screen,
// centred in its 4:3 area, or shrunk to fit a window too small for scale 1; and the way back
// from a window pixel to the picture pixel it shows.
#pragma once

#include "platform/base/base.h"

namespace platform::scaling {

// The base screen whose 4:3 area every picture is placed in.
using base::kScreenWidth;
using base::kScreenHeight;

// Where a picture lands in a target: its top-left corner (negative when it is cut on both
// sides) and its shown size, width x height target pixels. With `scale` 1 or more each picture
// pixel is a scale x scale square; with `scale` 0 the picture is shrunk to its shown size.
struct Placement {
  int scale = 1;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// A size in pixels.
struct Size {
  int width = 0;
  int height = 0;
};

// The largest whole factor of the 640x480 screen that fits a target (at least 1).
int ScreenScale(int targetWidth, int targetHeight);
// The window for an area of the desktop: the largest whole multiple of 640x480 that fits it,
// or, in an area smaller than 640x480, the largest 4:3 size that fits.
Size WindowSize(int areaWidth, int areaHeight);
// Places a picture in a target, centred. Where the 640x480 screen fits at scale 1 or more,
// the picture takes the largest whole factor at which it fits the screen area of that scale
// (so the text mode keeps the graphics screen's scale). In a smaller target a picture that
// fits whole stays at scale 1; one that does not is shrunk to the largest size of its own
// shape that fits (scale 0).
Placement PlacePicture(int pictureWidth, int pictureHeight, int targetWidth, int targetHeight);
// The picture pixel shown at target pixel (targetX, targetY) by `placement`, the inverse of
// PlacePicture's mapping (the picture pixel under the target pixel's centre when shrunk).
// False when the target pixel lies outside the picture.
bool PicturePoint(const Placement& placement, int pictureWidth, int pictureHeight, int targetX, int targetY,
                  int& pictureX, int& pictureY);

}  // namespace platform::scaling
