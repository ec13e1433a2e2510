// Tests of the display: the mode the screen is in, when pictures are presented, and the text
// mode picture.
#include <gtest/gtest.h>

#include "platform/port/backend.h"
#include "platform/ports/headless/headless.h"
#include "platform/console/console.h"
#include "platform/screen/display.h"
#include "platform/graphics/font_files.h"
#include "platform/screen/surface.h"
#include "platform/screen/text_mode_font.h"
#include "tests/support/golden.h"
#include "tests/support/platform_test.h"

namespace {

using DisplayTest = test_support::PlatformTest;

// EnterText changes the mode only once a window is open, so the same call is made before and after
// EnterGraphics. The last step shows that graphics can be entered again from text.
TEST_F(DisplayTest, TerminalUntilTheFirstWindow) {
  EXPECT_EQ(platform::screen::CurrentMode(), platform::screen::Mode::Terminal);
  platform::screen::EnterText();
  EXPECT_EQ(platform::screen::CurrentMode(), platform::screen::Mode::Terminal) << "no window to show text in";
  EXPECT_FALSE(headless::WindowOpen());
  ASSERT_TRUE(platform::screen::EnterGraphics());
  EXPECT_TRUE(headless::WindowOpen());
  EXPECT_EQ(platform::screen::CurrentMode(), platform::screen::Mode::Graphics);
  platform::screen::EnterText();
  EXPECT_EQ(platform::screen::CurrentMode(), platform::screen::Mode::Text);
  ASSERT_TRUE(platform::screen::EnterGraphics());
  EXPECT_EQ(platform::screen::CurrentMode(), platform::screen::Mode::Graphics);
}

TEST_F(DisplayTest, NoDisplayStaysOnTheTerminal) {
  headless::SetDisplayAvailable(false);
  EXPECT_FALSE(platform::screen::EnterGraphics());
  EXPECT_EQ(platform::screen::CurrentMode(), platform::screen::Mode::Terminal);
  // Presenting without a window is allowed and simply produces no picture.
  platform::screen::PresentNow();
  EXPECT_EQ(headless::PresentCount(), 0u);
}

TEST_F(DisplayTest, GraphicsPresentsTheScreenWithTheShownPalette) {
  ASSERT_TRUE(platform::screen::EnterGraphics());
  platform::screen::Screen().pixels.fill(0);
  platform::screen::Screen().At(3, 2) = 12;
  // Pixels are written straight into the screen's memory, so the change is announced by hand
  // before presenting.
  platform::screen::MarkChanged();
  platform::screen::PresentNow();
  const headless::Picture& picture = headless::LastPresented();
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 480);
  // The presented picture holds indices and a palette; colour 12 is looked up in that palette and
  // comes out as light red.
  EXPECT_EQ(picture.ColorAt(3, 2), 0xFF5555u);
  EXPECT_EQ(picture.ColorAt(0, 0), platform::screen::ShownPalette()[0]);
}

TEST_F(DisplayTest, PresentsOnlyWhatChanged) {
  ASSERT_TRUE(platform::screen::EnterGraphics());
  // Takes care of whatever entering graphics left to present, so that the count read next is a
  // steady base.
  platform::screen::PresentNow();
  const auto count = headless::PresentCount();
  platform::screen::PresentNow();
  platform::screen::PresentIfDue();
  EXPECT_EQ(headless::PresentCount(), count);
  platform::screen::MarkChanged();
  platform::screen::PresentNow();
  EXPECT_EQ(headless::PresentCount(), count + 1);
  // The display's own count and the backend's must agree, as each present reaches the backend
  // once.
  EXPECT_EQ(platform::screen::PresentCount(), headless::PresentCount());
}

TEST_F(DisplayTest, PresentIfDueWaitsForADisplayRefresh) {
  ASSERT_TRUE(platform::screen::EnterGraphics());
  platform::screen::PresentNow();
  const auto count = headless::PresentCount();
  platform::screen::MarkChanged();
  // The two sleeps add up: after 10 ms a changed screen still waits, after 17 ms it is presented.
  // The change stays pending through the refused call, so it isn't marked again.
  platform::backends::SleepMicros(10'000);
  platform::screen::PresentIfDue();
  EXPECT_EQ(headless::PresentCount(), count) << "only 10 ms since the last picture";
  platform::backends::SleepMicros(7'000);
  platform::screen::PresentIfDue();
  EXPECT_EQ(headless::PresentCount(), count + 1);
}

TEST_F(DisplayTest, ReadKeyPresentsAChangedScreenBeforeWaiting) {
  ASSERT_TRUE(platform::screen::EnterGraphics());
  platform::screen::PresentNow();
  platform::screen::Screen().At(0, 0) = 4;
  platform::screen::MarkChanged();
  headless::AddKeys("k");
  // Read after the change is marked but before the key is read, so the one extra picture can only
  // come from ReadKey, which presents although a key is already waiting.
  const auto count = headless::PresentCount();
  EXPECT_EQ(ReadKey(), 'k');
  EXPECT_EQ(headless::PresentCount(), count + 1);
  EXPECT_EQ(headless::LastPresented().indices[0], 4);
}

TEST_F(DisplayTest, SnapshotRecordsTheScreenAtTheWait) {
  ASSERT_TRUE(platform::screen::EnterGraphics());
  platform::screen::Screen().pixels.fill(0);
  platform::screen::Screen().At(10, 10) = 2;
  platform::screen::MarkChanged();
  // Queued ahead of the key, so ReadKey meets the snapshot first and still returns 'a'.
  headless::AddSnapshot();
  headless::AddKeys("a");
  EXPECT_EQ(ReadKey(), 'a');
  ASSERT_EQ(headless::Snapshots().size(), 1u);
  // Indices are stored row by row, 640 to a row: row 10, column 10.
  EXPECT_EQ(headless::Snapshots()[0].indices[10 * 640 + 10], 2);
  platform::screen::Screen().At(10, 10) = 0;
}

// The picture is 80 columns of 8 pixels by 25 rows of 16, hence 640x400. Two characters written
// from column 3 leave the cursor in column 5, where its underline is expected.
TEST_F(DisplayTest, TextModePictureIsTheCellsInTheTextFontWithAnUnderlineCursor) {
  ASSERT_TRUE(platform::screen::EnterGraphics());
  platform::screen::EnterText();
  ClrScr();
  GotoXY(3, 2);
  Write("A\xA0");
  platform::screen::PresentNow();
  const headless::Picture& picture = headless::LastPresented();
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 400);
  EXPECT_EQ(picture.palette, platform::screen::kStandardPalette);
  const auto& font = platform::screen::TextModeFont();
  const auto expectCell = [&](int col, int row, std::uint8_t byte, bool cursor) {
    for (int gy = 0; gy < 16; ++gy) {
      for (int gx = 0; gx < 8; ++gx) {
        // The top bit of a font row is its leftmost pixel. The cursor lights the last two of the
        // 16 rows over the full width of the cell, whatever the glyph there.
        const bool lit = (cursor && gy >= 14) || (font[byte][static_cast<std::size_t>(gy)] & (0x80 >> gx)) != 0;
        // Cells count from 1 and pixels from 0, so cell (3, 2) begins at pixel (16, 16).
        const int x = (col - 1) * 8 + gx;
        const int y = (row - 1) * 16 + gy;
        ASSERT_EQ(picture.indices[static_cast<std::size_t>(y) * 640 + x], lit ? 7 : 0)
            << "cell " << col << "," << row << " pixel " << gx << "," << gy;
      }
    }
  };
  expectCell(3, 2, 'A', false);
  expectCell(4, 2, 0xA0, false);
  expectCell(5, 2, ' ', true);
  expectCell(1, 1, ' ', false);
  // The last cell, whose corner is pixel (639, 399), checks that the grid fills the picture
  // exactly.
  expectCell(80, 25, ' ', false);
}

TEST_F(DisplayTest, TextModeGolden) {
  ASSERT_TRUE(platform::screen::EnterGraphics());
  platform::screen::EnterText();
  ClrScr();
  WriteLn("         The rules of the game \"15\"");
  // The escapes are single bytes from 128 up, each of which takes one cell.
  WriteLn("         \x8F\xE0\xA0\xA2\xA8\xAB\xA0 \xA8\xA3\xE0\xEB: 0123456789 !?*#$%&()[]{}<>");
  WriteLn(std::string(80, '='));
  GotoXY(21, 12);
  WriteLn("\x8D\xA0\xA6\xAC\xA8\xE2\xA5 \xAB\xEE\xA1\xE3\xEE \xAA\xAB\xA0\xA2\xA8\xE8\xE3 \xA4\xAB\xEF "
          "\xA2\xEB\xE5\xAE\xA4\xA0 \xA2 \xAC\xA5\xAD\xEE");
  // Moves the cursor to the bottom row before presenting; its underline is part of the golden
  // picture, so another position would no longer match.
  GotoXY(12, 25);
  platform::screen::PresentNow();
  test_support::ExpectMatchesGolden(headless::LastPresented(), "platform/text_mode");
}

}  // namespace
