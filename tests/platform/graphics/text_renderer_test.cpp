// Text on the software screen: DefaultFont pixel by pixel, stroked text cut at the edges,
// the stroked layouts the screens rely on, and golden pictures of every face and size.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/font_files.h"
#include "platform/screen/surface.h"
#include "platform/graphics/text_renderer.h"
#include "tests/support/golden.h"

namespace {

using platform::screen::Surface;

// Checks text drawing by looking at the pixels it leaves on a fresh surface, where colour 0 counts
// as unlit. Bitmap text is compared with a pattern worked out from the font's own bits. Stroked
// text has no such formula, so it is compared with an uncut drawing of itself, measured by the box
// around its lit pixels, or matched with a golden picture. The font files are read from
// FIFTEEN_BGI_DIR, and each parsed stroked font is kept for the later tests of the run.
std::unique_ptr<Surface> Blank() { return std::make_unique<Surface>(); }

// A file that cannot be opened gives an empty vector, not an exception, so a wrong name or
// directory only shows when the caller checks the parsed result.
std::vector<std::uint8_t> BuiltFile(const std::string& name) {
  std::ifstream in(std::string(FIFTEEN_BGI_DIR) + "/" + name, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Parses each face once and keeps it in a static map. The references handed out stay valid when
// other faces are added, because a std::map does not move its entries. A face that fails to load
// is stored as an empty font, so only the first caller gets the "cannot load" message; later ones
// just draw with the empty font.
const platform::graphics::StrokedFont& Stroked(const std::string& name) {
  static std::map<std::string, platform::graphics::StrokedFont> fonts;
  if (!fonts.count(name)) {
    const auto font = platform::graphics::ParseStrokedFontFile(BuiltFile(name));
    if (!font) ADD_FAILURE() << "cannot load " << name;
    fonts[name] = font.value_or(platform::graphics::StrokedFont{});
  }
  return fonts[name];
}

struct Box {
  // The starting values are inside out, so the first lit pixel replaces all four: every column and
  // row is below 1 << 20 and above -1. A box that never met a pixel keeps right at -1, which is
  // what Empty looks for. All four edges are inclusive.
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  bool Empty() const { return right < 0; }
};

// Any colour but 0 counts as lit, so this only measures text on a surface whose background is
// still 0.
Box LitBox(const Surface& s) {
  Box b;
  for (int y = 0; y < platform::base::kScreenHeight; ++y) {
    for (int x = 0; x < platform::base::kScreenWidth; ++x) {
      if (s.At(x, y) == 0) continue;
      b.left = std::min(b.left, x);
      b.right = std::max(b.right, x);
      b.top = std::min(b.top, y);
      b.bottom = std::max(b.bottom, y);
    }
  }
  return b;
}

// A font whose "A" is a frame with a dot in the middle and whose "B" is one diagonal.
platform::graphics::BitmapFont TestBitmapFont() {
  platform::graphics::BitmapFont font;
  // Each byte is one row, from the top down, with the highest bit at the left. This glyph is the
  // same read from either side, but the diagonal of "B" is not, so bits taken in the wrong order
  // would show there.
  font.glyphs['A'] = {0xFF, 0x81, 0x81, 0x99, 0x81, 0x81, 0x81, 0xFF};
  font.glyphs['B'] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
  return font;
}

// Column and row must be 0 to 7. For 'A' at column 3, row 3 the test is 0x99 & 0x10, which is set.
// The cast to an unsigned byte keeps characters above 127 from becoming negative indexes.
bool FontBit(const platform::graphics::BitmapFont& font, char c, int col, int row) {
  return (font.glyphs[static_cast<std::uint8_t>(c)][static_cast<std::size_t>(row)] & (0x80 >> col)) != 0;
}

TEST(BitmapText, CellSizeGrowsBySizeUpToTenThenStaysAt32) {
  // Sizes 10 and 11 pin the boundary: the cell falls from 80 pixels back to 32.
  const std::pair<int, int> cases[] = {{1, 8}, {2, 16}, {4, 32}, {10, 80}, {11, 32}, {100, 32}};
  for (const auto& [size, cell] : cases) EXPECT_EQ(platform::graphics::BitmapCellSize(size), cell) << size;
}

class BitmapTextSize : public ::testing::TestWithParam<int> {};

TEST_P(BitmapTextSize, EachFontPixelIsABlockAndCellsFollowEachOther) {
  const int size = GetParam();
  const int cell = platform::graphics::BitmapCellSize(size);
  const int block = cell / 8;
  const platform::graphics::BitmapFont font = TestBitmapFont();
  auto surface = Blank();
  const int x0 = 13, y0 = 7;
  platform::graphics::DrawBitmapText(*surface, font, x0, y0, size, "AB", 5);
  for (int y = 0; y < platform::base::kScreenHeight; ++y) {
    for (int x = 0; x < platform::base::kScreenWidth; ++x) {
      bool lit = false;
      const int dx = x - x0, dy = y - y0;
      if (dx >= 0 && dy >= 0 && dy < cell && dx < 2 * cell) {
        // At size 4 the cell is 32 and the block 4, so the pixel at x 50 has dx 37: it falls in
        // "B", at 37 % 32 / 4 = font column 1. The bounds above keep both indexes within the 8 by
        // 8 glyph.
        lit = FontBit(font, dx < cell ? 'A' : 'B', (dx % cell) / block, dy / block);
      }
      ASSERT_EQ(surface->At(x, y), lit ? 5 : 0) << "size " << size << " at " << x << "," << y;
    }
  }
}

// Size 1 draws each font pixel as a single pixel and size 4 as a 4 by 4 block. Size 100 has the
// same 32-pixel cell as size 4 but gets it from the rule for sizes above ten.
INSTANTIATE_TEST_SUITE_P(Sizes, BitmapTextSize, ::testing::Values(1, 4, 100));

TEST(BitmapText, CutAtEveryEdge) {
  const platform::graphics::BitmapFont font = TestBitmapFont();
  // The first four places cut through a glyph: x 636 leaves four columns of the first "A", and y
  // -6 leaves its last two rows. The last two put the text wholly off the screen, so every pixel
  // must stay 0.
  const std::pair<int, int> places[] = {{-5, 10}, {636, 10}, {10, -6}, {10, 476}, {-20, -20}, {-32768, 0}};
  for (const auto& [x, y] : places) {
    auto surface = Blank();
    platform::graphics::DrawBitmapText(*surface, font, x, y, 1, "AAA", 9);
    for (int py = 0; py < platform::base::kScreenHeight; ++py) {
      for (int px = 0; px < platform::base::kScreenWidth; ++px) {
        const int dx = px - x, dy = py - y;
        const bool lit = dx >= 0 && dy >= 0 && dy < 8 && dx < 24 && FontBit(font, 'A', dx % 8, dy);
        ASSERT_EQ(surface->At(px, py), lit ? 9 : 0) << x << "," << y << " at " << px << "," << py;
      }
    }
  }
}

// Stroked text drawn partly off the screen shows exactly the part of it that lies on it.
TEST(StrokedText, CutAtEveryEdgeLikeTheWholeText) {
  const auto& font = Stroked("TRIP.CHR");
  auto whole = Blank();
  const int x0 = 200, y0 = 150;
  platform::graphics::DrawStrokedText(*whole, font, x0, y0, 10, "Wy", 14);
  const Box box = LitBox(*whole);
  ASSERT_FALSE(box.Empty());
  // The shifts come from the measured box, not from fixed numbers, so that each one pushes the
  // text over an edge by a known amount: the first puts its left side at -30, the second its right
  // side at 679. The last cuts the left and the top at once.
  const std::pair<int, int> shifts[] = {{-(box.left + 30), 0}, {639 - box.right + 40, 0},
                                        {0, -(box.top + 25)},  {0, 479 - box.bottom + 30},
                                        {-(box.left + 20), -(box.top + 20)}};
  for (const auto& [sx, sy] : shifts) {
    auto cut = Blank();
    platform::graphics::DrawStrokedText(*cut, font, x0 + sx, y0 + sy, 10, "Wy", 14);
    int shown = 0;
    for (int y = 0; y < platform::base::kScreenHeight; ++y) {
      for (int x = 0; x < platform::base::kScreenWidth; ++x) {
        // Maps the pixel back to where it was before the shift. That place can lie off the
        // reference surface, so Inside has to be asked before At.
        const int ox = x - sx, oy = y - sy;
        const bool inWhole = Surface::Inside(ox, oy) && whole->At(ox, oy) != 0;
        ASSERT_EQ(cut->At(x, y) != 0, inWhole) << sx << "," << sy << " at " << x << "," << y;
        shown += inWhole;
      }
    }
    // Without this, a shift that moved all the text away would pass by comparing blank with blank.
    EXPECT_GT(shown, 0) << sx << "," << sy;
  }
  // Far off the screen nothing is drawn and nothing breaks.
  auto far = Blank();
  platform::graphics::DrawStrokedText(*far, font, -32768, 32767, 10, "Victory", 1);
  platform::graphics::DrawStrokedText(*far, font, 32767, -32768, 10, "Victory", 1);
  EXPECT_TRUE(LitBox(*far).Empty());
}

// A script letter whose swash reaches left of its origin still shows when the origin lies
// just past the right edge.
TEST(StrokedText, SwashLeftOfAnOriginPastTheRightEdgeShows) {
  const auto& font = Stroked("TSCR.CHR");
  auto whole = Blank();
  platform::graphics::DrawStrokedText(*whole, font, 300, 200, 10, "j", 1);
  const Box box = LitBox(*whole);
  // The test depends on this letter having pixels left of its origin. If it had none, the shifted
  // copy would be blank and would say nothing about the edge.
  ASSERT_LT(box.left, 300);
  const int shift = 640 - 300;  // the origin lands on x 640
  auto cut = Blank();
  platform::graphics::DrawStrokedText(*cut, font, 300 + shift, 200, 10, "j", 1);
  for (int y = 0; y < platform::base::kScreenHeight; ++y) {
    for (int x = 0; x < platform::base::kScreenWidth; ++x) {
      const bool inWhole = Surface::Inside(x - shift, y) && whole->At(x - shift, y) != 0;
      ASSERT_EQ(cut->At(x, y) != 0, inWhole) << x << "," << y;
    }
  }
  EXPECT_FALSE(LitBox(*cut).Empty());
}

// Where the screens place stroked text and the area it has to stay in.
struct Placement {
  const char* what;
  const char* file;
  // The size comes before the position here, while DrawStrokedText takes x and y first.
  int size, x, y;
  const char* text;
  Box within;
};

class StrokedLayout : public ::testing::TestWithParam<Placement> {};

TEST_P(StrokedLayout, TextStaysInItsArea) {
  const Placement& p = GetParam();
  auto surface = Blank();
  platform::graphics::DrawStrokedText(*surface, Stroked(p.file), p.x, p.y, p.size, p.text, 1);
  const Box box = LitBox(*surface);
  // An empty box would pass all four limits below, since its left and top are huge and its right
  // and bottom are -1.
  ASSERT_FALSE(box.Empty());
  EXPECT_GE(box.left, p.within.left) << p.what;
  EXPECT_GE(box.top, p.within.top) << p.what;
  EXPECT_LE(box.right, p.within.right) << p.what;
  EXPECT_LE(box.bottom, p.within.bottom) << p.what;
}

// The positions and areas are written out as literals, so a screen that moves its text needs the
// same change here. The tile area, 163 to 233 across, lies within the outline of a tile whose
// sides are at x 160 and 235 and drawn three pixels thick.
INSTANTIATE_TEST_SUITE_P(
    Screens, StrokedLayout,
    ::testing::Values(
        // Main menu: items inside their bars, the title on its ellipse, the credit on screen.
        Placement{"menu Game", "TRIP.CHR", 6, 50, 135, "Game", {35, 145, 605, 195}},
        Placement{"menu Best players", "TRIP.CHR", 6, 50, 205, "Best players", {35, 215, 605, 265}},
        Placement{"menu About", "TRIP.CHR", 6, 50, 275, "About this game", {35, 285, 605, 335}},
        // The last asterisks reach a little past the right tip of the ellipse (x 508).
        Placement{"menu title", "TRIP.CHR", 6, 140, 30, "*** MENU ***", {88, 22, 530, 92}},
        Placement{"credit line", "TRIP.CHR", 1, 20, 450, "A sliding puzzle of fifteen tiles", {20, 450, 639, 479}},
        // Game screen: title and help in their bars, a two-digit number inside its tile.
        Placement{"game title", "TSCR.CHR", 5, 125, 2, "* 15 *", {0, 0, 639, 50}},
        Placement{"help bar", "TSCR.CHR", 3, 80, 450, "Najmite Esc for hotite vyyti v menu", {72, 450, 560, 479}},
        Placement{"tile 10", "TSCR.CHR", 5, 175, 120, "10", {163, 103, 233, 173}},
        Placement{"tile 12", "TSCR.CHR", 5, 175, 120, "12", {163, 103, 233, 173}},
        Placement{"tile 14", "TSCR.CHR", 5, 175, 120, "14", {163, 103, 233, 173}},
        Placement{"tile 15", "TSCR.CHR", 5, 175, 120, "15", {163, 103, 233, 173}},
        // Pause box: each line inside its highlight bar.
        Placement{"pause Continue", "LCOM.CHR", 1, 275, 195, "Continue . . .", {250, 190, 410, 220}},
        Placement{"pause Exit", "LCOM.CHR", 1, 275, 220, "Exit ", {250, 220, 410, 250}},
        // Victory texts keep to their 50-pixel lines.
        Placement{"victory line 1", "TSCR.CHR", 5, 100, 50, "You are win ! ! !", {100, 50, 639, 99}},
        Placement{"victory line 2", "TSCR.CHR", 5, 100, 100, "You made", {100, 100, 639, 149}},
        // A three-digit count ends before "steps." at x 250; longer ones reach into it.
        Placement{"victory steps", "TSCR.CHR", 5, 150, 150, "999", {150, 150, 249, 199}},
        // Record entry and best players.
        Placement{"name letter", "TSCR.CHR", 5, 480, 230, "W", {470, 227, 525, 288}},
        Placement{"best players title", "TSCR.CHR", 7, 30, 45, "Best players are:", {9, 0, 625, 131}}));

TEST(StrokedText, HelpBarTextSpansAbout450Pixels) {
  auto surface = Blank();
  platform::graphics::DrawStrokedText(*surface, Stroked("TSCR.CHR"), 80, 450, 3, "Najmite Esc for hotite vyyti v menu", 1);
  const Box box = LitBox(*surface);
  // Measured from the origin at x 80, not from the first lit pixel: the last lit column has to lie
  // between 485 and 575.
  EXPECT_NEAR(box.right - 80, 450, 45);
}

TEST(StrokedText, VictoryLettersStandApartAtTheirPlaces) {
  const std::pair<int, const char*> letters[] = {{100, "V"}, {170, "i"}, {205, "c"}, {255, "t"},
                                                 {300, "o"}, {359, "r"}, {410, "y"}};
  std::vector<Box> boxes;
  for (const auto& [x, letter] : letters) {
    // Each letter gets its own surface, so that its box holds no pixels of its neighbours.
    auto surface = Blank();
    platform::graphics::DrawStrokedText(*surface, Stroked("TRIP.CHR"), x, 220, 10, letter, 1);
    boxes.push_back(LitBox(*surface));
    EXPECT_GE(boxes.back().left, x) << letter;
    EXPECT_LT(boxes.back().bottom, 355) << letter;  // above the lower red line
  }
  // The letters are listed from left to right, so each box is compared with the next one. The next
  // letter must start 1 to 24 columns after the last lit column of this one.
  for (std::size_t i = 0; i + 1 < boxes.size(); ++i) {
    EXPECT_LT(boxes[i].right, boxes[i + 1].left) << "letter " << i;
    EXPECT_GT(boxes[i].right, boxes[i + 1].left - 25) << "letter " << i;  // no wide gaps
  }
}

// The surface holds only colour numbers; the standard palette is attached here, so golden pictures
// do not depend on any palette set elsewhere.
headless::Picture PictureOf(const Surface& surface) {
  headless::Picture picture;
  picture.width = platform::base::kScreenWidth;
  picture.height = platform::base::kScreenHeight;
  picture.indices.assign(surface.pixels.begin(), surface.pixels.end());
  picture.palette = platform::screen::kStandardPalette;
  return picture;
}

class StrokedGolden : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(StrokedGolden, SampleAtEverySizeTheGameUses) {
  const auto& [file, name] = GetParam();
  auto surface = Blank();
  // The background is colour 15, not 0, so LitBox would find the whole surface lit here.
  surface->pixels.fill(15);
  const auto& font = Stroked(file);
  struct Line {
    int size, y;
    const char* text;
  };
  const Line lines[] = {{1, 4, "Continue . . . Exit  A quick brown fox jumps over the lazy dog 0123456789"},
                        {3, 22, "Najmite Esc for hotite vyyti v menu"},
                        {5, 52, "* 15 * You made 137 steps."},
                        {6, 102, "Best players"},
                        {7, 162, "Best players are:"},
                        {10, 232, "Victory"},
                        {5, 380, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
                        {5, 430, "abcdefghijklmnopqrstuvwxyz!?.,:;"}};
  for (const Line& line : lines) {
    platform::graphics::DrawStrokedText(*surface, font, 8, line.y, line.size, line.text, 1);
  }
  test_support::ExpectMatchesGolden(PictureOf(*surface), std::string("platform/") + name);
}

INSTANTIATE_TEST_SUITE_P(Faces, StrokedGolden,
                         ::testing::Values(std::pair{"TRIP.CHR", "font_trip"}, std::pair{"TSCR.CHR", "font_tscr"},
                                           std::pair{"LCOM.CHR", "font_lcom"}));

TEST(BitmapGolden, DriverGlyphsAtSizesOneTwoAndFour) {
  const auto driver = platform::graphics::ParseDriverFile(BuiltFile("EGAVGA.BGI"));
  // Has to stop the test on failure, because the parsed driver is dereferenced below.
  ASSERT_TRUE(driver);
  auto surface = Blank();
  // All 256 glyphs at size 1, 32 to a row.
  for (int row = 0; row < 8; ++row) {
    std::string text;
    // Row 0 starts with character 0, which std::string keeps as an ordinary character. Appending
    // one at a time avoids a literal, which would end there.
    for (int col = 0; col < 32; ++col) text += static_cast<char>(row * 32 + col);
    platform::graphics::DrawBitmapText(*surface, *driver, 8, 8 + row * 12, 1, text, 15);
  }
  platform::graphics::DrawBitmapText(*surface, *driver, 8, 120, 2, "Number steps 0123", 14);
  platform::graphics::DrawBitmapText(*surface, *driver, 8, 150, 4, "1 Noname.....137", 13);
  // Bytes above 127 reach the upper half of the glyph table at the fixed 32-pixel cell. A hex
  // escape runs on through every hex digit after it, so the last one has to be followed by
  // something like the dot.
  platform::graphics::DrawBitmapText(*surface, *driver, 8, 200, 100, "2 \x8D\xA0\xA6\xAC\xA8\xE2\xA5....15", 9);
  test_support::ExpectMatchesGolden(PictureOf(*surface), "platform/font_default");
}

}  // namespace
