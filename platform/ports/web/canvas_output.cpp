// The canvas output: each frame's palette indices as the canvas's RGBA pixels, put into the
// page's canvas, which takes the picture's size.
#include "platform/ports/web/canvas_output.h"

#include <emscripten.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/port/backend.h"

namespace {

// clang-format off
// Puts an RGBA picture into the canvas, resizing it when the picture's size changes.
EM_JS(void, DrawRgba, (const std::uint8_t* pixels, int width, int height), {
  const canvas = document.querySelector('#screen');
  if (!canvas) return;
  if (canvas.width !== width || canvas.height !== height) {
    canvas.width = width;
    canvas.height = height;
  }
  const bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
  canvas.getContext('2d').putImageData(new ImageData(bytes, width, height), 0, 0);
});
// clang-format on

// The last frame as the canvas takes it, every pixel written before it is shown.
struct Frame {
  std::unique_ptr<std::uint32_t[]> rgba;
  std::size_t count = 0;
};

Frame& LastFrame() {
  static Frame frame;
  return frame;
}

}  // namespace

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
  DrawRgba(reinterpret_cast<const std::uint8_t*>(out), width, height);
}

}  // namespace platform::backends
