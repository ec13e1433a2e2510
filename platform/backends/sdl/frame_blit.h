// Turns a palette-indexed picture into window pixels: a whole scale factor, nearest
// neighbour, centred in the 4:3 screen area, black around. No SDL here, so it is tested and
// measured on plain buffers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace frame_blit {

// The base screen whose 4:3 area every picture is placed in.
inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;

// Where a picture lands in a target: its scale and its top-left corner (negative when the
// target is smaller than the picture and it is cut on both sides).
struct Placement {
  int scale = 1;
  int x = 0;
  int y = 0;
};

// The largest whole factor of the 640x480 screen that fits a target (at least 1).
int ScreenScale(int targetWidth, int targetHeight);
// Places a picture in the screen area of a target: the largest whole factor at which it
// fits that area (at least 1), centred in it, the area centred in the target.
Placement PlacePicture(int pictureWidth, int pictureHeight, int targetWidth, int targetHeight);

// A target of pixels `bytesPerPixel` (1 to 4) wide, rows `pitch` bytes apart.
struct Target {
  std::uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int pitch = 0;
  int bytesPerPixel = 4;
};

// Draws the picture at `placement` and fills the rest of the target with `black`.
// colors[i] is the target's pixel value for index i (an index above 15 uses its low four
// bits); values are stored in native byte order, as wide as the target's pixels.
void Blit(const std::uint8_t* indices, int pictureWidth, int pictureHeight, const std::array<std::uint32_t, 16>& colors,
          std::uint32_t black, Placement placement, const Target& target);

}  // namespace frame_blit
