// Tests of the headless backend: the script, the clock and the window.
#include <gtest/gtest.h>

#include "platform/port/backend.h"
#include "platform/ports/headless/headless.h"
#include "platform/base/keys.h"
#include "tests/support/platform_test.h"

namespace {

using HeadlessTest = test_support::PlatformTest;

// The script is one queue of keys and quits, taken from the front one event per wait, so the order
// of the Add calls is the order the test reads back.
TEST_F(HeadlessTest, ScriptIsConsumedInOrderThenQuits) {
  headless::AddKeys("ab");
  headless::AddExtendedKey(keys::scan::kDown);
  headless::AddQuit();
  headless::AddKeys("c");
  const platform::backends::Event a = platform::backends::WaitEvent(-1);
  EXPECT_EQ(a.kind, platform::backends::EventKind::Key);
  EXPECT_EQ(a.count, 1);
  EXPECT_EQ(a.bytes[0], 'a');
  EXPECT_EQ(platform::backends::WaitEvent(5).bytes[0], 'b');
  const platform::backends::Event arrow = platform::backends::WaitEvent(-1);
  // An extended key is one event of two bytes, a leading 0 and then the scan code, so one wait
  // takes both.
  EXPECT_EQ(arrow.count, 2);
  EXPECT_EQ(arrow.bytes[0], 0);
  EXPECT_EQ(arrow.bytes[1], keys::scan::kDown);
  // A scripted quit is taken like a key and does not end the script: the 'c' behind it still
  // arrives.
  EXPECT_EQ(platform::backends::WaitEvent(-1).kind, platform::backends::EventKind::Quit);
  EXPECT_EQ(platform::backends::WaitEvent(-1).bytes[0], 'c');
  // The script is now used up. From here a wait answers Quit whatever its timeout, so a loop that
  // reads keys comes to an end instead of hanging.
  EXPECT_EQ(platform::backends::WaitEvent(-1).kind, platform::backends::EventKind::Quit);
  EXPECT_EQ(platform::backends::WaitEvent(0).kind, platform::backends::EventKind::Quit);
}

TEST_F(HeadlessTest, ClockMovesOnlyBySleeping) {
  headless::Reset(500);
  EXPECT_EQ(platform::backends::NowMicros(), 500u);
  headless::AddKeys("x");
  platform::backends::WaitEvent(10);
  EXPECT_EQ(platform::backends::NowMicros(), 500u);
  // 500 + 1500 = 2000, and the time of day reads the same clock.
  platform::backends::SleepMicros(1500);
  EXPECT_EQ(platform::backends::NowMicros(), 2000u);
  EXPECT_EQ(platform::backends::TimeOfDayMicros(), 2000u);
  // Setting replaces the reading and may take it backwards, here from 2000 to 7.
  headless::SetClock(7);
  EXPECT_EQ(platform::backends::NowMicros(), 7u);
}

TEST_F(HeadlessTest, WindowObeysDisplayAvailability) {
  headless::SetDisplayAvailable(false);
  EXPECT_FALSE(platform::backends::OpenWindow());
  EXPECT_FALSE(headless::WindowOpen());
  headless::SetDisplayAvailable(true);
  EXPECT_TRUE(platform::backends::OpenWindow());
  EXPECT_TRUE(headless::WindowOpen());
  platform::backends::CloseWindow();
  EXPECT_FALSE(headless::WindowOpen());
}

TEST_F(HeadlessTest, PresentFrameCopiesThePicture) {
  std::vector<std::uint8_t> indices = {1, 2, 3, 4, 5, 6};
  std::array<platform::backends::Rgb, 16> palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<platform::backends::Rgb>(i * 0x111111);
  platform::backends::PresentFrame(indices.data(), 3, 2, palette);
  indices[0] = 9;  // the backend keeps its own copy
  const headless::Picture& picture = headless::LastPresented();
  EXPECT_EQ(picture.width, 3);
  EXPECT_EQ(picture.height, 2);
  EXPECT_EQ(picture.indices, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6}));
  // Column 2 of row 1 is index 1 * 3 + 2 = 5, which holds 6, and palette entry 6 is 6 * 0x111111 =
  // 0x666666.
  EXPECT_EQ(picture.ColorAt(2, 1), 0x666666u);
  EXPECT_EQ(headless::PresentCount(), 1u);
}

TEST_F(HeadlessTest, ResetForgetsScriptPicturesAndWindow) {
  headless::AddKeys("zz");
  headless::AddSnapshot();
  ASSERT_TRUE(platform::backends::OpenWindow());
  const std::uint8_t pixel = 3;
  platform::backends::PresentFrame(&pixel, 1, 1, {});
  headless::Reset();
  EXPECT_FALSE(headless::WindowOpen());
  EXPECT_EQ(headless::PresentCount(), 0u);
  EXPECT_EQ(headless::LastPresented().width, 0);
  EXPECT_TRUE(headless::Snapshots().empty());
  // Had either 'z' survived the reset, this wait would return a key instead of Quit.
  EXPECT_EQ(platform::backends::WaitEvent(-1).kind, platform::backends::EventKind::Quit);
}

}  // namespace
