// The byte layout of the driver file and the stroked font files, shared by the converters
// that write them and the parsers that read them. All numbers are little-endian.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace platform::graphics::font_format {

inline constexpr std::uint16_t kVersion = 1;

// Driver file: header, then 256 glyphs of 8 row bytes.
//   0 magic[8]  8 u16 version  10 u16 header size  12 u16 glyph count  14 u8 width  15 u8 height
//  16 u32 glyph offset  20 u32 glyph bytes  24 u32 file size  28 u32 checksum of the glyph bytes
inline constexpr std::array<std::uint8_t, 8> kDriverMagic{'F', '1', '5', 'D', 'R', 'V', 0x1A, 0};
inline constexpr std::size_t kDriverHeaderSize = 32;
inline constexpr std::size_t kDriverGlyphCount = 256;
inline constexpr std::size_t kDriverGlyphHeight = 8;
inline constexpr std::size_t kDriverGlyphBytes = kDriverGlyphCount * kDriverGlyphHeight;
inline constexpr std::size_t kDriverFileSize = kDriverHeaderSize + kDriverGlyphBytes;

// Stroked font file: header, glyph index, pen movements.
//   0 magic[8]  8 u16 version  10 u16 header size  12 u8 first char  13 u8 cap height
//  14 u8 descent  15 u8 zero  16 u16 char count  18 u16 zero  20 u32 index offset
//  24 u32 point offset  28 u32 point count  32 u32 file size  36 u32 checksum of all bytes
//  after the header
// Index entry (6 bytes): u16 first point, u16 point count, u8 advance, u8 zero. The glyphs'
// points follow each other in order, with no gaps. Point (3 bytes): i8 x, i8 y, u8 flags
// (bit 0: pen down; a glyph starts with the pen up).
inline constexpr std::array<std::uint8_t, 8> kStrokedMagic{'F', '1', '5', 'C', 'H', 'R', 0x1A, 0};
inline constexpr std::size_t kStrokedHeaderSize = 40;
inline constexpr std::size_t kIndexEntrySize = 6;
inline constexpr std::size_t kPointSize = 3;
inline constexpr std::uint8_t kPenDown = 1;

// FNV-1a: catches damage inside the glyph data, which the counts alone cannot.
inline std::uint32_t Checksum(std::span<const std::uint8_t> bytes) {
  std::uint32_t hash = 2166136261u;
  for (const std::uint8_t b : bytes) {
    hash ^= b;
    hash *= 16777619u;
  }
  return hash;
}

}  // namespace platform::graphics::font_format
