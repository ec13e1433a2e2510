// The area filter: the taps of each axis, the picture's rows blended along x once, and the
// target rows made from them, in 16-bit lanes for channels of up to 8 bits (with SSE2 for
// 0xAARRGGBB pixels), or channel by channel in 64 bits for wider ones.
#include "platform/scaling/shrink.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/scaling/target_pixels.h"

namespace platform::scaling {
namespace {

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


// What a shrink works from: the picture, the target rectangle it fills, and the taps of both
// axes over the whole shown size.
struct ShrinkPlan {
  const std::uint8_t* indices = nullptr;
  int pictureWidth = 0;
  int clipX0 = 0;
  int clipX1 = 0;
  int clipY0 = 0;
  int clipY1 = 0;
  // The shown columns' and rows' offsets from the placement's corner: the first clipped one.
  std::size_t offsetX = 0;
  int placementY = 0;
  std::size_t columns = 0;
  std::vector<int> firstX, firstY;
  std::vector<Tap> tapsX, tapsY;

  const std::uint8_t* PictureRow(int sy) const { return indices + static_cast<std::ptrdiff_t>(sy) * pictureWidth; }
  std::size_t TargetRow(int y) const { return static_cast<std::size_t>(y - placementY); }
};

// Each picture row blended along x once, one Word a column, kept while the target rows over it
// are made; neighbouring picture rows go to the two slots in turn. `blend(sy, words)` makes
// picture row sy's words.
template <typename Word, typename BlendRow>
class BlendedRows {
 public:
  BlendedRows(std::size_t columns, BlendRow blend) : columns_(columns), blend_(blend) {}

  const Word* Row(int sy) {
    Slot& slot = slots_[static_cast<std::size_t>(sy & 1)];
    if (slot.source != sy) {
      slot.source = sy;
      slot.words.resize(columns_);
      blend_(sy, slot.words.data());
    }
    return slot.words.data();
  }

 private:
  struct Slot {
    int source = -1;
    std::vector<Word> words;
  };
  std::size_t columns_;
  BlendRow blend_;
  std::array<Slot, 2> slots_;
};

// The x taps of the lanes filter: every column's first two taps (a second of no weight where
// it has one), then the rest: a shrink to more than half gives some columns a third.
struct LaneTapsX {
  struct Extra {
    std::size_t column = 0;
    int source = 0;
    std::uint64_t weight = 0;
  };
  std::vector<int> source;
  std::vector<std::uint64_t> weight;
  std::vector<Extra> extra;
};

LaneTapsX LaneTaps(const ShrinkPlan& plan) {
  LaneTapsX lanes;
  lanes.source.assign(2 * plan.columns, 0);
  lanes.weight.assign(2 * plan.columns, 0);
  for (std::size_t c = 0; c < plan.columns; ++c) {
    const int begin = plan.firstX[plan.offsetX + c];
    const int end = plan.firstX[plan.offsetX + c + 1];
    for (int i = begin; i < end; ++i) {
      const Tap& tap = plan.tapsX[static_cast<std::size_t>(i)];
      const auto weight = static_cast<std::uint64_t>(tap.weight);
      if (i - begin < 2) {
        lanes.source[2 * c + static_cast<std::size_t>(i - begin)] = tap.source;
        lanes.weight[2 * c + static_cast<std::size_t>(i - begin)] = weight;
      } else {
        lanes.extra.push_back({c, tap.source, weight});
      }
    }
    if (end - begin < 2) lanes.source[2 * c + 1] = lanes.source[2 * c];
  }
  return lanes;
}

// Each colour's four channels in the 16-bit lanes of one word.
std::array<std::uint64_t, 16> PackedColors(const Channels& channels) {
  std::array<std::uint64_t, 16> packed{};
  for (std::size_t c = 0; c < 16; ++c) {
    for (std::size_t k = 0; k < 4; ++k) packed[c] |= static_cast<std::uint64_t>(channels.parts[c][k]) << (16 * k);
  }
  return packed;
}

// Picture row sy blended along x into one word a column.
void BlendRowInLanes(const ShrinkPlan& plan, const LaneTapsX& lanes, const std::array<std::uint64_t, 16>& packed,
                     int sy, std::uint64_t* words) {
  const std::uint8_t* source = plan.PictureRow(sy);
  for (std::size_t c = 0; c < plan.columns; ++c) {
    words[c] = lanes.weight[2 * c] * packed[source[lanes.source[2 * c]] & 15] +
               lanes.weight[2 * c + 1] * packed[source[lanes.source[2 * c + 1]] & 15];
  }
  for (const LaneTapsX::Extra& extra : lanes.extra) words[extra.column] += extra.weight * packed[source[extra.source] & 15];
}

// A pixel from its channels, at bits 16 and 48 of the two words.
struct AnyLayout {
  std::array<std::uint32_t, 4> masks;
  std::array<int, 4> shifts;

  std::uint32_t operator()(std::uint64_t even, std::uint64_t odd) const {
    const auto lane = [](std::uint64_t word, int at) { return static_cast<std::uint32_t>(word >> at) & 0xFFFF; };
    return ((lane(even, 16) << shifts[0]) & masks[0]) | ((lane(odd, 16) << shifts[1]) & masks[1]) |
           ((lane(even, 48) << shifts[2]) & masks[2]) | ((lane(odd, 48) << shifts[3]) & masks[3]);
  }
};

// The same for 0xAARRGGBB or 0x00RRGGBB pixels, nearly every desktop's window, with each
// channel moved straight to its place.
struct Argb {
  std::uint32_t alpha;

  std::uint32_t operator()(std::uint64_t even, std::uint64_t odd) const {
    return (static_cast<std::uint32_t>(even) & 0x00FF0000u) | (static_cast<std::uint32_t>(even >> 48) & 0xFFu) |
           (static_cast<std::uint32_t>(odd >> 8) & 0x0000FF00u) | (static_cast<std::uint32_t>(odd >> 24) & alpha);
  }
};

bool IsArgb(const std::array<std::uint32_t, 4>& masks) {
  return masks[0] == 0x00FF0000u && masks[1] == 0x0000FF00u && masks[2] == 0x000000FFu &&
         (masks[3] == 0 || masks[3] == 0xFF000000u);
}

// A target row from two blended picture rows, as in most target rows of a shrink to more than
// half: in one go.
template <int N, typename Compose>
void ComposeTwoRows(const std::uint64_t* a, const std::uint64_t* b, const Tap& first, const Tap& second,
                    std::size_t columns, bool isArgb, Compose compose, std::uint8_t* out) {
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
#else
  (void)isArgb;
#endif
  for (; c < columns; ++c, out += N) {
    const std::uint64_t even = wa * (a[c] & kEvenLanes) + wb * (b[c] & kEvenLanes) + kHalfInLanes;
    const std::uint64_t odd = wa * ((a[c] >> 16) & kEvenLanes) + wb * ((b[c] >> 16) & kEvenLanes) + kHalfInLanes;
    Store<N>(out, compose(even, odd));
  }
}

// The target rows of the lanes filter, each from its blended picture rows.
template <int N, typename Rows, typename Compose>
void ComposeRowsInLanes(const ShrinkPlan& plan, const Target& target, Rows& rows, bool isArgb, Compose compose) {
  std::vector<std::uint64_t> sums(2 * plan.columns);
  for (int y = plan.clipY0; y < plan.clipY1; ++y) {
    const std::size_t ty = plan.TargetRow(y);
    const int begin = plan.firstY[ty];
    const int end = plan.firstY[ty + 1];
    std::uint8_t* out = RowAt(target, y) + static_cast<std::ptrdiff_t>(plan.clipX0) * N;
    if (end - begin == 2) {
      const Tap& first = plan.tapsY[static_cast<std::size_t>(begin)];
      const Tap& second = plan.tapsY[static_cast<std::size_t>(begin + 1)];
      const std::uint64_t* a = rows.Row(first.source);
      const std::uint64_t* b = rows.Row(second.source);
      ComposeTwoRows<N>(a, b, first, second, plan.columns, isArgb, compose, out);
      continue;
    }
    std::fill(sums.begin(), sums.end(), kHalfInLanes);
    for (int j = begin; j < end; ++j) {
      const Tap& tap = plan.tapsY[static_cast<std::size_t>(j)];
      const std::uint64_t* row = rows.Row(tap.source);
      const auto weight = static_cast<std::uint64_t>(tap.weight);
      for (std::size_t c = 0; c < plan.columns; ++c) {
        sums[2 * c] += weight * (row[c] & kEvenLanes);
        sums[2 * c + 1] += weight * ((row[c] >> 16) & kEvenLanes);
      }
    }
    for (std::size_t c = 0; c < plan.columns; ++c, out += N) Store<N>(out, compose(sums[2 * c], sums[2 * c + 1]));
  }
}

template <int N>
void ShrinkInLanes(const ShrinkPlan& plan, const Channels& channels, const Target& target) {
  const std::array<std::uint64_t, 16> packed = PackedColors(channels);
  const LaneTapsX lanes = LaneTaps(plan);
  const auto blend = [&](int sy, std::uint64_t* words) { BlendRowInLanes(plan, lanes, packed, sy, words); };
  BlendedRows<std::uint64_t, decltype(blend)> rows(plan.columns, blend);
  if (IsArgb(channels.masks)) {
    ComposeRowsInLanes<N>(plan, target, rows, true, Argb{channels.masks[3]});
  } else {
    ComposeRowsInLanes<N>(plan, target, rows, false, AnyLayout{channels.masks, channels.shifts});
  }
}

// The area filter for channels of any width, each summed in 64 bits.
template <int N>
void ShrinkWide(const ShrinkPlan& plan, const Channels& channels, const Target& target) {
  constexpr std::uint64_t kHalf = std::uint64_t{1} << (2 * kTapShift - 1);
  using Sums = std::array<std::uint64_t, 4>;
  const auto blend = [&](int sy, Sums* row) {
    const std::uint8_t* source = plan.PictureRow(sy);
    for (std::size_t c = 0; c < plan.columns; ++c) {
      const std::size_t tx = plan.offsetX + c;
      Sums& sum = row[c];
      sum = Sums{};
      for (int i = plan.firstX[tx]; i < plan.firstX[tx + 1]; ++i) {
        const Tap& tap = plan.tapsX[static_cast<std::size_t>(i)];
        const auto& part = channels.parts[source[tap.source] & 15];
        for (std::size_t k = 0; k < 4; ++k) sum[k] += static_cast<std::uint64_t>(tap.weight) * part[k];
      }
    }
  };
  BlendedRows<Sums, decltype(blend)> rows(plan.columns, blend);
  std::vector<Sums> sums(plan.columns);
  for (int y = plan.clipY0; y < plan.clipY1; ++y) {
    const std::size_t ty = plan.TargetRow(y);
    std::fill(sums.begin(), sums.end(), Sums{});
    for (int j = plan.firstY[ty]; j < plan.firstY[ty + 1]; ++j) {
      const Tap& tap = plan.tapsY[static_cast<std::size_t>(j)];
      const Sums* row = rows.Row(tap.source);
      const auto weight = static_cast<std::uint64_t>(tap.weight);
      for (std::size_t c = 0; c < plan.columns; ++c) {
        for (std::size_t k = 0; k < 4; ++k) sums[c][k] += weight * row[c][k];
      }
    }
    std::uint8_t* out = RowAt(target, y) + static_cast<std::ptrdiff_t>(plan.clipX0) * N;
    for (std::size_t c = 0; c < plan.columns; ++c, out += N) {
      std::uint32_t value = 0;
      for (std::size_t k = 0; k < 4; ++k) {
        const auto channel = static_cast<std::uint32_t>((sums[c][k] + kHalf) >> (2 * kTapShift));
        value |= (channel << channels.shifts[k]) & channels.masks[k];
      }
      Store<N>(out, value);
    }
  }
}

// Without channels to blend: each target pixel the picture pixel under its centre.
template <int N>
void ShrinkNearest(const ShrinkPlan& plan, const std::array<std::uint32_t, 16>& colors, const Target& target) {
  for (int y = plan.clipY0; y < plan.clipY1; ++y) {
    const std::size_t ty = plan.TargetRow(y);
    std::uint8_t* out = RowAt(target, y) + static_cast<std::ptrdiff_t>(plan.clipX0) * N;
    const std::uint8_t* source = plan.PictureRow(plan.tapsY[static_cast<std::size_t>(plan.firstY[ty])].source);
    for (std::size_t c = 0; c < plan.columns; ++c, out += N) {
      const std::size_t tx = plan.offsetX + c;
      Store<N>(out, colors[source[plan.tapsX[static_cast<std::size_t>(plan.firstX[tx])].source] & 15]);
    }
  }
}

template <int N>
void ShrinkAs(const std::uint8_t* indices, int pictureWidth, int pictureHeight,
              const std::array<std::uint32_t, 16>& colors, std::uint32_t black, const Placement& placement,
              const Target& target) {
  if (indices == nullptr || pictureWidth <= 0 || pictureHeight <= 0 || placement.width <= 0 || placement.height <= 0) {
    FillAround<N>(target, 0, 0, 0, 0, black);
    return;
  }
  ShrinkPlan plan;
  plan.clipX0 = std::clamp(placement.x, 0, target.width);
  plan.clipX1 = static_cast<int>(std::clamp<long long>(static_cast<long long>(placement.x) + placement.width, plan.clipX0, target.width));
  plan.clipY0 = std::clamp(placement.y, 0, target.height);
  plan.clipY1 = static_cast<int>(std::clamp<long long>(static_cast<long long>(placement.y) + placement.height, plan.clipY0, target.height));
  if (plan.clipX0 >= plan.clipX1 || plan.clipY0 >= plan.clipY1) {
    FillAround<N>(target, 0, 0, 0, 0, black);
    return;
  }
  FillAround<N>(target, plan.clipX0, plan.clipX1, plan.clipY0, plan.clipY1, black);

  plan.indices = indices;
  plan.pictureWidth = pictureWidth;
  plan.offsetX = static_cast<std::size_t>(plan.clipX0 - placement.x);
  plan.placementY = placement.y;
  plan.columns = static_cast<std::size_t>(plan.clipX1 - plan.clipX0);
  const Channels channels = TakeApart(target, colors);
  const bool blend = channels.count > 0;
  AxisTaps(pictureWidth, placement.width, blend, plan.firstX, plan.tapsX);
  AxisTaps(pictureHeight, placement.height, blend, plan.firstY, plan.tapsY);
  if (!blend) {
    ShrinkNearest<N>(plan, colors, target);
    return;
  }
  bool narrow = true;
  for (const auto& part : channels.parts) {
    for (const std::uint32_t channel : part) narrow = narrow && channel <= 0xFF;
  }
  if (narrow) {
    ShrinkInLanes<N>(plan, channels, target);
  } else {
    ShrinkWide<N>(plan, channels, target);
  }
}

}  // namespace

void Shrink(const std::uint8_t* indices, int pictureWidth, int pictureHeight,
            const std::array<std::uint32_t, 16>& colors, std::uint32_t black, const Placement& placement,
            const Target& target) {
  switch (target.bytesPerPixel) {
    case 1: ShrinkAs<1>(indices, pictureWidth, pictureHeight, colors, black, placement, target); break;
    case 2: ShrinkAs<2>(indices, pictureWidth, pictureHeight, colors, black, placement, target); break;
    case 3: ShrinkAs<3>(indices, pictureWidth, pictureHeight, colors, black, placement, target); break;
    default: ShrinkAs<4>(indices, pictureWidth, pictureHeight, colors, black, placement, target); break;
  }
}

}  // namespace platform::scaling
