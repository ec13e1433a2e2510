// The canvas output: each frame's palette indices as the canvas's RGBA pixels, put into the
// page's canvas, which takes the picture's size; and, where the page shows the picture at less
// than one device pixel per picture pixel, the same frame shrunk as the desktop shrinks it,
// each device pixel the average of the picture pixels it covers.
#include "platform/ports/web/canvas_output.h"

#include <emscripten.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/port/backend.h"
#include "platform/ports/web/page_contract.h"
#include "platform/scaling/blit.h"

// The desktop's blit, which has no window library in it: its area filter shrinks the page's picture too.
namespace scaling = platform::scaling;

namespace {

// clang-format off
// Puts an RGBA picture into a canvas of the page, resizing it when the picture's size changes.
EM_JS(void, DrawRgba, (const char* selector, const std::uint8_t* pixels, int width, int height), {
  const canvas = document.querySelector(UTF8ToString(selector));
  if (!canvas) return;
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  }
  const bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
  canvas.getContext('2d').putImageData(new ImageData(bytes, width, height), 0, 0);
});

// The size in device pixels the page shows the picture at, width * 65536 + height, when that
// is smaller than the picture; 0 when it shows each picture pixel on a device pixel or more.
EM_JS(int, ShrunkSize, (), {
  const size = Module.fifteenShrunkSize && Module.fifteenShrunkSize();
  return size ? size.width * 65536 + size.height : 0;
});
// clang-format on

struct Frame {
  // The last frame as the canvas takes it, every pixel written before it is shown.
  std::unique_ptr<std::uint32_t[]> rgba;
  std::size_t count = 0;
  // The last frame's picture and colours, shrunk again when the page's size changes.
  std::vector<std::uint8_t> indices;
  int width = 0;
  int height = 0;
  std::array<std::uint32_t, 16> colors{};
  std::vector<std::uint32_t> shrunk;
};

Frame& LastFrame() {
  static Frame frame;
  return frame;
}

// The last frame at the page's shrunk size, with the desktop's area filter, when it has one.
void DrawShrunk(Frame& frame) {
  const int size = ShrunkSize();
  const int width = size / 65536;
  const int height = size % 65536;
  if (width <= 0 || height <= 0 || width > frame.width || height > frame.height || frame.indices.empty()) return;
  frame.shrunk.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  scaling::Target target{reinterpret_cast<std::uint8_t*>(frame.shrunk.data()), width, height, width * 4, 4,
                         {0x000000FFu, 0x0000FF00u, 0x00FF0000u, 0xFF000000u}};
  scaling::Blit(frame.indices.data(), frame.width, frame.height, frame.colors, 0xFF000000u,
                scaling::Placement{0, 0, 0, width, height}, target);
  DrawRgba("#shrunk", reinterpret_cast<const std::uint8_t*>(frame.shrunk.data()), width, height);
}

}  // namespace

extern "C" {

// The page shows the picture at another size: the shrunk picture is made anew.
EMSCRIPTEN_KEEPALIVE void fifteen_shown_size_changed() { DrawShrunk(LastFrame()); }

}  // extern "C"

namespace platform::backends::web {

void ForgetFrame() { LastFrame() = Frame{}; }

}  // namespace platform::backends::web

namespace platform::backends {

void PresentFrame(const std::uint8_t* indices, int width, int height, const std::array<Rgb, 16>& palette) {
  Frame& frame = LastFrame();
  if (indices == nullptr || width <= 0 || height <= 0) return;
  // Canvas pixels are R, G, B, A in memory order: little-endian 0xAABBGGRR.
  std::array<std::uint32_t, 16> colors{};
  for (std::size_t i = 0; i < colors.size(); ++i) {
    const Rgb rgb = palette[i];
    colors[i] = 0xFF000000u | ((rgb & 0xFFu) << 16) | (rgb & 0xFF00u) | ((rgb >> 16) & 0xFFu);
  }
  const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // Made without filling it first, which costs the first frame as much as converting it.
  if (frame.count != count) {
    frame.rgba.reset(new std::uint32_t[count]);
    frame.count = count;
  }
  std::uint32_t* out = frame.rgba.get();
  for (std::size_t i = 0; i < count; ++i) out[i] = colors[indices[i] & 0x0Fu];
  DrawRgba("#screen", reinterpret_cast<const std::uint8_t*>(out), width, height);
  frame.indices.assign(indices, indices + count);
  frame.width = width;
  frame.height = height;
  frame.colors = colors;
  DrawShrunk(frame);
}

}  // namespace platform::backends
