// The text-mode font compiled into the program: the 8x16 glyphs of code page 866 from the
// console font package it is made from.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/screen/text_mode_font.h"
#include "tools/font_sources.h"

namespace {

// The glyph the package's 8x16 font shows for `character`.
std::vector<std::uint8_t> PackageGlyph(char32_t character) {
  const auto bytes = font_tools::ReadMaybeGzipped(std::string(FIFTEEN_CONSOLE_FONT_DIR) + "/FullCyrSlav-VGA16.psf.gz");
  if (!bytes) return {};
  const auto font = font_tools::ParsePsf(*bytes);
  if (!font || !font->glyphOfCharacter.count(character)) return {};
  return font->glyphs[font->glyphOfCharacter.at(character)];
}

TEST(TextModeFont, CarriesThePackageGlyphsOfCodePage866) {
  const auto& text = platform::screen::TextModeFont();
  const std::pair<int, char32_t> cases[] = {{0x80, U'\u0410'}, {0xA0, U'\u0430'}, {0xE0, U'\u0440'},
                                            {0xC4, U'\u2500'}, {0xDB, U'\u2588'}, {'A', U'A'}};
  for (const auto& [byte, character] : cases) {
    const auto big = PackageGlyph(character);
    ASSERT_EQ(big.size(), 16u) << byte;
    const auto& t = text[static_cast<std::size_t>(byte)];
    EXPECT_TRUE(std::equal(t.begin(), t.end(), big.begin())) << byte;
  }
  // Seen without the package: the full block is solid, the box-drawing line one full row.
  for (const std::uint8_t row : text[0xDB]) EXPECT_EQ(row, 0xFF);
  const auto& line = text[0xC4];
  EXPECT_EQ(std::count(line.begin(), line.end(), 0xFF), 1);
  EXPECT_EQ(std::count(line.begin(), line.end(), 0x00), static_cast<long>(line.size()) - 1);
  // Capital and small letters differ; a smiley is not blank.
  EXPECT_NE(text[0x80], text[0xA0]);
  EXPECT_NE(text[0x01], (std::array<std::uint8_t, 16>{}));
}

}  // namespace
