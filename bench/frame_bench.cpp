// The cost of one presented frame in the window: palette indices to 32-bit window pixels.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/scaling/blit.h"
#include "platform/scaling/placement.h"

namespace {

std::array<std::uint32_t, 16> StandardColors() {
  return {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
          0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
}

// A busy picture, so no run of equal pixels makes the work look cheaper than a real screen.
std::vector<std::uint8_t> Picture(int width, int height) {
  std::vector<std::uint8_t> indices(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint8_t>((i * 7 + i / 640) % 16);
  return indices;
}

// Arguments: picture width, picture height, window width, window height, bytes per pixel.
void BM_PresentFrame(benchmark::State& state) {
  const int pictureWidth = static_cast<int>(state.range(0));
  const int pictureHeight = static_cast<int>(state.range(1));
  const int windowWidth = static_cast<int>(state.range(2));
  const int windowHeight = static_cast<int>(state.range(3));
  const int bytesPerPixel = static_cast<int>(state.range(4));
  const auto picture = Picture(pictureWidth, pictureHeight);
  const auto colors = StandardColors();
  const int pitch = windowWidth * bytesPerPixel;
  std::vector<std::uint8_t> window(static_cast<std::size_t>(pitch) * static_cast<std::size_t>(windowHeight));
  platform::scaling::Target target{window.data(), windowWidth, windowHeight, pitch, bytesPerPixel};
  // The channels of 0xRRGGBB pixels, which a shrunk picture blends.
  if (bytesPerPixel >= 3) target.channelMasks = {0xFF0000, 0x00FF00, 0x0000FF, 0};
  const auto placement = platform::scaling::PlacePicture(pictureWidth, pictureHeight, windowWidth, windowHeight);
  for (auto _ : state) {
    platform::scaling::Blit(picture.data(), pictureWidth, pictureHeight, colors, 0, placement, target);
    benchmark::DoNotOptimize(window.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(windowWidth) * windowHeight);
  state.counters["scale"] = placement.scale;
}

BENCHMARK(BM_PresentFrame)
    ->ArgNames({"pw", "ph", "ww", "wh", "bpp"})
    ->Args({640, 480, 640, 480, 4})     // graphics, scale 1
    ->Args({640, 480, 1280, 960, 4})    // graphics, scale 2
    ->Args({640, 480, 1920, 1080, 4})   // graphics, scale 2 with margins (maximised)
    ->Args({640, 480, 2560, 1920, 4})   // graphics, scale 4
    ->Args({640, 400, 1280, 960, 4})    // text mode, scale 2, black bands above and below
    ->Args({640, 480, 1280, 960, 3})    // a 24-bit window surface
    ->Args({640, 480, 1280, 960, 2})    // a 16-bit window surface
    ->Args({640, 480, 640, 400, 4})     // graphics shrunk to 533x400 (a 640x400 display)
    ->Args({640, 480, 640, 400, 3})     // the same into a 24-bit window surface
    ->Args({640, 480, 320, 240, 4})     // graphics shrunk to half (the smallest window)
    ->Args({640, 480, 300, 200, 4});    // shrunk below half: three or four picture rows a window row

}  // namespace
