// The blit from palette indices to window pixels at a whole scale factor; a shrunk picture
// goes to the area filter.
#include "platform/scaling/blit.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/scaling/shrink.h"
#include "platform/scaling/target_pixels.h"

namespace platform::scaling {
namespace {

// One picture row expanded into the target row, with the black margins left and right.
template <int N>
void ExpandRow(const std::uint8_t* source, const std::array<std::uint32_t, 16>& colors, std::uint32_t black,
               int scale, int pictureX, int clipX0, int clipX1, int targetWidth, std::uint8_t* row) {
  FillSpan<N>(row, clipX0, black);
  std::uint8_t* out = row + static_cast<std::ptrdiff_t>(clipX0) * N;
  const int count = clipX1 - clipX0;
  // Counts the whole picture pixels cut off at the left. The callers' clipping keeps clipX0 at or
  // past pictureX and clipX1 within the picture's right edge, so sx stays inside the source row.
  int sx = (clipX0 - pictureX) / scale;
  if (scale == 1) {
    for (int i = 0; i < count; ++i, out += N) Store<N>(out, colors[source[sx + i] & 15]);
  } else if (scale == 2 && (clipX0 - pictureX) % 2 == 0) {
    // Pairs work only from an even offset; an odd one starts halfway through a picture pixel and
    // takes the general branch below.
    int i = 0;
    for (; i + 1 < count; i += 2, ++sx, out += 2 * N) {
      const std::uint32_t value = colors[source[sx] & 15];
      Store<N>(out, value);
      Store<N>(out + N, value);
    }
    // An odd count means the right clip cuts the last pair, so only its first half is stored.
    if (i < count) Store<N>(out, colors[source[sx] & 15]);
  } else {
    // Each picture pixel's colour is looked up once and stored `scale` times (fewer where the
    // clip cuts its square).
    int repeat = (clipX0 - pictureX) % scale;
    for (int i = 0; i < count; ++sx) {
      const std::uint32_t value = colors[source[sx] & 15];
      // With pictureX -5, scale 3, clipX0 0 and count 6, sx starts at 1 and repeat at 2, giving
      // runs of 1, 3 and 2 target pixels.
      const int run = std::min(scale - repeat, count - i);
      for (int k = 0; k < run; ++k, out += N) Store<N>(out, value);
      i += run;
      repeat = 0;
    }
  }
  FillSpan<N>(row + static_cast<std::ptrdiff_t>(clipX1) * N, targetWidth - clipX1, black);
}

// Clips the picture to the target, then paints top to bottom: black rows, picture rows with their
// side margins, black rows. Each picture row is expanded once and copied for its repeats.
template <int N>
void BlitAs(const std::uint8_t* indices, int pictureWidth, int pictureHeight,
            const std::array<std::uint32_t, 16>& colors, std::uint32_t black, Placement placement,
            const Target& target) {
  const int scale = std::max(placement.scale, 1);
  const bool hasPicture = indices != nullptr && pictureWidth > 0 && pictureHeight > 0;
  // Widened before multiplying, since a large picture times its scale, plus the offset, could
  // overflow an int.
  const long long right = static_cast<long long>(placement.x) + static_cast<long long>(pictureWidth) * scale;
  const long long bottom = static_cast<long long>(placement.y) + static_cast<long long>(pictureHeight) * scale;
  const int clipX0 = std::clamp(placement.x, 0, target.width);
  // The lower bound clipX0 makes a picture wholly off the left edge an empty range: x -50, width
  // 10 and scale 2 give right -30, so both clips are 0.
  const int clipX1 = static_cast<int>(std::clamp<long long>(right, clipX0, target.width));
  const int clipY0 = std::clamp(placement.y, 0, target.height);
  const int clipY1 = static_cast<int>(std::clamp<long long>(bottom, clipY0, target.height));
  if (!hasPicture || clipX0 >= clipX1 || clipY0 >= clipY1) {
    for (int y = 0; y < target.height; ++y) FillSpan<N>(RowAt(target, y), target.width, black);
    return;
  }
  for (int y = 0; y < clipY0; ++y) FillSpan<N>(RowAt(target, y), target.width, black);
  // Pixels only, without the pitch's padding, so bytes past the row's width stay untouched.
  const auto rowBytes = static_cast<std::size_t>(target.width) * N;
  int y = clipY0;
  int sy = (clipY0 - placement.y) / scale;
  // Nonzero only when the top edge cuts a picture row; later rows start from 0.
  int repeat = (clipY0 - placement.y) % scale;
  while (y < clipY1) {
    std::uint8_t* first = RowAt(target, y);
    ExpandRow<N>(indices + static_cast<std::ptrdiff_t>(sy) * pictureWidth, colors, black, scale, placement.x, clipX0,
                 clipX1, target.width, first);
    // The copy carries the black margins too, as `first` is a complete target row.
    for (++y, ++repeat; repeat < scale && y < clipY1; ++y, ++repeat) std::memcpy(RowAt(target, y), first, rowBytes);
    repeat = 0;
    ++sy;
  }
  for (; y < target.height; ++y) FillSpan<N>(RowAt(target, y), target.width, black);
}

}  // namespace

void Blit(const std::uint8_t* indices, int pictureWidth, int pictureHeight, const std::array<std::uint32_t, 16>& colors,
          std::uint32_t black, Placement placement, const Target& target) {
  if (target.pixels == nullptr || target.width <= 0 || target.height <= 0) return;
  if (target.bytesPerPixel < 1 || target.bytesPerPixel > 4) return;
  // Also turns away a negative pitch, so rows must run downwards in memory.
  if (target.pitch < target.width * target.bytesPerPixel) return;
  // Must come before the switch, because BlitAs would raise a scale below 1 to 1 and draw the
  // picture unshrunk.
  if (placement.scale < 1) {
    Shrink(indices, pictureWidth, pictureHeight, colors, black, placement, target);
    return;
  }
  switch (target.bytesPerPixel) {
    case 1: BlitAs<1>(indices, pictureWidth, pictureHeight, colors, black, placement, target); break;
    case 2: BlitAs<2>(indices, pictureWidth, pictureHeight, colors, black, placement, target); break;
    case 3: BlitAs<3>(indices, pictureWidth, pictureHeight, colors, black, placement, target); break;
    default: BlitAs<4>(indices, pictureWidth, pictureHeight, colors, black, placement, target); break;
  }
}

}  // namespace platform::scaling
