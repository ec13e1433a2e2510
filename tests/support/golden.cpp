// Golden picture comparison with a readable report of the first difference.
#include "tests/support/golden.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "platform/files/paths.h"
#include "tests/support/png_io.h"

namespace test_support {
namespace {

// Compares a presented picture with its stored PNG, or rewrites the PNG when the environment
// variable is exactly "1". ExpectMatchesGolden converts the picture to RGB and rejects an empty
// one, then either updates the golden or checks presence, size and pixels in that order. Each of
// those three mismatches saves the actual picture beside the test binary and reports its path.
bool UpdateRequested() {
  const char* value = std::getenv("FIFTEEN_UPDATE_GOLDEN");
  return value != nullptr && std::string_view(value) == "1";
}

// Drops the area, so "area/name" gives "name" and the actual picture needs no subfolder; a name
// without a slash is returned whole.
std::string BaseName(const std::string& name) {
  const std::size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// Pixels are three bytes each, so pixel 2 is read from bytes 6, 7 and 8.
std::string Hex(const RgbImage& image, std::size_t pixel) {
  char text[16];
  std::snprintf(text, sizeof text, "%02X%02X%02X", image.rgb[pixel * 3], image.rgb[pixel * 3 + 1],
                image.rgb[pixel * 3 + 2]);
  return text;
}

}  // namespace

std::string BinaryDirectory() {
  const std::string directory = platform::system::ExecutableDirectory();
  return directory.empty() ? "." : directory;
}

void ExpectMatchesGolden(const headless::Picture& picture, const std::string& name) {
  const std::string goldenPath = std::string(FIFTEEN_GOLDEN_DIR) + "/" + name + ".png";
  const std::string actualPath = BinaryDirectory() + "/" + BaseName(name) + ".actual.png";
  const RgbImage actual = ToRgb(picture);
  // Checked before the update branch, so an empty picture can never become a golden.
  if (actual.width <= 0 || actual.height <= 0) {
    ADD_FAILURE() << "no picture was presented for " << name;
    return;
  }
  if (UpdateRequested()) {
    std::filesystem::create_directories(std::filesystem::path(goldenPath).parent_path());
    EXPECT_TRUE(WritePng(goldenPath, actual)) << "cannot write " << goldenPath;
    return;
  }
  const std::optional<RgbImage> golden = ReadPng(goldenPath);
  if (!golden) {
    WritePng(actualPath, actual);
    ADD_FAILURE() << "no golden picture " << goldenPath << " (run with FIFTEEN_UPDATE_GOLDEN=1 to make it); actual: "
                  << actualPath;
    return;
  }
  // The sizes must agree before the loop below, which uses one index for both pixel buffers.
  if (golden->width != actual.width || golden->height != actual.height) {
    WritePng(actualPath, actual);
    ADD_FAILURE() << name << ": size " << actual.width << "x" << actual.height << ", golden " << golden->width << "x"
                  << golden->height << "; actual: " << actualPath;
    return;
  }
  std::size_t differing = 0;
  std::size_t first = 0;
  const std::size_t pixels = static_cast<std::size_t>(actual.width) * static_cast<std::size_t>(actual.height);
  for (std::size_t i = 0; i < pixels; ++i) {
    if (actual.rgb[i * 3] != golden->rgb[i * 3] || actual.rgb[i * 3 + 1] != golden->rgb[i * 3 + 1] ||
        actual.rgb[i * 3 + 2] != golden->rgb[i * 3 + 2]) {
      if (differing == 0) first = i;
      ++differing;
    }
  }
  if (differing == 0) return;
  WritePng(actualPath, actual);
  // Turns the flat index back into a position: at width 640, pixel 1290 is (10, 2).
  const std::size_t width = static_cast<std::size_t>(actual.width);
  ADD_FAILURE() << name << ": " << differing << " pixels differ; first at (" << first % width << ", " << first / width
                << "): " << Hex(actual, first) << ", golden " << Hex(*golden, first) << "; actual: " << actualPath;
}

}  // namespace test_support
