// PNG files of RGB pictures, for golden images and screenshots.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ports/headless/headless.h"

namespace test_support {

// 8-bit RGB, rows top to bottom, three bytes a pixel.
struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;

  bool operator==(const RgbImage&) const = default;
};

// The picture's indices looked up in its palette.
RgbImage ToRgb(const headless::Picture& picture);
// Writes an RGB PNG; false on any failure.
bool WritePng(const std::string& path, const RgbImage& image);
// Reads any PNG as 8-bit RGB; nullopt when it is missing or damaged.
std::optional<RgbImage> ReadPng(const std::string& path);

}  // namespace test_support
