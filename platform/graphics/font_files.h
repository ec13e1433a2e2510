// The driver file ("EGAVGA.BGI", carrying the 8x8 code page 866 glyphs of DefaultFont) and
// the stroked font files ("TRIP.CHR", "TSCR.CHR", "LCOM.CHR"): this program's own formats,
// written by the converters in tools/. The parsers trust nothing in the bytes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform::graphics {

// 256 glyphs of 8 rows; bit 7 of a row byte is the leftmost pixel.
struct BitmapFont {
  std::array<std::array<std::uint8_t, 8>, 256> glyphs{};
};

// One pen movement of a stroked glyph, in font units, y growing downwards from the top
// of the capitals (y 0) to the baseline (y = StrokedFont::capHeight).
struct StrokePoint {
  std::int8_t x = 0;
  std::int8_t y = 0;
  bool penDown = false;  // false: move to (x, y); true: draw a line to it
};

// One glyph of a stroked font: its pen movements and how far it moves the pen on.
struct StrokedGlyph {
  std::uint8_t advance = 0;  // font units to the next glyph's origin
  std::vector<StrokePoint> points;
};

// A stroked font: its metrics and 256 glyphs.
struct StrokedFont {
  std::uint8_t capHeight = 0;  // font units from the top of a capital to the baseline
  std::uint8_t descent = 0;    // font units below the baseline
  std::array<StrokedGlyph, 256> glyphs{};
};

// Parses a driver file; nullopt when it is damaged in any way.
std::optional<BitmapFont> ParseDriverFile(std::span<const std::uint8_t> bytes);
// Parses a stroked font file; nullopt when it is damaged in any way.
std::optional<StrokedFont> ParseStrokedFontFile(std::span<const std::uint8_t> bytes);

}  // namespace platform::graphics
