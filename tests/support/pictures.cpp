// Reading the screen's pictures in the tests.
#include "tests/support/pictures.h"

#include <cstddef>

#include "platform/screen/surface.h"

namespace test_support {

// Takes pixels out of pictures stored row after row, where (x, y) sits at y * width + x and the
// caller keeps both inside the picture, and copies the live screen into such a picture.
std::uint8_t IndexAt(const headless::Picture& picture, int x, int y) {
  return picture.indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                         static_cast<std::size_t>(x)];
}

headless::Picture CurrentScreen() {
  headless::Picture picture;
  picture.width = platform::base::kScreenWidth;
  picture.height = platform::base::kScreenHeight;
  const auto& pixels = platform::screen::Screen().pixels;
  picture.indices.assign(pixels.begin(), pixels.end());
  picture.palette = platform::screen::ShownPalette();
  return picture;
}

}  // namespace test_support
