// Tests of the keyboard buffer: order, two-byte keys, KeyPressed, its waits and quit requests.
#include <gtest/gtest.h>

#include <vector>

#include "platform/port/exits.h"
#include "platform/ports/headless/headless.h"
#include "platform/console/console.h"
#include "platform/machine/machine.h"
#include "platform/screen/display.h"
#include "platform/graphics/graphics.h"
#include "platform/base/keys.h"
#include "platform/system/stops.h"
#include "tests/support/platform_test.h"

namespace {

using KeyboardTest = test_support::PlatformTest;

TEST_F(KeyboardTest, KeysComeInTypedOrderWithExtendedKeysAsZeroThenScanCode) {
  headless::AddKeys("ab");
  headless::AddExtendedKey(keys::scan::kUp);
  headless::AddKeys({keys::kEnter});
  headless::AddExtendedKey(keys::scan::kDown);
  std::vector<int> read;
  for (int i = 0; i < 7; ++i) read.push_back(ReadKey());
  EXPECT_EQ(read, (std::vector<int>{'a', 'b', keys::kExtended, keys::scan::kUp, keys::kEnter, keys::kExtended,
                                    keys::scan::kDown}));
}

TEST_F(KeyboardTest, PendingScanCodeCountsAsPressed) {
  headless::AddExtendedKey(keys::scan::kLeft);
  EXPECT_EQ(ReadKey(), keys::kExtended);
  // The scan code waits in the buffer: KeyPressed must not consult the (empty) script.
  EXPECT_TRUE(KeyPressed());
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), keys::scan::kLeft);
}

TEST_F(KeyboardTest, KeyPressedTakesNoKey) {
  headless::AddKeys("x");
  EXPECT_TRUE(KeyPressed());
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'x');
}

TEST_F(KeyboardTest, UsedUpScriptIsAQuitRequest) {
  headless::AddKeys("q");
  EXPECT_EQ(ReadKey(), 'q');
  try {
    ReadKey();
    FAIL() << "ReadKey returned without a key";
  } catch (const platform::system::ProgramExit& exit) {
    EXPECT_EQ(exit.code, 0);
    EXPECT_TRUE(exit.quitRequested);
  }
}

TEST_F(KeyboardTest, QuitInScriptStopsAKeyPressedLoop) {
  headless::AddQuit();
  headless::AddKeys("never");
  EXPECT_THROW(KeyPressed(), platform::system::ProgramExit);
}

TEST_F(KeyboardTest, ResetEmptiesTheBuffer) {
  headless::AddExtendedKey(keys::scan::kRight);
  EXPECT_EQ(ReadKey(), keys::kExtended);
  platform::machine::Reset();
  headless::AddKeys("z");
  EXPECT_EQ(ReadKey(), 'z');
}

// How KeyPressed waits when it finds nothing: within a frame after drawing, so that a loop
// that draws between polls goes on; for the next event when nothing was drawn since the last
// empty poll, so that a loop that only polls costs no processor.
class KeyPressedWaitTest : public KeyboardTest {
 protected:
  void SetUp() override {
    KeyboardTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(test_support::OpenGraphics());
  }
  static bool WaitedWithoutLimit() { return headless::LastWaitTimeoutMs() < 0; }
  static bool WaitedWithinAFrame() { return headless::LastWaitTimeoutMs() > 0 && headless::LastWaitTimeoutMs() <= 16; }
};

TEST_F(KeyPressedWaitTest, AnEmptyPollWithNothingDrawnSinceTheLastWaitsForTheNextEvent) {
  for (int i = 0; i < 3; ++i) headless::AddIdle();
  headless::AddKeys("k");
  Bar(10, 10, 20, 20);
  EXPECT_FALSE(KeyPressed());
  EXPECT_TRUE(WaitedWithinAFrame()) << "something was drawn: " << headless::LastWaitTimeoutMs();
  EXPECT_FALSE(KeyPressed());
  EXPECT_TRUE(WaitedWithoutLimit()) << "nothing drawn since the last empty poll";
  EXPECT_FALSE(KeyPressed());
  EXPECT_TRUE(WaitedWithoutLimit());
  EXPECT_TRUE(KeyPressed()) << "the key that ends the wait is answered by the same poll";
  EXPECT_EQ(ReadKey(), 'k');
}

TEST_F(KeyPressedWaitTest, ALoopThatDrawsBetweenPollsGetsControlBackEachTime) {
  for (int i = 0; i < 5; ++i) headless::AddIdle();
  SetColor(15);
  for (int i = 0; i < 5; ++i) {
    Line(static_cast<Number>(i), 0, static_cast<Number>(i), 10);
    EXPECT_FALSE(KeyPressed());
    EXPECT_TRUE(WaitedWithinAFrame()) << "poll " << i;
  }
}

TEST_F(KeyPressedWaitTest, ThePollAfterAKeyHandsControlBack) {
  headless::AddIdle();
  headless::AddKeys("a");
  headless::AddIdle();
  EXPECT_FALSE(KeyPressed());
  EXPECT_TRUE(KeyPressed());
  EXPECT_TRUE(WaitedWithoutLimit());
  EXPECT_EQ(ReadKey(), 'a');
  // The poll after a key may be the first of a loop that draws: it hands control back.
  EXPECT_FALSE(KeyPressed());
  EXPECT_TRUE(WaitedWithinAFrame());
}

TEST_F(KeyPressedWaitTest, TheLastDrawingIsShownBeforeAWaitWithoutLimit) {
  headless::AddIdle();
  headless::AddIdle();
  platform::screen::PresentNow();
  SetFillStyle(SolidFill, 4);
  Bar(100, 100, 120, 120);
  // The frame after the last present is not over yet: this poll does not present.
  EXPECT_FALSE(KeyPressed());
  EXPECT_FALSE(KeyPressed());
  ASSERT_TRUE(WaitedWithoutLimit());
  EXPECT_EQ(headless::LastPresented().ColorAt(110, 110), 0xAA0000u) << "the Red bar";
}

}  // namespace
