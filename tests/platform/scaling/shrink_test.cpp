// The shrunk picture, byte for byte: the blit against a plain reference of the area filter
// (every window pixel the weighted mean of the picture pixels it covers, computed pixel by
// pixel), and against checksums of the pictures the blit has always made.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/scaling/blit.h"
#include "platform/scaling/placement.h"

namespace {

using platform::scaling::Placement;

// One window pixel's share of the picture along an axis: picture pixel `source` weighs
// `weight` of 256, by the length of it that the window pixel covers; what rounding leaves goes
// to the largest share.
struct Share {
  // Index of a picture pixel along the axis, from 0 up to the picture's size less one.
  int source = 0;
  int weight = 0;
};

// Both pixel sizes are measured on one common ruler of source * shown units, so the arithmetic
// stays in whole numbers: window pixel t covers [t * source, (t + 1) * source) and picture pixel i
// covers [i * shown, (i + 1) * shown). With source 3 and shown 2, window pixel 0 covers [0, 3) and
// overlaps picture pixels 0 and 1 by 2 and 1 units. These weigh 170 and 85 after rounding down,
// and the missing 1 makes the first 171, so the sum is 256.
std::vector<std::vector<Share>> Shares(int source, int shown) {
  std::vector<std::vector<Share>> shares(static_cast<std::size_t>(shown));
  for (int t = 0; t < shown; ++t) {
    auto& own = shares[static_cast<std::size_t>(t)];
    const long long begin = static_cast<long long>(t) * source;
    const long long end = begin + source;
    int given = 0;
    // Starts at the picture pixel that holds the window pixel's left edge and stops at the first
    // one that begins at or past its right edge.
    for (long long i = begin / shown; i * shown < end && i < source; ++i) {
      const long long overlap = std::min((i + 1) * shown, end) - std::max(i * shown, begin);
      if (overlap <= 0) continue;
      const auto weight = static_cast<int>(overlap * 256 / source);
      own.push_back({static_cast<int>(i), weight});
      given += weight;
    }
    // Of equal weights max_element gives the first, so a tie sends the remainder to the lower
    // picture pixel: three weights of 85 become 86, 85, 85. Another tie rule would change bytes of
    // the reference.
    auto largest = std::max_element(own.begin(), own.end(), [](const Share& a, const Share& b) { return a.weight < b.weight; });
    if (largest != own.end()) largest->weight += 256 - given;
  }
  return shares;
}

struct Format {
  int bytesPerPixel;
  std::array<std::uint32_t, 4> masks;
};

// The target as the reference makes it: black everywhere but the shown picture, each of its
// pixels the rounded sum over both axes' shares, channel by channel.
std::vector<std::uint8_t> ReferenceShrink(const std::vector<std::uint8_t>& picture, int pictureWidth, int pictureHeight,
                                          const std::array<std::uint32_t, 16>& colors, std::uint32_t black,
                                          const Placement& p, int targetWidth, int targetHeight, int pitch,
                                          const Format& format) {
  // The same filler as in Blit below. Row padding is never written here, so it compares equal only
  // if the blit leaves it alone as well.
  std::vector<std::uint8_t> out(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(targetHeight), 0x5A);
  const auto put = [&](int x, int y, std::uint32_t value) {
    const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch) +
                           static_cast<std::size_t>(x) * static_cast<std::size_t>(format.bytesPerPixel);
    // Lowest byte first, whatever the byte order of the machine the test runs on.
    for (int b = 0; b < format.bytesPerPixel; ++b) out[at + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(value >> (8 * b));
  };
  const auto sharesX = Shares(pictureWidth, p.width);
  const auto sharesY = Shares(pictureHeight, p.height);
  for (int y = 0; y < targetHeight; ++y) {
    for (int x = 0; x < targetWidth; ++x) {
      // Position within the shown picture. A negative p.x cuts the picture on the left: with p.x =
      // -40, window column 0 shows column 40 of the shrunk picture.
      const int tx = x - p.x;
      const int ty = y - p.y;
      if (tx < 0 || ty < 0 || tx >= p.width || ty >= p.height) {
        put(x, y, black);
        continue;
      }
      std::uint32_t value = 0;
      for (const std::uint32_t mask : format.masks) {
        // An unused channel slot. It has to be skipped before the shift is taken, since
        // countr_zero(0) is 32 and shifting a 32-bit value by that is undefined.
        if (mask == 0) continue;
        const int shift = std::countr_zero(mask);
        std::uint64_t sum = 0;
        for (const Share& row : sharesY[static_cast<std::size_t>(ty)]) {
          for (const Share& column : sharesX[static_cast<std::size_t>(tx)]) {
            const std::uint8_t index = picture[static_cast<std::size_t>(row.source) * static_cast<std::size_t>(pictureWidth) +
                                               static_cast<std::size_t>(column.source)];
            // Only the low four bits choose a colour; BusyPicture sets the higher ones too.
            const std::uint64_t channel = (colors[index & 15] & mask) >> shift;
            // 64 bits are needed: the weights of both axes multiply up to 65536, which a channel
            // 32 bits wide would carry far past 32 bits.
            sum += static_cast<std::uint64_t>(row.weight) * static_cast<std::uint64_t>(column.weight) * channel;
          }
        }
        // Each axis sums to 256, so all products of weights sum to 65536 and the shift by 16
        // divides by exactly that; 32768 is the half that rounds to nearest. Equal parts of 255
        // and 0 give 127.5, stored as 128. A full channel of 255 stays 255, so nothing carries
        // into the next channel.
        value |= (static_cast<std::uint32_t>((sum + 32768) >> 16) << shift) & mask;
      }
      put(x, y, value);
    }
  }
  return out;
}

std::vector<std::uint8_t> Blit(const std::vector<std::uint8_t>& picture, int pictureWidth, int pictureHeight,
                               const std::array<std::uint32_t, 16>& colors, std::uint32_t black, const Placement& p,
                               int targetWidth, int targetHeight, int pitch, const Format& format) {
  // Must be the filler ReferenceShrink uses, or the padding would differ in every row.
  std::vector<std::uint8_t> out(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(targetHeight), 0x5A);
  platform::scaling::Target target{out.data(), targetWidth, targetHeight, pitch, format.bytesPerPixel};
  target.channelMasks = format.masks;
  platform::scaling::Blit(picture.data(), pictureWidth, pictureHeight, colors, black, p, target);
  return out;
}

// A picture of every colour, no two neighbours alike, in no short period.
std::vector<std::uint8_t> BusyPicture(int width, int height) {
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  // A fixed start makes the picture the same on each run. The checksums in the table depend on it
  // and on the steps below, which wrap modulo 2^32.
  std::uint32_t state = 12345;
  for (auto& index : indices) {
    state = state * 1103515245u + 12345u;
    index = static_cast<std::uint8_t>(state >> 16);  // the high bits too, which the blit ignores
  }
  return indices;
}

std::array<std::uint32_t, 16> Colors(const Format& format) {
  // Every channel's full range, so a carry between channels shows.
  std::array<std::uint32_t, 16> colors{};
  std::uint32_t all = 0;
  for (const std::uint32_t mask : format.masks) all |= mask;
  for (std::uint32_t i = 0; i < 16; ++i) {
    // The last colour has all bits set; the others come from a wrapping multiplication that
    // scatters their bits over all channels.
    const std::uint32_t spread = i == 15 ? 0xFFFFFFFFu : (0x9E3779B9u * (i + 1)) ^ (i * 0x01010101u);
    // Bits outside the channels are cleared, because the reference builds its pixels from channel
    // bits only and leaves the rest zero.
    colors[i] = spread & (all != 0 ? all : 0xFFFFFFFFu);
  }
  colors[0] = 0;
  return colors;
}

// The hash runs over the whole target, row padding included, so a change of the filler or the
// pitch changes each checksum as well.
std::uint64_t Fnv1a(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (const std::uint8_t byte : bytes) hash = (hash ^ byte) * 0x100000001B3ull;
  return hash;
}

constexpr Format kXrgb{4, {0x00FF0000, 0x0000FF00, 0x000000FF, 0}};
constexpr Format kArgb{4, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}};
constexpr Format kBgr24{3, {0x0000FF, 0x00FF00, 0xFF0000, 0}};
constexpr Format kRgb565{2, {0xF800, 0x07E0, 0x001F, 0}};
constexpr Format kRgb332{1, {0xE0, 0x1C, 0x03, 0}};
constexpr Format kArgb2101010{4, {0x3FF00000, 0x000FFC00, 0x000003FF, 0xC0000000}};
// One channel that fills the whole pixel, the case that needs the 64-bit sums.
constexpr Format kWide{4, {0xFFFFFFFF, 0, 0, 0}};

struct ShrinkCase {
  const char* name;
  int pictureWidth, pictureHeight, targetWidth, targetHeight;
  Format format;
  // A placement of its own instead of PlacePicture's, for cut and odd ones.
  Placement placement;
  std::uint64_t checksum;
};

class ShrinkSameAsBeforeTest : public ::testing::TestWithParam<ShrinkCase> {};

TEST_P(ShrinkSameAsBeforeTest, MatchesTheReferenceAndThePicturesMadeBefore) {
  const ShrinkCase& c = GetParam();
  // A case written with {} has width 0 and takes the placement PlacePicture works out.
  const Placement p = c.placement.width > 0 ? c.placement
                                           : platform::scaling::PlacePicture(c.pictureWidth, c.pictureHeight, c.targetWidth, c.targetHeight);
  // A placement with any other scale ends the case here, before anything is drawn.
  ASSERT_EQ(p.scale, 0);
  const auto picture = BusyPicture(c.pictureWidth, c.pictureHeight);
  const auto colors = Colors(c.format);
  // Not zero in any of the formats, so the border can be told from colour 0 and from the filler.
  const std::uint32_t black = Colors(c.format)[7];
  // Padding after each row, which stays untouched.
  const int pitch = c.targetWidth * c.format.bytesPerPixel + 5;
  const auto got = Blit(picture, c.pictureWidth, c.pictureHeight, colors, black, p, c.targetWidth, c.targetHeight, pitch, c.format);
  const auto expected = ReferenceShrink(picture, c.pictureWidth, c.pictureHeight, colors, black, p, c.targetWidth,
                                        c.targetHeight, pitch, c.format);
  ASSERT_EQ(got.size(), expected.size());
  // This form of mismatch reads as many bytes of the second range as the first one has, which is
  // why the sizes are asserted beforehand.
  const auto differ = std::mismatch(got.begin(), got.end(), expected.begin());
  EXPECT_TRUE(differ.first == got.end()) << "first differing byte at " << (differ.first - got.begin());
  EXPECT_EQ(Fnv1a(got), c.checksum) << std::hex << "0x" << Fnv1a(got);
}

// The last three cases place the picture themselves. "cutOnEverySide" puts 380x285 at (-40, -30)
// in a 300x200 target: 40 columns are lost on each side, 30 rows at the top and 55 at the bottom.
// "wider" stretches 50 columns to 83 while 40 rows shrink to 27, so the axes go opposite ways. The
// names become part of the test names and must be unique, with letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Sizes, ShrinkSameAsBeforeTest,
    ::testing::Values(
        ShrinkCase{"display640x400", 640, 480, 640, 400, kXrgb, {}, 0xf7f764081f938287},
        ShrinkCase{"display640x400Alpha", 640, 480, 640, 400, kArgb, {}, 0x75ce1d2a5f462cd7},
        ShrinkCase{"half", 640, 480, 320, 240, kXrgb, {}, 0xb72b7013584a7143},
        ShrinkCase{"small", 640, 480, 300, 200, kArgb, {}, 0xb24e4c6aee41e321},
        ShrinkCase{"oneLess", 640, 480, 639, 479, kXrgb, {}, 0x1abcd248f49fc627},
        ShrinkCase{"textMode", 640, 400, 300, 200, kArgb, {}, 0x19fdc13a041938a5},
        ShrinkCase{"tiny", 640, 480, 5, 4, kArgb, {}, 0x71bb8c0cf3a09ce0},
        ShrinkCase{"onePixel", 640, 480, 1, 1, kXrgb, {}, 0xa78ad3336721ea47},
        ShrinkCase{"bytes3", 640, 480, 533, 400, kBgr24, {}, 0xa4aa0e2d5566abde},
        ShrinkCase{"bytes2", 640, 480, 400, 300, kRgb565, {}, 0x4181918d787f428d},
        ShrinkCase{"bytes1", 640, 480, 213, 160, kRgb332, {}, 0xc248cc05fdfdb86f},
        ShrinkCase{"tenBitChannels", 640, 480, 533, 400, kArgb2101010, {}, 0x914f5c1f38901e0f},
        ShrinkCase{"oneWideChannel", 64, 48, 41, 30, kWide, {}, 0x0138fe51bcca32ae},
        ShrinkCase{"cutOnEverySide", 640, 480, 300, 200, kArgb, {0, -40, -30, 380, 285}, 0xb7332ea599c81c73},
        ShrinkCase{"offsetAndOdd", 97, 61, 80, 70, kXrgb, {0, 7, 9, 61, 38}, 0x302fa729eca2fe35},
        ShrinkCase{"wider", 50, 40, 90, 30, kXrgb, {0, 3, 1, 83, 27}, 0x0afd598e37f2610c}),
    [](const ::testing::TestParamInfo<ShrinkCase>& param) { return std::string(param.param.name); });

}  // namespace
