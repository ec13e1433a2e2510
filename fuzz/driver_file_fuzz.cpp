// Fuzzes the driver file parser: any bytes are refused or give 256 glyphs that draw inside
// the screen. Each input is tried as it is and with its checksum made right.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/graphics/font_files.h"
#include "platform/screen/surface.h"
#include "platform/graphics/text_renderer.h"

namespace {

void Try(std::span<const std::uint8_t> bytes) {
  const std::optional<platform::graphics::BitmapFont> font = platform::graphics::ParseDriverFile(bytes);
  if (!font) return;
  std::string all(256, '\0');
  for (std::size_t c = 0; c < all.size(); ++c) all[c] = static_cast<char>(c);
  // Across the right and bottom edges, where clipping must hold.
  platform::graphics::DrawBitmapText(platform::screen::Screen(), *font, 600, 470, 2, all, 15);
  platform::graphics::DrawBitmapText(platform::screen::Screen(), *font, -8, -4, 1, all.substr(0, 90), 14);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Try(std::span(data, size));
  Try(fuzz_support::WithDriverChecksumFixed(std::span(data, size)));
  return 0;
}
