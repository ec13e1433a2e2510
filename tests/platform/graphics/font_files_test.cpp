// The driver and stroked font files: the built files parse, every damaged variant is
// refused, the converter keeps the glyphs, and the code page 866 glyphs are the right ones.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/graphics/font_files.h"
#include "platform/graphics/font_format.h"
#include "tools/font_sources.h"
#include "tools/font_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadAll(const std::string& path) {
  // A file that cannot be opened gives an empty vector, not an error, so a test that loops over
  // the length must first assert that there are bytes.
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Bytes BuiltFile(const std::string& name) { return ReadAll(std::string(FIFTEEN_BGI_DIR) + "/" + name); }

const char* const kStrokedFiles[] = {"TRIP.CHR", "TSCR.CHR", "LCOM.CHR"};

// Stores the low 16 bits with the low byte first: 0x1234 becomes 34 12. There is no bounds check,
// so at + 1 must lie inside the vector.
void PutU16(Bytes& b, std::size_t at, unsigned v) {
  b[at] = static_cast<std::uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8 & 0xFF);
}
void PutU32(Bytes& b, std::size_t at, std::uint32_t v) {
  // The low half goes first, so 0x12345678 becomes 78 56 34 12.
  PutU16(b, at, v & 0xFFFF);
  PutU16(b, at + 2, v >> 16);
}
std::uint32_t U32(const Bytes& b, std::size_t at) {
  // The top byte is made unsigned before its shift; as a plain int, a value of 0x80 or more would
  // be shifted into the sign bit.
  return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16) | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// Recomputes the checksum so that a damaged structure, not the checksum, is what is judged.
void Reseal(Bytes& b) {
  // The checksum covers the bytes after the header and is stored inside the header, at offset 36.
  // The size check keeps subspan within its precondition when the buffer is shorter than a header.
  if (b.size() >= platform::graphics::font_format::kStrokedHeaderSize) {
    PutU32(b, 36, platform::graphics::font_format::Checksum(std::span(b).subspan(platform::graphics::font_format::kStrokedHeaderSize)));
  }
}

TEST(FontFiles, BuiltFilesParse) {
  EXPECT_TRUE(platform::graphics::ParseDriverFile(BuiltFile("EGAVGA.BGI")));
  for (const char* name : kStrokedFiles) {
    const auto font = platform::graphics::ParseStrokedFontFile(BuiltFile(name));
    ASSERT_TRUE(font) << name;
    EXPECT_EQ(font->capHeight, 21) << name;
    // Starts one past the space, which has a right to be without strokes. A glyph with no points
    // in this range would be drawn as nothing.
    for (int c = ' ' + 1; c <= '~'; ++c) EXPECT_FALSE(font->glyphs[static_cast<std::size_t>(c)].points.empty()) << name << c;
  }
}

TEST(FontFiles, EveryTruncationAndExtensionIsRefused) {
  const Bytes driver = BuiltFile("EGAVGA.BGI");
  ASSERT_FALSE(driver.empty());
  // Covers each shorter length, including zero. Together with the one-byte extension below this
  // pins the length exactly: a parser that merely checked for enough bytes would fail.
  for (std::size_t length = 0; length < driver.size(); ++length) {
    EXPECT_FALSE(platform::graphics::ParseDriverFile(std::span(driver).first(length))) << length;
  }
  Bytes longer = driver;
  longer.push_back(0);
  EXPECT_FALSE(platform::graphics::ParseDriverFile(longer));
  for (const char* name : kStrokedFiles) {
    const Bytes font = BuiltFile(name);
    ASSERT_FALSE(font.empty()) << name;
    for (std::size_t length = 0; length < font.size(); ++length) {
      EXPECT_FALSE(platform::graphics::ParseStrokedFontFile(std::span(font).first(length))) << name << " " << length;
    }
    Bytes extended = font;
    extended.push_back(0);
    EXPECT_FALSE(platform::graphics::ParseStrokedFontFile(extended)) << name;
  }
}

// One overwrite in an otherwise good file. The width must be 1, 2 or 4: Apply writes nothing for
// another value, and the undamaged file would then be accepted and fail the test.
struct Damage {
  const char* what;
  std::size_t offset;
  int width;  // bytes written: 1, 2 or 4
  std::uint32_t value;
};

void Apply(Bytes& b, const Damage& d) {
  if (d.width == 1) b[d.offset] = static_cast<std::uint8_t>(d.value);
  if (d.width == 2) PutU16(b, d.offset, d.value);
  if (d.width == 4) PutU32(b, d.offset, d.value);
}

TEST(FontFiles, DamagedDriverHeadersAreRefused) {
  // The last case hits 32 + 65 * 8 + 3 = 555, the fourth row of glyph 65. Every byte is a possible
  // row, so the checksum alone can catch that one. The far glyph offset tests for wrapping:
  // 0xFFFFFFF0 + 2048 is 2032 in 32 bits, which would look like a place inside the file.
  const Damage cases[] = {
      {"magic", 0, 1, 'X'},          {"magic end", 7, 1, 1},        {"version", 8, 2, 2},
      {"header size", 10, 2, 40},    {"glyph count", 12, 2, 255},   {"glyph count big", 12, 2, 0xFFFF},
      {"width", 14, 1, 16},          {"height", 15, 1, 16},         {"glyph offset", 16, 4, 0},
      {"glyph offset far", 16, 4, 0xFFFFFFF0}, {"glyph bytes", 20, 4, 4096}, {"file size", 24, 4, 2081},
      {"checksum", 28, 4, 0},        {"a glyph row", 32 + 65 * 8 + 3, 1, 0x5A},
  };
  const Bytes driver = BuiltFile("EGAVGA.BGI");
  for (const Damage& d : cases) {
    // Each case starts from a fresh copy, so damages do not add up and a failure names the one
    // field at issue.
    Bytes b = driver;
    Apply(b, d);
    EXPECT_FALSE(platform::graphics::ParseDriverFile(b)) << d.what;
  }
}

TEST(FontFiles, DamagedStrokedFontsAreRefused) {
  const Bytes trip = BuiltFile("TRIP.CHR");
  // Makes the header reads below valid: U32 does no bounds check of its own.
  ASSERT_GT(trip.size(), 100u);
  // The offset and the count come from the file itself, so the off-by-one cases stay off by one
  // when the font is rebuilt with other strokes.
  const std::uint32_t pointOffset = U32(trip, 24);
  const std::uint32_t pointCount = U32(trip, 28);
  const std::size_t index = platform::graphics::font_format::kStrokedHeaderSize;
  // Index entries start at the space, so 'H' is entry 72 - 32 = 40.
  const std::size_t glyphH = index + ('H' - ' ') * platform::graphics::font_format::kIndexEntrySize;
  // Values are chosen near limits. First character 200 with 95 characters would end at 294, past
  // 255. A point takes 3 bytes, so 0x55555555 points come to 0xFFFFFFFF bytes, and adding the
  // point offset would wrap in 32 bits. Offset pointOffset + 2 is the pen flag of the first point,
  // and pointOffset + 5 that of the second.
  const Damage cases[] = {
      {"magic", 1, 1, 'x'},
      {"version", 8, 2, 0},
      {"header size", 10, 2, 32},
      {"chars past 255", 12, 1, 200},
      {"cap height 0", 13, 1, 0},
      {"reserved byte", 15, 1, 1},
      {"char count 0", 16, 2, 0},
      {"char count + 1", 16, 2, 96},
      {"char count huge", 16, 2, 0xFFFF},
      {"reserved word", 18, 2, 7},
      {"index offset", 20, 4, 44},
      {"point offset", 24, 4, pointOffset + 3},
      {"point offset huge", 24, 4, 0xFFFFFFFF},
      {"point count - 1", 28, 4, pointCount - 1},
      {"point count + 1", 28, 4, pointCount + 1},
      {"point count huge", 28, 4, 0x55555555},
      {"file size", 32, 4, static_cast<std::uint32_t>(trip.size() - 1)},
      {"checksum", 36, 4, 12345},
      {"first point of a glyph", glyphH, 2, 0},
      {"point count of a glyph", glyphH + 2, 2, 0xFFFF},
      {"glyph overlapping the next", glyphH + 2, 2, 200},
      {"index reserved byte", glyphH + 5, 1, 9},
      {"unknown point flag", pointOffset + 5, 1, 2},
      {"glyph starting with the pen down", pointOffset + 2, 1, 1},
  };
  for (const Damage& d : cases) {
    Bytes b = trip;
    Apply(b, d);
    // Resealing the checksum case would write the right value over the damage and leave a good
    // file.
    if (d.offset != 36) Reseal(b);
    EXPECT_FALSE(platform::graphics::ParseStrokedFontFile(b)) << d.what;
  }
}

TEST(FontFiles, RandomGarbageIsRefused) {
  // The fixed seed makes each run see the same bytes, so a failure can be repeated.
  std::mt19937 random(15);
  // One size is exactly that of a driver file, so the garbage gets past a check of the length and
  // has to be refused by its content.
  for (const std::size_t size : {std::size_t{32}, platform::graphics::font_format::kDriverFileSize, std::size_t{4000}}) {
    for (int round = 0; round < 50; ++round) {
      Bytes b(size);
      for (auto& byte : b) byte = static_cast<std::uint8_t>(random());
      EXPECT_FALSE(platform::graphics::ParseDriverFile(b));
      EXPECT_FALSE(platform::graphics::ParseStrokedFontFile(b));
      // Garbage behind a correct magic is refused by the counts and sizes.
      std::copy(platform::graphics::font_format::kStrokedMagic.begin(), platform::graphics::font_format::kStrokedMagic.end(), b.begin());
      EXPECT_FALSE(platform::graphics::ParseStrokedFontFile(b));
    }
  }
}

class StrokedRoundTrip : public ::testing::TestWithParam<const char*> {};

// Takes a face from Hershey text through the converter and the writer to bytes, and parses these
// with the program's own parser. The parsed font is held against the converted one, so a loss in
// writing or reading shows, and the advance is also held against the Hershey bounds.
TEST_P(StrokedRoundTrip, FileKeepsTheConvertedGlyphs) {
  const Bytes text = ReadAll(std::string(FIFTEEN_HERSHEY_DIR) + "/" + GetParam() + ".jhf");
  const auto hershey = font_tools::ParseHershey(std::string(text.begin(), text.end()));
  ASSERT_TRUE(hershey);
  // The range from space to tilde has 95 characters, and the glyphs are indexed below by c - ' ',
  // up to 94.
  ASSERT_GE(hershey->size(), 95u);
  const auto converted = font_tools::StrokedFontFromHershey(*hershey, ' ');
  ASSERT_TRUE(converted);
  const auto bytes = font_tools::StrokedFontFileBytes(*converted, ' ', '~');
  ASSERT_TRUE(bytes);
  const auto parsed = platform::graphics::ParseStrokedFontFile(*bytes);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->capHeight, converted->capHeight);
  EXPECT_EQ(parsed->descent, converted->descent);
  for (int c = 0; c < 256; ++c) {
    const auto& want = converted->glyphs[static_cast<std::size_t>(c)];
    const auto& got = parsed->glyphs[static_cast<std::size_t>(c)];
    // The file was written for space to tilde only; the other entries of the 256 must come out
    // empty and have no Hershey glyph to compare with.
    if (c < ' ' || c > '~') {
      EXPECT_TRUE(got.points.empty()) << c;
      continue;
    }
    const font_tools::HersheyGlyph& h = (*hershey)[static_cast<std::size_t>(c - ' ')];
    // The bounds give an advance only when right lies beyond left. For other glyphs the check
    // below asks just that one with strokes still moves the pen on.
    if (h.right > h.left) {
      EXPECT_EQ(got.advance, h.right - h.left) << c;
    }
    if (!got.points.empty()) {
      EXPECT_GT(got.advance, 0) << c;
    }
    // Must stop the test on a mismatch, since the loop indexes both lists by the size of one.
    ASSERT_EQ(got.points.size(), want.points.size()) << c;
    for (std::size_t i = 0; i < got.points.size(); ++i) {
      EXPECT_EQ(got.points[i].x, want.points[i].x) << c << " point " << i;
      EXPECT_EQ(got.points[i].y, want.points[i].y) << c << " point " << i;
      EXPECT_EQ(got.points[i].penDown, want.points[i].penDown) << c << " point " << i;
    }
  }
  // The capital H stands from y 0 to the baseline.
  int top = 99, bottom = -99;
  for (const auto& p : parsed->glyphs['H'].points) {
    top = std::min<int>(top, p.y);
    bottom = std::max<int>(bottom, p.y);
  }
  EXPECT_EQ(top, 0);
  EXPECT_EQ(bottom, parsed->capHeight);
}

INSTANTIATE_TEST_SUITE_P(Faces, StrokedRoundTrip, ::testing::Values("rowmant", "scriptc", "rowmand"));

TEST(Hershey, RecordsWrappedOverLinesReadAsOne) {
  // The count 5 includes the bounds pair MW, so four pairs follow: RF is (0, 70 - 82) = (0, -12),
  // RT is (0, 2), a blank with R lifts the pen, and RY is (0, 7). QZ lies past the count and is
  // not read. The second record has a count of 1: bounds and no points.
  const std::string oneLine = "  123  5MWRFRT RRYQZ\n   12  1JZ\n";
  // The break falls between two pairs in the middle of the record, so the reader has to go by the
  // count and not by the line end.
  const std::string wrapped = "  123  5MWRF\nRT RRYQZ\n   12  1JZ\n";
  const auto a = font_tools::ParseHershey(oneLine);
  const auto b = font_tools::ParseHershey(wrapped);
  ASSERT_TRUE(a);
  ASSERT_TRUE(b);
  ASSERT_EQ(a->size(), 2u);
  ASSERT_EQ(b->size(), 2u);
  EXPECT_EQ((*a)[0].left, 'M' - 'R');
  EXPECT_EQ((*a)[0].right, 'W' - 'R');
  const std::vector<std::array<int, 2>> points{{0, -12}, {0, 2}, {font_tools::kHersheyPenUp, font_tools::kHersheyPenUp},
                                               {0, 7}};
  EXPECT_EQ((*a)[0].points, points);
  EXPECT_EQ((*b)[0].points, points);
  EXPECT_TRUE((*b)[1].points.empty());
  // Nine pairs need 18 characters and the line has 6.
  EXPECT_FALSE(font_tools::ParseHershey("  123  9MWRFRT\n"));  // record shorter than its count
  EXPECT_FALSE(font_tools::ParseHershey("  12"));
}

// A PSF font of four 8x8 glyphs; glyph g has every row equal to g + 1.
Bytes SmallPsf2(const Bytes& unicodeTable) {
  Bytes b(32, 0);
  const std::uint8_t magic[] = {0x72, 0xB5, 0x4A, 0x86};
  std::copy(std::begin(magic), std::end(magic), b.begin());
  // These are fields of the PSF2 header: its size, the flag for a Unicode table, the number of
  // glyphs, the bytes in each, then height and width. The version at offset 4 stays zero from the
  // initial fill.
  PutU32(b, 8, 32);
  PutU32(b, 12, 1);
  PutU32(b, 16, 4);
  PutU32(b, 20, 8);
  PutU32(b, 24, 8);
  PutU32(b, 28, 8);
  for (std::uint8_t g = 0; g < 4; ++g) b.insert(b.end(), 8, static_cast<std::uint8_t>(g + 1));
  b.insert(b.end(), unicodeTable.begin(), unicodeTable.end());
  return b;
}

TEST(ConsoleFonts, Psf2UnicodeTableMapsCharactersToGlyphs) {
  // Glyph 0: "A"; 1: "Ж" (UTF-8 D0 96) and "─" (E2 94 80); 2: a sequence only; 3: nothing.
  const Bytes table{'A', 0xFF, 0xD0, 0x96, 0xE2, 0x94, 0x80, 0xFF, 0xFE, 'e', 0xCC, 0x81, 0xFF, 0xFF};
  const auto font = font_tools::ParsePsf(SmallPsf2(table));
  ASSERT_TRUE(font);
  EXPECT_EQ(font->height, 8);
  EXPECT_EQ(font->glyphOfCharacter.at(U'A'), 0u);
  EXPECT_EQ(font->glyphOfCharacter.at(U'\u0416'), 1u);
  EXPECT_EQ(font->glyphOfCharacter.at(U'\u2500'), 1u);
  EXPECT_EQ(font->glyphOfCharacter.count(U'e'), 0u);
  // Three characters over two glyphs: one glyph may serve several characters, while sequences add
  // none.
  EXPECT_EQ(font->glyphOfCharacter.size(), 3u);
  EXPECT_EQ(font->glyphs[1], Bytes(8, 2));
  // A table that ends before its last glyph's entry is refused, as is a cut glyph area.
  EXPECT_FALSE(font_tools::ParsePsf(SmallPsf2({'A', 0xFF, 'B', 0xFF})));
  Bytes cut = SmallPsf2(table);
  // Leaves 20 of the 32 glyph bytes, so the cut falls in the middle of the third glyph.
  cut.resize(32 + 20);
  EXPECT_FALSE(font_tools::ParsePsf(cut));
}

TEST(ConsoleFonts, Psf1UnicodeTableMapsCharactersToGlyphs) {
  Bytes b{0x36, 0x04, 0x02, 4};  // 256 glyphs of 4 rows, with a table
  for (int g = 0; g < 256; ++g) b.insert(b.end(), 4, static_cast<std::uint8_t>(g));
  for (int g = 0; g < 256; ++g) {
    // Entries here are 16-bit, low byte first: 10 04 is U+0410, FE FF starts a sequence and 41 00
    // is an A inside it. That A must not be mapped, hence the single character expected below.
    if (g == 7) b.insert(b.end(), {0x10, 0x04, 0xFE, 0xFF, 0x41, 0x00});  // А, then a sequence
    b.insert(b.end(), {0xFF, 0xFF});
  }
  const auto font = font_tools::ParsePsf(b);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->glyphOfCharacter.size(), 1u);
  EXPECT_EQ(font->glyphOfCharacter.at(U'\u0410'), 7u);
  // Cuts the last end mark in half, so the table no longer closes the entry of glyph 255.
  b.resize(b.size() - 1);
  EXPECT_FALSE(font_tools::ParsePsf(b));
}

TEST(CodePage866, BytesMapToTheirCharacters) {
  const auto map = font_tools::Cp866Characters();
  // This map is about glyphs, so control codes have pictures too: 0x01 is a smiley, 0x18 an arrow
  // and 0x7F a house. The text conversion in platform/base differs there, as it keeps CR and LF as
  // they are.
  const std::pair<int, char32_t> cases[] = {
      {0x41, U'A'},      {0x80, U'\u0410'}, {0x9F, U'\u042F'}, {0xA0, U'\u0430'}, {0xAF, U'\u043F'},
      {0xE0, U'\u0440'}, {0xEF, U'\u044F'}, {0xF0, U'\u0401'}, {0xF1, U'\u0451'}, {0xB0, U'\u2591'},
      {0xC4, U'\u2500'}, {0xC9, U'\u2554'}, {0xDB, U'\u2588'}, {0xFF, U'\u00A0'}, {0x01, U'\u263A'},
      {0x18, U'\u2191'}, {0x7F, U'\u2302'},
  };
  for (const auto& [byte, character] : cases) EXPECT_EQ(map[static_cast<std::size_t>(byte)], character) << byte;
}

// The glyph a package font shows for `character`, as the driver file should carry it.
std::vector<std::uint8_t> PackageGlyph(const std::string& file, char32_t character) {
  const auto bytes = font_tools::ReadMaybeGzipped(std::string(FIFTEEN_CONSOLE_FONT_DIR) + "/" + file);
  // Each failure, be it a missing file, a bad font or an absent character, gives an empty result,
  // which the caller sees as a wrong size.
  if (!bytes) return {};
  const auto font = font_tools::ParsePsf(*bytes);
  // The count is checked first because at() would throw for a character the font does not have.
  if (!font || !font->glyphOfCharacter.count(character)) return {};
  return font->glyphs[font->glyphOfCharacter.at(character)];
}

TEST(CodePage866, TheDriverFontCarriesTheRightGlyphs) {
  const auto driver = platform::graphics::ParseDriverFile(BuiltFile("EGAVGA.BGI"));
  ASSERT_TRUE(driver);
  const std::pair<int, char32_t> cases[] = {{0x80, U'\u0410'}, {0xA0, U'\u0430'}, {0xE0, U'\u0440'},
                                            {0xC4, U'\u2500'}, {0xDB, U'\u2588'}, {'A', U'A'}};
  for (const auto& [byte, character] : cases) {
    const auto small = PackageGlyph("FullCyrSlav-VGA8.psf.gz", character);
    // Has to stop the test before the comparison: std::equal reads as many rows from the package
    // glyph as the driver glyph has, and would run past a shorter one.
    ASSERT_EQ(small.size(), 8u) << byte;
    const auto& d = driver->glyphs[static_cast<std::size_t>(byte)];
    EXPECT_TRUE(std::equal(d.begin(), d.end(), small.begin())) << byte;
  }
  // Seen without the package: the full block is solid, the box-drawing line one full row.
  for (const std::uint8_t row : driver->glyphs[0xDB]) EXPECT_EQ(row, 0xFF);
  const auto& line = driver->glyphs[0xC4];
  // One row of 0xFF and seven of 0x00 mean a line that runs unbroken across the cell, so that
  // neighbouring cells join.
  EXPECT_EQ(std::count(line.begin(), line.end(), 0xFF), 1);
  EXPECT_EQ(std::count(line.begin(), line.end(), 0x00), static_cast<long>(line.size()) - 1);
  // Capital and small letters differ; a smiley is not blank.
  EXPECT_NE(driver->glyphs[0x80], driver->glyphs[0xA0]);
  // The comparison is with eight zero rows, that is, an empty cell.
  EXPECT_NE(driver->glyphs[0x01], (std::array<std::uint8_t, 8>{}));
}

}  // namespace
