// Saving a rectangle of the screen and putting it back.
#include "platform/graphics/image.h"

#include <algorithm>
#include <cstring>

namespace platform::graphics {

namespace {

// Copies a rectangle of pixels from a surface into a caller's buffer and back. The buffer starts
// with a tag, the width at byte 4 and the height at byte 8; after the header come the pixels, one
// byte each, row after row without padding. SaveImage stores the full rectangle, with zeros for
// parts off the screen, and RestoreImage takes the size from the buffer and clips to the screen.
// The caller must size the buffer with ImageBytes, since neither routine is told its length.
constexpr std::uint8_t kTag[4] = {'F', '1', '5', 'I'};

struct Extent {
  int left;
  int top;
  std::uint64_t width;
  std::uint64_t height;
};

// Takes the corners in any order and counts both edges: x values 10 and 3 give left 3 and width 8.
Extent ExtentOf(int x1, int y1, int x2, int y2) {
  const int left = std::min(x1, x2);
  const int top = std::min(y1, y2);
  return {left, top, static_cast<std::uint64_t>(std::max(x1, x2) - left) + 1,
          static_cast<std::uint64_t>(std::max(y1, y2) - top) + 1};
}

// Works in 64 bits, so a size beyond 32 bits can be noticed instead of wrapping.
std::uint64_t BytesFor(std::uint64_t width, std::uint64_t height) { return kImageHeaderBytes + width * height; }

void PutU32(std::uint8_t* out, std::uint32_t value) {
  // Lowest byte first on any machine: 640 is stored as 0x80, 0x02, 0, 0.
  for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t GetU32(const std::uint8_t* in) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(in[i]) << (8 * i);
  return value;
}

}  // namespace

std::uint32_t ImageBytes(int x1, int y1, int x2, int y2) {
  const Extent e = ExtentOf(x1, y1, x2, y2);
  const std::uint64_t bytes = BytesFor(e.width, e.height);
  // Zero stands for a size that 32 bits cannot hold; SaveImage takes it as a sign to write
  // nothing.
  return bytes > UINT32_MAX ? 0 : static_cast<std::uint32_t>(bytes);
}

void SaveImage(const Surface& surface, int x1, int y1, int x2, int y2, std::uint8_t* buffer) {
  if (buffer == nullptr || ImageBytes(x1, y1, x2, y2) == 0) return;
  const Extent e = ExtentOf(x1, y1, x2, y2);
  std::memcpy(buffer, kTag, sizeof kTag);
  PutU32(buffer + 4, static_cast<std::uint32_t>(e.width));
  PutU32(buffer + 8, static_cast<std::uint32_t>(e.height));
  std::uint8_t* out = buffer + kImageHeaderBytes;
  const int width = static_cast<int>(e.width);
  const int height = static_cast<int>(e.height);
  // The part of each row on the screen, as offsets into the row.
  const int from = std::clamp(-e.left, 0, width);
  // The lower bound `from` keeps the range from turning negative. With left 630 and width 30,
  // offsets 0 to 10 are copied; with left -10, offsets 10 to 30.
  const int to = std::clamp(kScreenWidth - e.left, from, width);
  for (int row = 0; row < height; ++row, out += width) {
    const int y = e.top + row;
    // A row off the screen is still written, as zeros, so later rows keep their place and no old
    // buffer contents remain.
    if (y < 0 || y >= kScreenHeight || from == to) {
      std::memset(out, 0, static_cast<std::size_t>(width));
      continue;
    }
    std::memset(out, 0, static_cast<std::size_t>(from));
    const std::size_t start = static_cast<std::size_t>(y) * kScreenWidth + static_cast<std::size_t>(e.left + from);
    std::memcpy(out + from, surface.pixels.data() + start, static_cast<std::size_t>(to - from));
    std::memset(out + to, 0, static_cast<std::size_t>(width - to));
  }
}

void RestoreImage(Surface& surface, int x, int y, const std::uint8_t* buffer) {
  // Without the tag, the size fields below would be arbitrary bytes.
  if (buffer == nullptr || std::memcmp(buffer, kTag, sizeof kTag) != 0) return;
  const std::uint64_t width = GetU32(buffer + 4);
  const std::uint64_t height = GetU32(buffer + 8);
  // Only sizes that a 16-bit rectangle gives, and whose bytes fit ImageBytes' answer.
  if (width == 0 || height == 0 || width > 65536 || height > 65536 || BytesFor(width, height) > UINT32_MAX) return;
  const std::uint8_t* pixels = buffer + kImageHeaderBytes;
  const std::int64_t w = static_cast<std::int64_t>(width);
  const std::int64_t h = static_cast<std::int64_t>(height);
  // Widened before the sign change, because the lowest int has no positive counterpart.
  const std::int64_t from = std::clamp<std::int64_t>(-static_cast<std::int64_t>(x), 0, w);
  const std::int64_t to = std::clamp<std::int64_t>(kScreenWidth - static_cast<std::int64_t>(x), from, w);
  // No column is visible, so no address is formed for a pixel off the screen.
  if (from == to) return;
  const std::int64_t firstRow = std::clamp<std::int64_t>(-static_cast<std::int64_t>(y), 0, h);
  const std::int64_t lastRow = std::clamp<std::int64_t>(kScreenHeight - static_cast<std::int64_t>(y), firstRow, h);
  for (std::int64_t row = firstRow; row < lastRow; ++row) {
    // Skips the stored rows above this one, then the columns cut off at the left: at x = -5
    // copying starts at the sixth pixel of the row.
    const std::uint8_t* in = pixels + row * w + from;
    std::memcpy(&surface.At(static_cast<int>(x + from), static_cast<int>(y + row)), in,
                static_cast<std::size_t>(to - from));
  }
}

}  // namespace platform::graphics
