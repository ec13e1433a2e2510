// PNG reading and writing through libpng's simplified interface.
#include "tests/support/png_io.h"

#include <png.h>

namespace test_support {

// Turns palette pictures into plain RGB and carries RGB pictures to and from PNG files. ToRgb
// packs three bytes a pixel without row padding, the layout WritePng checks for and ReadPng
// returns, so a picture written and read back compares equal.
RgbImage ToRgb(const headless::Picture& picture) {
  RgbImage image;
  image.width = picture.width;
  image.height = picture.height;
  const std::size_t count = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
  image.rgb.resize(count * 3);
  // Stops at the shorter of the two, so pixels without an index stay black.
  for (std::size_t i = 0; i < count && i < picture.indices.size(); ++i) {
    // Only the low four bits choose the colour: index 0x1F takes entry 15.
    const platform::backends::Rgb color = picture.palette[picture.indices[i] & 15u];
    image.rgb[i * 3] = static_cast<std::uint8_t>(color >> 16);
    image.rgb[i * 3 + 1] = static_cast<std::uint8_t>(color >> 8);
    image.rgb[i * 3 + 2] = static_cast<std::uint8_t>(color);
  }
  return image;
}

bool WritePng(const std::string& path, const RgbImage& image) {
  if (image.width <= 0 || image.height <= 0) return false;
  // libpng is not told how long the buffer is, so a short one would be read past its end. A 4 by 3
  // picture needs exactly 36 bytes.
  if (image.rgb.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3) return false;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGB;
  const int ok = png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(), 0, nullptr);
  png_image_free(&png);
  return ok != 0;
}

std::optional<RgbImage> ReadPng(const std::string& path) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&png, path.c_str()) == 0) return std::nullopt;
  // Must be set before PNG_IMAGE_SIZE, which depends on it; libpng then converts whatever the file
  // holds to RGB.
  png.format = PNG_FORMAT_RGB;
  RgbImage image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb.resize(PNG_IMAGE_SIZE(png));
  if (png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr) == 0) {
    png_image_free(&png);
    return std::nullopt;
  }
  return image;
}

}  // namespace test_support
