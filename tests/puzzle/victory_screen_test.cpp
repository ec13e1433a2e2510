// Tests of the rising letters and the banner of the victory screen.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/port/backend.h"
#include "platform/ports/headless/headless.h"
#include "platform/graphics/graphics.h"
#include "platform/screen/surface.h"
#include "puzzle/victory_screen.h"
#include "tests/support/platform_test.h"

namespace puzzle {
namespace {

class RaiseLetterTest : public test_support::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(test_support::OpenGraphics());
  }

  // The screen after ClearDevice and the letter drawn once in Blue at (x, y).
  static platform::screen::Surface LetterDrawnOnce(Number x, Number y, char ch) {
    ClearDevice();
    SetColor(1);
    SetTextStyle(TriplexFont, HorizDir, 10);
    OutTextXY(x, y, std::string_view(&ch, 1));
    return platform::screen::Screen();
  }
};

struct RiseCase {
  Number fromY;
  Number toY;
  std::uint64_t positions;  // each paced by one millisecond
};

TEST_F(RaiseLetterTest, LeavesOnlyTheLetterAtItsPlace) {
  const RiseCase cases[] = {{480, 220, 261}, {220, 220, 1}, {200, 220, 0}, {300, 299, 2}};
  for (char ch : {'V', 'y'}) {
    for (const RiseCase& c : cases) {
      const platform::screen::Surface expected = LetterDrawnOnce(170, c.toY, ch);
      ClearDevice();
      SetBkColor(14);
      const std::uint64_t start = platform::backends::NowMicros();
      RaiseLetter(c.fromY, c.toY, 170, ch);
      EXPECT_EQ(platform::backends::NowMicros() - start, c.positions * 1000) << c.fromY << " to " << c.toY;
      // The wipes leave colour 14 where the letter passed, which shows like colour 0.
      const auto shown = platform::screen::ShownPalette();
      bool same = true;
      for (std::size_t i = 0; i < expected.pixels.size(); ++i) {
        same = same && shown[platform::screen::Screen().pixels[i]] == shown[expected.pixels[i]];
      }
      EXPECT_TRUE(same) << ch << ": " << c.fromY << " to " << c.toY;
      EXPECT_EQ(platform::graphics::State().color, 1);
    }
  }
}

TEST_F(RaiseLetterTest, TheWipeIsYellowNotTheBackground) {
  // One step up: the letter stands in Blue at 299, colour 14 is left where it stood at 300
  // alone, and every other pixel keeps colour 0.
  const platform::screen::Surface at300 = LetterDrawnOnce(100, 300, 'V');
  const platform::screen::Surface at299 = LetterDrawnOnce(100, 299, 'V');
  ClearDevice();
  SetBkColor(14);
  RaiseLetter(300, 299, 100, 'V');
  const platform::screen::Surface& s = platform::screen::Screen();
  std::size_t yellow = 0;
  for (std::size_t i = 0; i < s.pixels.size(); ++i) {
    const std::uint8_t expected = at299.pixels[i] != 0 ? 1 : at300.pixels[i] != 0 ? 14 : 0;
    ASSERT_EQ(s.pixels[i], expected) << "pixel " << i % platform::base::kScreenWidth << "," << i / platform::base::kScreenWidth;
    if (expected == 14) ++yellow;
  }
  EXPECT_GT(yellow, 0U) << "the step uncovers part of the letter";
}

TEST_F(RaiseLetterTest, TheBannerLeavesRedLinesOverTheLetters) {
  ClearDevice();
  ShowVictoryBanner();
  const platform::screen::Surface& s = platform::screen::Screen();
  EXPECT_EQ(platform::screen::ShownPalette()[0], 0xFFFF55U) << "colour 0 shows Yellow";
  // The lower line runs 115..425 and 455..475 at y 355 with a gap between; the upper 115..405.
  for (int x : {115, 300, 425, 455, 475}) EXPECT_EQ(s.At(x, 355), 4) << x;
  for (int x : {430, 450}) EXPECT_EQ(platform::screen::ShownPalette()[s.At(x, 355)], 0xFFFF55U) << x;
  for (int x : {115, 250, 405}) EXPECT_EQ(s.At(x, 240), 4) << x;
  EXPECT_EQ(platform::screen::ShownPalette()[s.At(410, 240)], 0xFFFF55U);
  EXPECT_EQ(platform::graphics::State().color, 4);
  EXPECT_EQ(platform::graphics::State().lineThickness, ThickWidth);
}

}  // namespace
}  // namespace puzzle
