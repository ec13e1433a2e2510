// Reading the font packages the data files are built from: console PSF fonts (PSF1 and PSF2,
// gzip or plain, with their Unicode tables) and Hershey stroke fonts (.jhf).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/font_files.h"

namespace font_tools {

// A console font of 8-pixel-wide glyphs, indexed by the Unicode characters it shows.
struct ConsoleFont {
  int height = 0;
  std::vector<std::vector<std::uint8_t>> glyphs;       // `height` row bytes each
  std::map<char32_t, std::size_t> glyphOfCharacter;  // Unicode character -> glyph number
};

// Parses a PSF1 or PSF2 font held in `bytes`; nullopt when it is malformed or not 8 wide.
std::optional<ConsoleFont> ParsePsf(const std::vector<std::uint8_t>& bytes);
// Reads a file whole, gunzipping it when it is gzip data; nullopt when it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadMaybeGzipped(const std::string& path);

// The Unicode character of each code page 866 byte; 0..31 and 127 take the symbols the PC
// screen shows for them (smileys, arrows, the house).
std::array<char32_t, 256> Cp866Characters();

// The 256 code page 866 glyphs of `height` rows, each taken from the first font that has its
// character; characters no font has stay blank and are listed in `missing`.
std::vector<std::vector<std::uint8_t>> Cp866Glyphs(const std::vector<ConsoleFont>& fonts, int height,
                                                   std::vector<int>* missing);

// One Hershey glyph as the file gives it: its bounds and its pen path, in Hershey units
// (y growing downwards, 0 in the middle of the glyph box).
struct HersheyGlyph {
  int left = 0;
  int right = 0;
  std::vector<std::array<int, 2>> points;  // pen-up marks as kHersheyPenUp pairs
};
inline constexpr int kHersheyPenUp = 1000;

// Parses a .jhf file: one glyph a record, records possibly wrapped over several lines.
std::optional<std::vector<HersheyGlyph>> ParseHershey(const std::string& text);

// Turns Hershey glyphs for the characters from `firstChar` on into a stroked font: x
// relative to each glyph's left bound, y from the top of the capital "H". nullopt when a
// coordinate does not fit the file's bytes.
std::optional<platform::graphics::StrokedFont> StrokedFontFromHershey(const std::vector<HersheyGlyph>& glyphs, int firstChar);

}  // namespace font_tools
