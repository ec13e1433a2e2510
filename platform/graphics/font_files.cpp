// Parsers of the driver file and the stroked font files: every count, offset and size is
// checked against the bytes before anything is read or allocated.
#include "platform/graphics/font_files.h"

#include <algorithm>

#include "platform/graphics/font_format.h"

namespace platform::graphics {
namespace {

// Reads little-endian numbers at offsets the caller has already checked.
class Reader {
 public:
  // Keeps a view, not a copy, so the bytes must outlive the Reader.
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::uint8_t U8(std::size_t at) const { return bytes_[at]; }
  // The shift binds tighter than the OR, so bytes 0x34, 0x12 give 0x1234.
  std::uint16_t U16(std::size_t at) const { return static_cast<std::uint16_t>(bytes_[at] | bytes_[at + 1] << 8); }
  std::uint32_t U32(std::size_t at) const {
    // The high half is widened before the shift; as a plain int, a set top bit would be shifted
    // into the sign.
    return static_cast<std::uint32_t>(U16(at)) | static_cast<std::uint32_t>(U16(at + 2)) << 16;
  }
  bool MagicIs(std::span<const std::uint8_t> magic) const {
    // Compares as many bytes as `magic` has without checking the length of `bytes_`, so callers
    // test the file size first.
    return std::equal(magic.begin(), magic.end(), bytes_.begin());
  }

 private:
  std::span<const std::uint8_t> bytes_;
};

}  // namespace

std::optional<BitmapFont> ParseDriverFile(std::span<const std::uint8_t> bytes) {
  using namespace font_format;
  // The exact size, 32 + 2048 = 2080 bytes, puts every fixed offset used below in range.
  if (bytes.size() != kDriverFileSize) return std::nullopt;
  const Reader r(bytes);
  if (!r.MagicIs(kDriverMagic) || r.U16(8) != kVersion || r.U16(10) != kDriverHeaderSize ||
      r.U16(12) != kDriverGlyphCount || r.U8(14) != 8 || r.U8(15) != kDriverGlyphHeight ||
      r.U32(16) != kDriverHeaderSize || r.U32(20) != kDriverGlyphBytes || r.U32(24) != kDriverFileSize) {
    return std::nullopt;
  }
  const auto glyphBytes = bytes.subspan(kDriverHeaderSize, kDriverGlyphBytes);
  // The stored checksum sits in the header, outside the bytes it covers.
  if (r.U32(28) != Checksum(glyphBytes)) return std::nullopt;
  BitmapFont font;
  for (std::size_t g = 0; g < kDriverGlyphCount; ++g) {
    // Glyph g starts at g * 8, so glyph 65 is copied from offset 520.
    std::copy_n(glyphBytes.begin() + static_cast<std::ptrdiff_t>(g * kDriverGlyphHeight), kDriverGlyphHeight,
                font.glyphs[g].begin());
  }
  return font;
}

std::optional<StrokedFont> ParseStrokedFontFile(std::span<const std::uint8_t> bytes) {
  using namespace font_format;
  // The last header field ends at byte 40, so this test must come before any of the reads below.
  if (bytes.size() < kStrokedHeaderSize) return std::nullopt;
  const Reader r(bytes);
  const std::size_t firstChar = r.U8(12);
  const std::size_t charCount = r.U16(16);
  const std::size_t indexOffset = r.U32(20);
  const std::size_t pointOffset = r.U32(24);
  const std::size_t pointCount = r.U32(28);
  const std::size_t fileSize = r.U32(32);
  // The character range must fit the 256 glyph slots: first character 32 with 224 characters just
  // fits, 225 is refused.
  if (!r.MagicIs(kStrokedMagic) || r.U16(8) != kVersion || r.U16(10) != kStrokedHeaderSize || r.U8(15) != 0 ||
      r.U16(18) != 0 || r.U8(13) == 0 || charCount == 0 || firstChar + charCount > 256 ||
      fileSize != bytes.size() || indexOffset != kStrokedHeaderSize) {
    return std::nullopt;
  }
  // Every size below is bounded by the file size, so the products cannot overflow.
  if (pointOffset != indexOffset + charCount * kIndexEntrySize || pointOffset > fileSize ||
      pointCount > (fileSize - pointOffset) / kPointSize || pointOffset + pointCount * kPointSize != fileSize) {
    return std::nullopt;
  }
  if (r.U32(36) != Checksum(bytes.subspan(kStrokedHeaderSize))) return std::nullopt;

  StrokedFont font;
  font.capHeight = r.U8(13);
  font.descent = r.U8(14);
  std::size_t nextPoint = 0;
  for (std::size_t i = 0; i < charCount; ++i) {
    const std::size_t entry = indexOffset + i * kIndexEntrySize;
    const std::size_t first = r.U16(entry);
    const std::size_t count = r.U16(entry + 2);
    // Each glyph must start where the previous one ended. The subtraction cannot wrap, because
    // nextPoint stays at or below pointCount: with 10 points and 7 used, a count of 4 is refused.
    if (first != nextPoint || count > pointCount - nextPoint || r.U8(entry + 5) != 0) return std::nullopt;
    StrokedGlyph& glyph = font.glyphs[firstChar + i];
    glyph.advance = r.U8(entry + 4);
    glyph.points.reserve(count);
    for (std::size_t p = 0; p < count; ++p) {
      const std::size_t at = pointOffset + (first + p) * kPointSize;
      const std::uint8_t flags = r.U8(at + 2);
      // Flags other than 0 and 1 are refused, and so is a first point with the pen down, which
      // would draw a line from no known start.
      if (flags > kPenDown || (p == 0 && flags == kPenDown)) return std::nullopt;
      // Coordinates are signed bytes, so 0xFE is read as -2.
      glyph.points.push_back(StrokePoint{static_cast<std::int8_t>(r.U8(at)), static_cast<std::int8_t>(r.U8(at + 1)),
                                         flags == kPenDown});
    }
    nextPoint += count;
  }
  // Points left over belong to no glyph, so the index and the header disagree.
  if (nextPoint != pointCount) return std::nullopt;
  return font;
}

}  // namespace platform::graphics
