// The blit from palette indices to window pixels: whole-factor scaling, or shrinking with an
// area filter.
#include "platform/scaling/frame_blit.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::backends::sdl {
namespace {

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
  int sx = (clipX0 - pictureX) / scale;
  if (scale == 1) {
    for (int i = 0; i < count; ++i, out += N) Store<N>(out, colors[source[sx + i] & 15]);
  } else if (scale == 2 && (clipX0 - pictureX) % 2 == 0) {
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
      const long long centre = (2LL * t + 1) * source / (2LL * shown);
      taps.push_back({static_cast<int>(centre), source});
      continue;
    }
    // In units of 1/shown of a picture pixel, the target pixel spans [begin, end).
    const long long begin = static_cast<long long>(t) * source;
    const long long end = begin + source;
    const std::size_t own = taps.size();
    int given = 0;
    for (long long i = begin / shown; i * shown < end && i < source; ++i) {
      const long long overlap = std::min((i + 1) * shown, end) - std::max(i * shown, begin);
      if (overlap <= 0) continue;
      const auto weight = static_cast<int>(overlap * kTapUnit / source);
      taps.push_back({static_cast<int>(i), weight});
      given += weight;
    }
    auto largest = std::max_element(taps.begin() + static_cast<std::ptrdiff_t>(own), taps.end(),
                                    [](const Tap& a, const Tap& b) { return a.weight < b.weight; });
    if (largest != taps.end()) largest->weight += kTapUnit - given;
  }
  first[static_cast<std::size_t>(shown)] = static_cast<int>(taps.size());
}

// The target outside the rectangle [x0, x1) x [y0, y1) filled with `black`.
template <int N>
void FillAround(const Target& target, int x0, int x1, int y0, int y1, std::uint32_t black) {
  const auto rowAt = [&](int y) { return target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch; };
  for (int y = 0; y < target.height; ++y) {
    if (y < y0 || y >= y1) {
      FillSpan<N>(rowAt(y), target.width, black);
      continue;
    }
    FillSpan<N>(rowAt(y), x0, black);
    FillSpan<N>(rowAt(y) + static_cast<std::ptrdiff_t>(x1) * N, target.width - x1, black);
  }
}

// The channels of a target's pixels, the used ones first; the others stay zero.
struct Channels {
  std::array<std::uint32_t, 4> masks{};
  std::array<int, 4> shifts{};
  int count = 0;
  // The channels of each colour, taken apart once.
  std::array<std::array<std::uint32_t, 4>, 16> parts{};
};

Channels TakeApart(const Target& target, const std::array<std::uint32_t, 16>& colors) {
  Channels channels;
  for (const std::uint32_t mask : target.channelMasks) {
    if (mask == 0) continue;
    channels.masks[static_cast<std::size_t>(channels.count)] = mask;
    channels.shifts[static_cast<std::size_t>(channels.count)] = std::countr_zero(mask);
    ++channels.count;
  }
  for (std::size_t c = 0; c < 16; ++c) {
    for (std::size_t k = 0; k < 4; ++k) channels.parts[c][k] = (colors[c] & channels.masks[k]) >> channels.shifts[k];
  }
  return channels;
}

// The area filter for channels of at most 8 bits, the four channels of a pixel in the 16-bit
// lanes of one word. Along x a channel times a weight is at most 255 x 256, and so is their sum
// over one target pixel. Along y the lanes are spread to 32 bits, channels 0 and 2 in one word
// and 1 and 3 in another, where the sum (at most 255 x 256 x 256, and the rounding half) fits
// too. The sums are the same integers as channel by channel, so the picture is too.
constexpr std::uint64_t kEvenLanes = 0x0000FFFF0000FFFFull;
constexpr std::uint64_t kHalfInLanes = (std::uint64_t{1} << (2 * kTapShift - 1)) * 0x0000000100000001ull;

#if defined(__SSE2__)
// Two x-blended picture rows `a` and `b` weighted `wa` and `wb` into 0xAARRGGBB pixels, two
// columns at a time: the 16-bit lanes times the weights as 32-bit products (their low and high
// halves), the rounding half, the channel in bits 16 to 23 packed to a byte and put in the
// pixel's order. Returns how many columns it made, an even number.
std::size_t BlendTwoRowsArgb(const std::uint64_t* a, const std::uint64_t* b, int wa, int wb, std::size_t columns,
                             std::uint8_t* out) {
  const __m128i weightA = _mm_set1_epi16(static_cast<short>(wa));
  const __m128i weightB = _mm_set1_epi16(static_cast<short>(wb));
  const __m128i half = _mm_set1_epi32(1 << (2 * kTapShift - 1));
  std::size_t c = 0;
  for (; c + 2 <= columns; c += 2, out += 8) {
    const __m128i rowA = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + c));
    const __m128i rowB = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + c));
    const __m128i lowA = _mm_mullo_epi16(rowA, weightA);
    const __m128i highA = _mm_mulhi_epu16(rowA, weightA);
    const __m128i lowB = _mm_mullo_epi16(rowB, weightB);
    const __m128i highB = _mm_mulhi_epu16(rowB, weightB);
    // Column c's four channels, then column c + 1's, as 32-bit sums.
    __m128i first = _mm_add_epi32(_mm_unpacklo_epi16(lowA, highA), _mm_unpacklo_epi16(lowB, highB));
    __m128i second = _mm_add_epi32(_mm_unpackhi_epi16(lowA, highA), _mm_unpackhi_epi16(lowB, highB));
    first = _mm_srli_epi32(_mm_add_epi32(first, half), 2 * kTapShift);
    second = _mm_srli_epi32(_mm_add_epi32(second, half), 2 * kTapShift);
    // Channels 0 to 3 are red, green, blue and alpha; the pixel's bytes are blue, green, red, alpha.
    __m128i words = _mm_packs_epi32(first, second);
    words = _mm_shufflehi_epi16(_mm_shufflelo_epi16(words, _MM_SHUFFLE(3, 0, 1, 2)), _MM_SHUFFLE(3, 0, 1, 2));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(words, words));
  }
  return c;
}
#endif

template <int N>
void ShrinkInLanes(const std::uint8_t* indices, int pictureWidth, const Channels& channels,
                   const Placement& placement, const Target& target, int clipX0, int clipX1, int clipY0, int clipY1,
                   const std::vector<int>& firstX, const std::vector<Tap>& tapsX, const std::vector<int>& firstY,
                   const std::vector<Tap>& tapsY) {
  std::array<std::uint64_t, 16> packed{};
  for (std::size_t c = 0; c < 16; ++c) {
    for (std::size_t k = 0; k < 4; ++k) packed[c] |= static_cast<std::uint64_t>(channels.parts[c][k]) << (16 * k);
  }
  const auto columns = static_cast<std::size_t>(clipX1 - clipX0);
  const auto offsetX = static_cast<std::size_t>(clipX0 - placement.x);
  // Every column's first two taps (a second of no weight where it has one), then the rest:
  // a shrink to more than half gives some columns a third.
  struct Extra {
    std::size_t column = 0;
    int source = 0;
    std::uint64_t weight = 0;
  };
  std::vector<int> sourceX(2 * columns, 0);
  std::vector<std::uint64_t> weightX(2 * columns, 0);
  std::vector<Extra> extraX;
  for (std::size_t c = 0; c < columns; ++c) {
    const int begin = firstX[offsetX + c];
    const int end = firstX[offsetX + c + 1];
    for (int i = begin; i < end; ++i) {
      const Tap& tap = tapsX[static_cast<std::size_t>(i)];
      const auto weight = static_cast<std::uint64_t>(tap.weight);
      if (i - begin < 2) {
        sourceX[2 * c + static_cast<std::size_t>(i - begin)] = tap.source;
        weightX[2 * c + static_cast<std::size_t>(i - begin)] = weight;
      } else {
        extraX.push_back({c, tap.source, weight});
      }
    }
    if (end - begin < 2) sourceX[2 * c + 1] = sourceX[2 * c];
  }
  // Each picture row blended along x once, one word a column, kept while the target rows over
  // it are made; neighbouring picture rows go to the two slots in turn.
  struct BlendedRow {
    int source = -1;
    std::vector<std::uint64_t> words;
  };
  std::array<BlendedRow, 2> blended;
  const auto blendedRow = [&](int sy) -> const std::uint64_t* {
    BlendedRow& row = blended[static_cast<std::size_t>(sy & 1)];
    if (row.source == sy) return row.words.data();
    row.source = sy;
    row.words.resize(columns);
    const std::uint8_t* source = indices + static_cast<std::ptrdiff_t>(sy) * pictureWidth;
    std::uint64_t* words = row.words.data();
    for (std::size_t c = 0; c < columns; ++c) {
      words[c] = weightX[2 * c] * packed[source[sourceX[2 * c]] & 15] +
                 weightX[2 * c + 1] * packed[source[sourceX[2 * c + 1]] & 15];
    }
    for (const Extra& extra : extraX) words[extra.column] += extra.weight * packed[source[extra.source] & 15];
    return words;
  };
  const auto& masks = channels.masks;
  const auto& shifts = channels.shifts;
  // A pixel from its channels, at bits 16 and 48 of the two words.
  const auto anyLayout = [&](std::uint64_t even, std::uint64_t odd) {
    const auto lane = [](std::uint64_t word, int at) { return static_cast<std::uint32_t>(word >> at) & 0xFFFF; };
    return ((lane(even, 16) << shifts[0]) & masks[0]) | ((lane(odd, 16) << shifts[1]) & masks[1]) |
           ((lane(even, 48) << shifts[2]) & masks[2]) | ((lane(odd, 48) << shifts[3]) & masks[3]);
  };
  // The same for 0xAARRGGBB or 0x00RRGGBB pixels, nearly every desktop's window, with each
  // channel moved straight to its place.
  const std::uint32_t alpha = masks[3];
  const auto argb = [alpha](std::uint64_t even, std::uint64_t odd) {
    return (static_cast<std::uint32_t>(even) & 0x00FF0000u) | (static_cast<std::uint32_t>(even >> 48) & 0xFFu) |
           (static_cast<std::uint32_t>(odd >> 8) & 0x0000FF00u) | (static_cast<std::uint32_t>(odd >> 24) & alpha);
  };
  const bool isArgb = masks[0] == 0x00FF0000u && masks[1] == 0x0000FF00u && masks[2] == 0x000000FFu &&
                      (masks[3] == 0 || masks[3] == 0xFF000000u);
  std::vector<std::uint64_t> sums(2 * columns);
  const auto rowAt = [&](int y) { return target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch; };
  const auto shrink = [&](auto compose) {
    for (int y = clipY0; y < clipY1; ++y) {
      const auto ty = static_cast<std::size_t>(y - placement.y);
      const int begin = firstY[ty];
      const int end = firstY[ty + 1];
      std::uint8_t* out = rowAt(y) + static_cast<std::ptrdiff_t>(clipX0) * N;
      if (end - begin == 2) {
        // Two picture rows, as in most target rows of a shrink to more than half: in one go.
        const Tap& first = tapsY[static_cast<std::size_t>(begin)];
        const Tap& second = tapsY[static_cast<std::size_t>(begin + 1)];
        const std::uint64_t* a = blendedRow(first.source);
        const std::uint64_t* b = blendedRow(second.source);
        const auto wa = static_cast<std::uint64_t>(first.weight);
        const auto wb = static_cast<std::uint64_t>(second.weight);
        std::size_t c = 0;
#if defined(__SSE2__)
        if constexpr (N == 4) {
          if (isArgb) {
            c = BlendTwoRowsArgb(a, b, first.weight, second.weight, columns, out);
            out += c * 4;
          }
        }
#endif
        for (; c < columns; ++c, out += N) {
          const std::uint64_t even = wa * (a[c] & kEvenLanes) + wb * (b[c] & kEvenLanes) + kHalfInLanes;
          const std::uint64_t odd = wa * ((a[c] >> 16) & kEvenLanes) + wb * ((b[c] >> 16) & kEvenLanes) + kHalfInLanes;
          Store<N>(out, compose(even, odd));
        }
        continue;
      }
      std::fill(sums.begin(), sums.end(), kHalfInLanes);
      for (int j = begin; j < end; ++j) {
        const Tap& tap = tapsY[static_cast<std::size_t>(j)];
        const std::uint64_t* row = blendedRow(tap.source);
        const auto weight = static_cast<std::uint64_t>(tap.weight);
        for (std::size_t c = 0; c < columns; ++c) {
          sums[2 * c] += weight * (row[c] & kEvenLanes);
          sums[2 * c + 1] += weight * ((row[c] >> 16) & kEvenLanes);
        }
      }
      for (std::size_t c = 0; c < columns; ++c, out += N) Store<N>(out, compose(sums[2 * c], sums[2 * c + 1]));
    }
  };
  if (isArgb) {
    shrink(argb);
  } else {
    shrink(anyLayout);
  }
}

// The area filter for channels of any width, each summed in 64 bits.
template <int N>
void ShrinkWide(const std::uint8_t* indices, int pictureWidth, const Channels& channels, const Placement& placement,
                const Target& target, int clipX0, int clipX1, int clipY0, int clipY1, const std::vector<int>& firstX,
                const std::vector<Tap>& tapsX, const std::vector<int>& firstY, const std::vector<Tap>& tapsY) {
  constexpr std::uint64_t kHalf = std::uint64_t{1} << (2 * kTapShift - 1);
  using Sums = std::array<std::uint64_t, 4>;
  const auto columns = static_cast<std::size_t>(clipX1 - clipX0);
  struct BlendedRow {
    int source = -1;
    std::vector<Sums> sums;
  };
  std::array<BlendedRow, 2> blended;
  const auto blendedRow = [&](int sy) -> const std::vector<Sums>& {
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
        const auto& part = channels.parts[source[tap.source] & 15];
        for (std::size_t k = 0; k < 4; ++k) sum[k] += static_cast<std::uint64_t>(tap.weight) * part[k];
      }
    }
    return row.sums;
  };
  std::vector<Sums> sums(columns);
  const auto rowAt = [&](int y) { return target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch; };
  for (int y = clipY0; y < clipY1; ++y) {
    const auto ty = static_cast<std::size_t>(y - placement.y);
    std::fill(sums.begin(), sums.end(), Sums{});
    for (int j = firstY[ty]; j < firstY[ty + 1]; ++j) {
      const Tap& tap = tapsY[static_cast<std::size_t>(j)];
      const std::vector<Sums>& row = blendedRow(tap.source);
      const auto weight = static_cast<std::uint64_t>(tap.weight);
      for (std::size_t c = 0; c < columns; ++c) {
        for (std::size_t k = 0; k < 4; ++k) sums[c][k] += weight * row[c][k];
      }
    }
    std::uint8_t* out = rowAt(y) + static_cast<std::ptrdiff_t>(clipX0) * N;
    for (std::size_t c = 0; c < columns; ++c, out += N) {
      std::uint32_t value = 0;
      for (std::size_t k = 0; k < 4; ++k) {
        const auto channel = static_cast<std::uint32_t>((sums[c][k] + kHalf) >> (2 * kTapShift));
        value |= (channel << channels.shifts[k]) & channels.masks[k];
      }
      Store<N>(out, value);
    }
  }
}

template <int N>
void ShrinkAs(const std::uint8_t* indices, int pictureWidth, int pictureHeight,
              const std::array<std::uint32_t, 16>& colors, std::uint32_t black, Placement placement,
              const Target& target) {
  if (indices == nullptr || pictureWidth <= 0 || pictureHeight <= 0 || placement.width <= 0 || placement.height <= 0) {
    FillAround<N>(target, 0, 0, 0, 0, black);
    return;
  }
  const int clipX0 = std::clamp(placement.x, 0, target.width);
  const int clipX1 = static_cast<int>(std::clamp<long long>(static_cast<long long>(placement.x) + placement.width, clipX0, target.width));
  const int clipY0 = std::clamp(placement.y, 0, target.height);
  const int clipY1 = static_cast<int>(std::clamp<long long>(static_cast<long long>(placement.y) + placement.height, clipY0, target.height));
  if (clipX0 >= clipX1 || clipY0 >= clipY1) {
    FillAround<N>(target, 0, 0, 0, 0, black);
    return;
  }
  FillAround<N>(target, clipX0, clipX1, clipY0, clipY1, black);

  const Channels channels = TakeApart(target, colors);
  const bool blend = channels.count > 0;
  std::vector<int> firstX, firstY;
  std::vector<Tap> tapsX, tapsY;
  AxisTaps(pictureWidth, placement.width, blend, firstX, tapsX);
  AxisTaps(pictureHeight, placement.height, blend, firstY, tapsY);
  if (!blend) {
    const auto rowAt = [&](int y) { return target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch; };
    for (int y = clipY0; y < clipY1; ++y) {
      const auto ty = static_cast<std::size_t>(y - placement.y);
      std::uint8_t* out = rowAt(y) + static_cast<std::ptrdiff_t>(clipX0) * N;
      const std::uint8_t* source = indices + static_cast<std::ptrdiff_t>(tapsY[static_cast<std::size_t>(firstY[ty])].source) * pictureWidth;
      for (int x = clipX0; x < clipX1; ++x, out += N) {
        const auto tx = static_cast<std::size_t>(x - placement.x);
        Store<N>(out, colors[source[tapsX[static_cast<std::size_t>(firstX[tx])].source] & 15]);
      }
    }
    return;
  }
  bool narrow = true;
  for (const auto& part : channels.parts) {
    for (const std::uint32_t channel : part) narrow = narrow && channel <= 0xFF;
  }
  if (narrow) {
    ShrinkInLanes<N>(indices, pictureWidth, channels, placement, target, clipX0, clipX1, clipY0, clipY1, firstX, tapsX,
                     firstY, tapsY);
  } else {
    ShrinkWide<N>(indices, pictureWidth, channels, placement, target, clipX0, clipX1, clipY0, clipY1, firstX, tapsX,
                  firstY, tapsY);
  }
}

}  // namespace

int ScreenScale(int targetWidth, int targetHeight) {
  return std::max(1, std::min(targetWidth / kScreenWidth, targetHeight / kScreenHeight));
}

Size WindowSize(int areaWidth, int areaHeight) {
  if (areaWidth >= kScreenWidth && areaHeight >= kScreenHeight) {
    const int scale = ScreenScale(areaWidth, areaHeight);
    return {kScreenWidth * scale, kScreenHeight * scale};
  }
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
    const int scale = std::max(1, std::min(areaWidth / pictureWidth, areaHeight / pictureHeight));
    if (pictureWidth * scale <= targetWidth && pictureHeight * scale <= targetHeight) {
      return centred(scale, pictureWidth * scale, pictureHeight * scale);
    }
  }
  if (pictureWidth <= targetWidth && pictureHeight <= targetHeight) return centred(1, pictureWidth, pictureHeight);
  if (targetWidth == 0 || targetHeight == 0) return centred(0, 0, 0);
  // The largest size of the picture's own shape that fits: full width, or else full height.
  long long width = targetWidth;
  long long height = static_cast<long long>(pictureHeight) * targetWidth / pictureWidth;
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
    if (dx < 0 || dy < 0) return false;
    px = dx / placement.scale;
    py = dy / placement.scale;
  } else {
    if (dx < 0 || dy < 0 || dx >= placement.width || dy >= placement.height) return false;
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
