// The placement of a picture in a target: the scale, the centring, and the way back.
#include "platform/scaling/placement.h"

#include <algorithm>

namespace platform::scaling {

// Works out in whole pixels how large a picture is shown and where it stands. The screen scale
// sets the window size and caps a picture's own scale. The resulting placement then drives the
// reverse lookup, whose branch follows its scale. Nothing is kept between calls.
int ScreenScale(int targetWidth, int targetHeight) {
  return std::max(1, std::min(targetWidth / kScreenWidth, targetHeight / kScreenHeight));
}

Size WindowSize(int areaWidth, int areaHeight) {
  // Tested first because ScreenScale gives 1 even where the screen does not fit.
  if (areaWidth >= kScreenWidth && areaHeight >= kScreenHeight) {
    const int scale = ScreenScale(areaWidth, areaHeight);
    return {kScreenWidth * scale, kScreenHeight * scale};
  }
  // At least 3 high, so that the width comes out as 4 and not zero even for an empty area.
  const int height = std::max(3, std::min(areaHeight, areaWidth * kScreenHeight / kScreenWidth));
  return {height * kScreenWidth / kScreenHeight, height};
}

Placement PlacePicture(int pictureWidth, int pictureHeight, int targetWidth, int targetHeight) {
  if (pictureWidth <= 0 || pictureHeight <= 0) return {};
  targetWidth = std::max(targetWidth, 0);
  targetHeight = std::max(targetHeight, 0);
  const auto centred = [&](int scale, int width, int height) {
    return Placement{scale, (targetWidth - width) / 2, (targetHeight - height) / 2, width, height};
  };
  if (targetWidth >= kScreenWidth && targetHeight >= kScreenHeight) {
    const int areaScale = ScreenScale(targetWidth, targetHeight);
    const int areaWidth = kScreenWidth * areaScale;
    const int areaHeight = kScreenHeight * areaScale;
    // Measured against the screen area, not the target: 640x400 in 1920x1200 gets 2, though 3
    // would fit.
    const int scale = std::max(1, std::min(areaWidth / pictureWidth, areaHeight / pictureHeight));
    if (pictureWidth * scale <= targetWidth && pictureHeight * scale <= targetHeight) {
      return centred(scale, pictureWidth * scale, pictureHeight * scale);
    }
  }
  if (pictureWidth <= targetWidth && pictureHeight <= targetHeight) return centred(1, pictureWidth, pictureHeight);
  // Without this the minimum of one pixel below would put a picture in an empty target.
  if (targetWidth == 0 || targetHeight == 0) return centred(0, 0, 0);
  // The largest size of the picture's own shape that fits: full width, or else full height.
  long long width = targetWidth;
  long long height = static_cast<long long>(pictureHeight) * targetWidth / pictureWidth;
  // 720x400 in 600x300: full width needs height 333, so height becomes 300 and width 540.
  if (height > targetHeight) {
    height = targetHeight;
    width = static_cast<long long>(pictureWidth) * targetHeight / pictureHeight;
  }
  return centred(0, static_cast<int>(std::max(1LL, width)), static_cast<int>(std::max(1LL, height)));
}

bool PicturePoint(const Placement& placement, int pictureWidth, int pictureHeight, int targetX, int targetY,
                  int& pictureX, int& pictureY) {
  const long long dx = static_cast<long long>(targetX) - placement.x;
  const long long dy = static_cast<long long>(targetY) - placement.y;
  long long px = 0;
  long long py = 0;
  if (placement.scale >= 1) {
    // Checked before dividing, since -1 / 2 rounds to 0 and would hit the first pixel.
    if (dx < 0 || dy < 0) return false;
    px = dx / placement.scale;
    py = dy / placement.scale;
  } else {
    // A zero width or height also ends here, before it can divide.
    if (dx < 0 || dy < 0 || dx >= placement.width || dy >= placement.height) return false;
    // Four pixels shown as two: dx 0 and 1 give 1 and 3.
    px = (2 * dx + 1) * pictureWidth / (2LL * placement.width);
    py = (2 * dy + 1) * pictureHeight / (2LL * placement.height);
  }
  // The far edges of the scaled case; the outputs stay untouched on false.
  if (px >= pictureWidth || py >= pictureHeight) return false;
  pictureX = static_cast<int>(px);
  pictureY = static_cast<int>(py);
  return true;
}

}  // namespace platform::scaling
