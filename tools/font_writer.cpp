// Serialises fonts into the driver and stroked font file layouts.
#include "tools/font_writer.h"

#include <span>

#include "platform/graphics/font_format.h"

namespace font_tools {
namespace {

// Lays fonts out as complete files in memory. Both builders size the buffer for the whole file
// first, fill header fields at fixed offsets and then the body, and leave bytes they do not set at
// zero. The checksum comes last because it covers everything behind the header. Wider numbers pass
// through PutU16 and PutU32, lowest byte first.
void PutU16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  out[at] = static_cast<std::uint8_t>(value & 0xFF);
  out[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

void PutU32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value) {
  PutU16(out, at, value & 0xFFFF);
  PutU16(out, at + 2, value >> 16);
}

}  // namespace

std::vector<std::uint8_t> DriverFileBytes(const platform::graphics::BitmapFont& font) {
  using namespace platform::graphics::font_format;
  std::vector<std::uint8_t> out(kDriverFileSize, 0);
  std::copy(kDriverMagic.begin(), kDriverMagic.end(), out.begin());
  PutU16(out, 8, kVersion);
  PutU16(out, 10, kDriverHeaderSize);
  PutU16(out, 12, kDriverGlyphCount);
  out[14] = 8;
  out[15] = kDriverGlyphHeight;
  PutU32(out, 16, kDriverHeaderSize);
  PutU32(out, 20, kDriverGlyphBytes);
  PutU32(out, 24, kDriverFileSize);
  std::size_t at = kDriverHeaderSize;
  for (const auto& glyph : font.glyphs) {
    // Rows follow one another without gaps, so the font's glyphs together must fit exactly the
    // space behind the header.
    for (const std::uint8_t row : glyph) out[at++] = row;
  }
  // The sum starts behind the header, so storing it in the header does not alter what it covers.
  PutU32(out, 28, Checksum(std::span(out).subspan(kDriverHeaderSize)));
  return out;
}

std::optional<std::vector<std::uint8_t>> StrokedFontFileBytes(const platform::graphics::StrokedFont& font, int firstChar,
                                                              int lastChar) {
  using namespace platform::graphics::font_format;
  if (firstChar < 0 || lastChar > 255 || firstChar > lastChar || font.capHeight == 0) return std::nullopt;
  // Both ends count: 32 to 255 makes 224 characters.
  const auto charCount = static_cast<std::size_t>(lastChar - firstChar + 1);
  std::size_t pointCount = 0;
  for (int c = firstChar; c <= lastChar; ++c) {
    const auto& points = font.glyphs[static_cast<std::size_t>(c)].points;
    // The index stores point numbers and counts in 16 bits, so larger ones cannot be written.
    if (points.size() > 0xFFFF || pointCount > 0xFFFF) return std::nullopt;
    // A glyph has to begin with a move, as it has no earlier point to draw from.
    if (!points.empty() && points.front().penDown) return std::nullopt;
    pointCount += points.size();
  }
  // The loop tests the total before adding, so the last glyph's points are covered only here.
  if (pointCount > 0xFFFF) return std::nullopt;

  const std::size_t pointOffset = kStrokedHeaderSize + charCount * kIndexEntrySize;
  const std::size_t fileSize = pointOffset + pointCount * kPointSize;
  std::vector<std::uint8_t> out(fileSize, 0);
  std::copy(kStrokedMagic.begin(), kStrokedMagic.end(), out.begin());
  PutU16(out, 8, kVersion);
  PutU16(out, 10, kStrokedHeaderSize);
  out[12] = static_cast<std::uint8_t>(firstChar);
  out[13] = font.capHeight;
  out[14] = font.descent;
  PutU16(out, 16, static_cast<std::uint32_t>(charCount));
  PutU32(out, 20, kStrokedHeaderSize);
  PutU32(out, 24, static_cast<std::uint32_t>(pointOffset));
  PutU32(out, 28, static_cast<std::uint32_t>(pointCount));
  PutU32(out, 32, static_cast<std::uint32_t>(fileSize));

  std::size_t nextPoint = 0;
  for (std::size_t i = 0; i < charCount; ++i) {
    const auto& glyph = font.glyphs[static_cast<std::size_t>(firstChar) + i];
    const std::size_t entry = kStrokedHeaderSize + i * kIndexEntrySize;
    // This is a point number and not a byte offset: glyphs of 5, 0 and 3 points start at 0, 5 and
    // 5.
    PutU16(out, entry, static_cast<std::uint32_t>(nextPoint));
    PutU16(out, entry + 2, static_cast<std::uint32_t>(glyph.points.size()));
    out[entry + 4] = glyph.advance;
    for (const platform::graphics::StrokePoint& p : glyph.points) {
      const std::size_t at = pointOffset + nextPoint * kPointSize;
      // The cast keeps the bit pattern of a signed coordinate, so -3 is stored as 0xFD.
      out[at] = static_cast<std::uint8_t>(p.x);
      out[at + 1] = static_cast<std::uint8_t>(p.y);
      out[at + 2] = p.penDown ? kPenDown : 0;
      ++nextPoint;
    }
  }
  PutU32(out, 36, Checksum(std::span(out).subspan(kStrokedHeaderSize)));
  return out;
}

}  // namespace font_tools
