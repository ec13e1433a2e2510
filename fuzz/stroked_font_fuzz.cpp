// Fuzzes the stroked font parser: any bytes are refused or give glyphs that draw at three sizes
// (1, 4 and 10), across every edge, without reaching outside the screen. Each input is tried as
// it is and with its checksum made right.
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
  const std::optional<platform::graphics::StrokedFont> font = platform::graphics::ParseStrokedFontFile(bytes);
  if (!font) return;
  std::string all(256, '\0');
  for (std::size_t c = 0; c < all.size(); ++c) all[c] = static_cast<char>(c);
  for (const int textSize : {1, 4, 10}) {
    platform::graphics::DrawStrokedText(platform::screen::Screen(), *font, -20, -20, textSize, all, 15);
    platform::graphics::DrawStrokedText(platform::screen::Screen(), *font, 560, 440, textSize, all.substr(32, 64), 4);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Try(std::span(data, size));
  Try(fuzz_support::WithStrokedChecksumFixed(std::span(data, size)));
  return 0;
}
