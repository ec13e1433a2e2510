// The blit from palette indices to window pixels: whole-factor scaling, or shrinking with an
// area filter.
#include "platform/backends/sdl/frame_blit.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace platform::backends::sdl {
namespace {

// Draws a picture of palette indices into a window's pixel buffer and maps window points back to
// picture points. PlacePicture turns the picture and target sizes into a Placement, whose scale is
// at least 1 for whole-factor drawing and 0 for a shrink to its width and height. Blit checks the
// target, then branches on that scale: BlitAs repeats pixels and rows, while ShrinkAs averages the
// picture pixels that AxisTaps assigns to each target pixel. PicturePoint needs the Placement the
// picture was drawn with, or a press lands on the wrong pixel. Nothing is kept between calls.
template <int N>
inline void Store(std::uint8_t* p, std::uint32_t value) {
  if constexpr (N == 3) {
    // Three-byte pixels are laid out low byte first, as SDL does on little-endian machines.
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
    p[2] = static_cast<std::uint8_t>(value >> 16);
  } else if constexpr (N == 4) {
    std::memcpy(p, &value, 4);
  } else if constexpr (N == 2) {
    const auto narrow = static_cast<std::uint16_t>(value);
    std::memcpy(p, &narrow, 2);
  } else {
    *p = static_cast<std::uint8_t>(value);
  }
}

template <int N>
void FillSpan(std::uint8_t* p, int count, std::uint32_t value) {
  if constexpr (N == 1) {
    // A negative count would turn into a huge size_t, so it is stopped here; the loop for wider
    // pixels simply does not run.
    if (count > 0) std::memset(p, static_cast<std::uint8_t>(value), static_cast<std::size_t>(count));
  } else {
    for (int i = 0; i < count; ++i) Store<N>(p + static_cast<std::ptrdiff_t>(i) * N, value);
  }
}

// One picture row expanded into the target row, with the black margins left and right.
template <int N>
void ExpandRow(const std::uint8_t* source, const std::array<std::uint32_t, 16>& colors, std::uint32_t black,
               int scale, int pictureX, int clipX0, int clipX1, int targetWidth, std::uint8_t* row) {
  FillSpan<N>(row, clipX0, black);
  std::uint8_t* out = row + static_cast<std::ptrdiff_t>(clipX0) * N;
  const int count = clipX1 - clipX0;
  // The first visible column may fall inside an enlarged pixel: with pictureX -40, clipX0 0 and
  // scale 3 it starts at source pixel 13, one column in. BlitAs clips so that clipX0 is never left
  // of pictureX, which keeps the quotient and remainder from going negative.
  int sx = (clipX0 - pictureX) / scale;
  if (scale == 1) {
    for (int i = 0; i < count; ++i, out += N) Store<N>(out, colors[source[sx + i] & 15]);
  } else if (scale == 2 && (clipX0 - pictureX) % 2 == 0) {
    // Two columns share one colour lookup, which works only when the visible part starts on a
    // whole source pixel; an odd offset takes the general loop below.
    int i = 0;
    for (; i + 1 < count; i += 2, ++sx, out += 2 * N) {
      const std::uint32_t value = colors[source[sx] & 15];
      Store<N>(out, value);
      Store<N>(out + N, value);
    }
    if (i < count) Store<N>(out, colors[source[sx] & 15]);
  } else {
    int repeat = (clipX0 - pictureX) % scale;
    for (int i = 0; i < count; ++i, out += N) {
      Store<N>(out, colors[source[sx] & 15]);
      if (++repeat == scale) {
        repeat = 0;
        ++sx;
      }
    }
  }
  FillSpan<N>(row + static_cast<std::ptrdiff_t>(clipX1) * N, targetWidth - clipX1, black);
}

template <int N>
void BlitAs(const std::uint8_t* indices, int pictureWidth, int pictureHeight,
            const std::array<std::uint32_t, 16>& colors, std::uint32_t black, Placement placement,
            const Target& target) {
  const auto rowAt = [&](int y) { return target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch; };
  const int scale = std::max(placement.scale, 1);
  const bool hasPicture = indices != nullptr && pictureWidth > 0 && pictureHeight > 0;
  // Widened before multiplying, so that a large picture times its scale cannot overflow int before
  // it is clamped to the target.
  const long long right = static_cast<long long>(placement.x) + static_cast<long long>(pictureWidth) * scale;
  const long long bottom = static_cast<long long>(placement.y) + static_cast<long long>(pictureHeight) * scale;
  const int clipX0 = std::clamp(placement.x, 0, target.width);
  const int clipX1 = static_cast<int>(std::clamp<long long>(right, clipX0, target.width));
  const int clipY0 = std::clamp(placement.y, 0, target.height);
  const int clipY1 = static_cast<int>(std::clamp<long long>(bottom, clipY0, target.height));
  if (!hasPicture || clipX0 >= clipX1 || clipY0 >= clipY1) {
    for (int y = 0; y < target.height; ++y) FillSpan<N>(rowAt(y), target.width, black);
    return;
  }
  for (int y = 0; y < clipY0; ++y) FillSpan<N>(rowAt(y), target.width, black);
  const auto rowBytes = static_cast<std::size_t>(target.width) * N;
  int y = clipY0;
  int sy = (clipY0 - placement.y) / scale;
  int repeat = (clipY0 - placement.y) % scale;
  while (y < clipY1) {
    std::uint8_t* first = rowAt(y);
    ExpandRow<N>(indices + static_cast<std::ptrdiff_t>(sy) * pictureWidth, colors, black, scale, placement.x, clipX0,
                 clipX1, target.width, first);
    // A picture row is expanded once and copied for its other repeats, margins included. Only the
    // pixels are copied, not the padding up to the pitch.
    for (++y, ++repeat; repeat < scale && y < clipY1; ++y, ++repeat) std::memcpy(rowAt(y), first, rowBytes);
    repeat = 0;
    ++sy;
  }
  for (; y < target.height; ++y) FillSpan<N>(rowAt(y), target.width, black);
}

// One picture pixel's share of a target pixel along an axis: its index and its part of the
// target pixel, in 1/kTapUnit.
struct Tap {
  int source = 0;
  int weight = 0;
};

// The weights of one target pixel add up to this along each axis, so a blended pixel is
// divided by a shift, not a division per channel.
constexpr int kTapShift = 8;
constexpr int kTapUnit = 1 << kTapShift;

// For each of `shown` target pixels along an axis, the picture pixels it covers: taps[first[t]]
// up to taps[first[t + 1]], each weighted by the length it covers (what rounding leaves goes
// to the largest). Without blending, each target pixel takes the picture pixel under its centre.
void AxisTaps(int source, int shown, bool blend, std::vector<int>& first, std::vector<Tap>& taps) {
  first.assign(static_cast<std::size_t>(shown) + 1, 0);
  taps.clear();
  for (int t = 0; t < shown; ++t) {
    first[static_cast<std::size_t>(t)] = static_cast<int>(taps.size());
    if (!blend) {
      // Doubling both sides keeps the half-pixel centre in integers: 3 picture pixels shown as 2
      // take pixels 0 (3 / 4) and 2 (9 / 4).
      const long long centre = (2LL * t + 1) * source / (2LL * shown);
      taps.push_back({static_cast<int>(centre), source});
      continue;
    }
    // In units of 1/shown of a picture pixel, the target pixel spans [begin, end).
    const long long begin = static_cast<long long>(t) * source;
    const long long end = begin + source;
    const std::size_t own = taps.size();
    int given = 0;
    // With source 3 and shown 2, target pixel 0 spans [0, 3) and picture pixel 0 spans [0, 2), so
    // the overlaps 2 and 1 give weights 170 and 85.
    for (long long i = begin / shown; i * shown < end && i < source; ++i) {
      const long long overlap = std::min((i + 1) * shown, end) - std::max(i * shown, begin);
      if (overlap <= 0) continue;
      const auto weight = static_cast<int>(overlap * kTapUnit / source);
      taps.push_back({static_cast<int>(i), weight});
      given += weight;
    }
    // Those weights add up to 255, so the larger becomes 171; a total below 256 would darken the
    // picture. The search starts at this target pixel's own taps, leaving the earlier ones as they
    // are.
    auto largest = std::max_element(taps.begin() + static_cast<std::ptrdiff_t>(own), taps.end(),
                                    [](const Tap& a, const Tap& b) { return a.weight < b.weight; });
    if (largest != taps.end()) largest->weight += kTapUnit - given;
  }
  first[static_cast<std::size_t>(shown)] = static_cast<int>(taps.size());
}

// Blends along x and then along y, so the two weights multiply: a picture pixel weighted 171
// across and 85 down supplies 171 * 85 of the 65536 parts of a target pixel.
template <int N>
void ShrinkAs(const std::uint8_t* indices, int pictureWidth, int pictureHeight,
              const std::array<std::uint32_t, 16>& colors, std::uint32_t black, Placement placement,
              const Target& target) {
  const auto rowAt = [&](int y) { return target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch; };
  // Black goes down first, so the early returns below leave a complete black target and the
  // picture only overwrites its own rectangle.
  for (int y = 0; y < target.height; ++y) FillSpan<N>(rowAt(y), target.width, black);
  if (indices == nullptr || pictureWidth <= 0 || pictureHeight <= 0 || placement.width <= 0 || placement.height <= 0) return;
  const int clipX0 = std::clamp(placement.x, 0, target.width);
  const int clipX1 = static_cast<int>(std::clamp<long long>(static_cast<long long>(placement.x) + placement.width, clipX0, target.width));
  const int clipY0 = std::clamp(placement.y, 0, target.height);
  const int clipY1 = static_cast<int>(std::clamp<long long>(static_cast<long long>(placement.y) + placement.height, clipY0, target.height));
  if (clipX0 >= clipX1 || clipY0 >= clipY1) return;

  // The channels in use first; the others stay zero, and every loop runs over all four, which
  // the compiler unrolls.
  std::array<std::uint32_t, 4> masks{};
  std::array<int, 4> shifts{};
  int channels = 0;
  for (const std::uint32_t mask : target.channelMasks) {
    // The trailing zero count of 0 is 32, and shifting a 32-bit value by 32 is undefined, so
    // absent channels must keep shift 0.
    if (mask == 0) continue;
    masks[static_cast<std::size_t>(channels)] = mask;
    shifts[static_cast<std::size_t>(channels)] = std::countr_zero(mask);
    ++channels;
  }
  // Without channel masks a pixel value cannot be taken apart and averaged, so the nearest picture
  // pixel is copied whole.
  const bool blend = channels > 0;
  // The channels of each colour, taken apart once.
  std::array<std::array<std::uint32_t, 4>, 16> parts{};
  for (std::size_t c = 0; c < 16; ++c) {
    // Each channel is moved down to bit 0 before it is summed: with mask 0x07E0 and shift 5 it
    // runs from 0 to 63.
    for (std::size_t k = 0; k < 4; ++k) parts[c][k] = (colors[c] & masks[k]) >> shifts[k];
  }
  std::vector<int> firstX, firstY;
  std::vector<Tap> tapsX, tapsY;
  AxisTaps(pictureWidth, placement.width, blend, firstX, tapsX);
  AxisTaps(pictureHeight, placement.height, blend, firstY, tapsY);
  // Half of 65536, the product of the two axis totals; added before the shift, it rounds to
  // nearest instead of down.
  constexpr std::uint64_t kHalf = std::uint64_t{1} << (2 * kTapShift - 1);
  using Sums = std::array<std::uint64_t, 4>;
  const auto columns = static_cast<std::size_t>(clipX1 - clipX0);
  // Each picture row is blended along x once and kept while the target rows over it are made;
  // neighbouring picture rows go to the two slots in turn.
  struct BlendedRow {
    int source = -1;
    std::vector<Sums> sums;
  };
  std::array<BlendedRow, 2> blended;
  const auto blendedRow = [&](int sy) -> const std::vector<Sums>& {
    // Parity picks the slot: if one target row needs picture rows 0 and 1 and the next needs 1 and
    // 2, row 2 replaces row 0 and row 1 is reused. The returned reference holds this row only
    // until another of the same parity is asked for.
    BlendedRow& row = blended[static_cast<std::size_t>(sy & 1)];
    if (row.source == sy) return row.sums;
    row.source = sy;
    row.sums.assign(columns, Sums{});
    const std::uint8_t* source = indices + static_cast<std::ptrdiff_t>(sy) * pictureWidth;
    for (std::size_t c = 0; c < columns; ++c) {
      const auto tx = static_cast<std::size_t>(clipX0 - placement.x) + c;
      Sums& sum = row.sums[c];
      for (int i = firstX[tx]; i < firstX[tx + 1]; ++i) {
        const Tap& tap = tapsX[static_cast<std::size_t>(i)];
        const auto& part = parts[source[tap.source] & 15];
        for (std::size_t k = 0; k < 4; ++k) sum[k] += static_cast<std::uint64_t>(tap.weight) * part[k];
      }
    }
    return row.sums;
  };
  std::vector<Sums> sums(columns);

  for (int y = clipY0; y < clipY1; ++y) {
    const auto ty = static_cast<std::size_t>(y - placement.y);
    std::uint8_t* out = rowAt(y) + static_cast<std::ptrdiff_t>(clipX0) * N;
    if (!blend) {
      const std::uint8_t* source = indices + static_cast<std::ptrdiff_t>(tapsY[static_cast<std::size_t>(firstY[ty])].source) * pictureWidth;
      for (int x = clipX0; x < clipX1; ++x, out += N) {
        const auto tx = static_cast<std::size_t>(x - placement.x);
        Store<N>(out, colors[source[tapsX[static_cast<std::size_t>(firstX[tx])].source] & 15]);
      }
      continue;
    }
    std::fill(sums.begin(), sums.end(), Sums{});
    for (int j = firstY[ty]; j < firstY[ty + 1]; ++j) {
      const Tap& tap = tapsY[static_cast<std::size_t>(j)];
      const std::vector<Sums>& row = blendedRow(tap.source);
      const auto weight = static_cast<std::uint64_t>(tap.weight);
      for (std::size_t c = 0; c < columns; ++c) {
        for (std::size_t k = 0; k < 4; ++k) sums[c][k] += weight * row[c][k];
      }
    }
    for (std::size_t c = 0; c < columns; ++c, out += N) {
      std::uint32_t value = 0;
      for (std::size_t k = 0; k < 4; ++k) {
        // The weights total 256 along each axis, so the result cannot exceed the channel's largest
        // value and spill into its neighbour.
        const auto channel = static_cast<std::uint32_t>((sums[c][k] + kHalf) >> (2 * kTapShift));
        value |= (channel << shifts[k]) & masks[k];
      }
      Store<N>(out, value);
    }
  }
}

}  // namespace

// The tighter axis decides: 1920x1080 allows 3 across but only 2 down, so the factor is 2.
int ScreenScale(int targetWidth, int targetHeight) {
  return std::max(1, std::min(targetWidth / kScreenWidth, targetHeight / kScreenHeight));
}

Size WindowSize(int areaWidth, int areaHeight) {
  if (areaWidth >= kScreenWidth && areaHeight >= kScreenHeight) {
    const int scale = ScreenScale(areaWidth, areaHeight);
    return {kScreenWidth * scale, kScreenHeight * scale};
  }
  // A smaller area keeps the 4:3 shape: 600x400 gives height min(400, 450) = 400 and width 533.
  // The minimum height of 3 makes the width 4, so neither side becomes 0.
  const int height = std::max(3, std::min(areaHeight, areaWidth * kScreenHeight / kScreenWidth));
  return {height * kScreenWidth / kScreenHeight, height};
}

// Tries a whole factor within the 4:3 area, then the picture's own size, then a shrink marked by
// scale 0. A 640x350 picture in 1920x1080 has a 1280x960 area, so its factor is 2 and its 1280x700
// image lands at (320, 190).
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
    const int scale = std::max(1, std::min(areaWidth / pictureWidth, areaHeight / pictureHeight));
    if (pictureWidth * scale <= targetWidth && pictureHeight * scale <= targetHeight) {
      return centred(scale, pictureWidth * scale, pictureHeight * scale);
    }
  }
  if (pictureWidth <= targetWidth && pictureHeight <= targetHeight) return centred(1, pictureWidth, pictureHeight);
  if (targetWidth == 0 || targetHeight == 0) return centred(0, 0, 0);
  // The largest size of the picture's own shape that fits: full width, or else full height.
  long long width = targetWidth;
  // A 640x480 picture in 500x300 would be 375 high at full width, so it becomes 400x300 instead.
  long long height = static_cast<long long>(pictureHeight) * targetWidth / pictureWidth;
  if (height > targetHeight) {
    height = targetHeight;
    width = static_cast<long long>(pictureWidth) * targetHeight / pictureHeight;
  }
  return centred(0, static_cast<int>(std::max(1LL, width)), static_cast<int>(std::max(1LL, height)));
}

// Undoes the placement for one target point. The outputs are written only when it returns true, so
// the caller's values survive a miss.
bool PicturePoint(const Placement& placement, int pictureWidth, int pictureHeight, int targetX, int targetY,
                  int& pictureX, int& pictureY) {
  const long long dx = static_cast<long long>(targetX) - placement.x;
  const long long dy = static_cast<long long>(targetY) - placement.y;
  long long px = 0;
  long long py = 0;
  if (placement.scale >= 1) {
    // Tested before dividing, because C++ rounds toward zero: -1 / 2 is 0, and a point just
    // outside would count as the first pixel.
    if (dx < 0 || dy < 0) return false;
    px = dx / placement.scale;
    py = dy / placement.scale;
  } else {
    if (dx < 0 || dy < 0 || dx >= placement.width || dy >= placement.height) return false;
    // The same centre rule as the unblended taps. The range test above also rules out a zero width
    // or height as divisor.
    px = (2 * dx + 1) * pictureWidth / (2LL * placement.width);
    py = (2 * dy + 1) * pictureHeight / (2LL * placement.height);
  }
  if (px >= pictureWidth || py >= pictureHeight) return false;
  pictureX = static_cast<int>(px);
  pictureY = static_cast<int>(py);
  return true;
}

void Blit(const std::uint8_t* indices, int pictureWidth, int pictureHeight, const std::array<std::uint32_t, 16>& colors,
          std::uint32_t black, Placement placement, const Target& target) {
  if (target.pixels == nullptr || target.width <= 0 || target.height <= 0) return;
  if (target.bytesPerPixel < 1 || target.bytesPerPixel > 4) return;
  // Also turns away a negative pitch, since the width and pixel size are positive by now.
  if (target.pitch < target.width * target.bytesPerPixel) return;
  if (placement.scale < 1) {
    switch (target.bytesPerPixel) {
      case 1: ShrinkAs<1>(indices, pictureWidth, pictureHeight, colors, black, placement, target); break;
      case 2: ShrinkAs<2>(indices, pictureWidth, pictureHeight, colors, black, placement, target); break;
      case 3: ShrinkAs<3>(indices, pictureWidth, pictureHeight, colors, black, placement, target); break;
      default: ShrinkAs<4>(indices, pictureWidth, pictureHeight, colors, black, placement, target); break;
    }
    return;
  }
  switch (target.bytesPerPixel) {
    case 1: BlitAs<1>(indices, pictureWidth, pictureHeight, colors, black, placement, target); break;
    case 2: BlitAs<2>(indices, pictureWidth, pictureHeight, colors, black, placement, target); break;
    case 3: BlitAs<3>(indices, pictureWidth, pictureHeight, colors, black, placement, target); break;
    default: BlitAs<4>(indices, pictureWidth, pictureHeight, colors, black, placement, target); break;
  }
}

}  // namespace platform::backends::sdl
