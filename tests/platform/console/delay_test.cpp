// Tests of Delay: its clock, the keys it leaves for ReadKey, and short delays after slow work.
#include <gtest/gtest.h>

#include "platform/port/backend.h"
#include "platform/ports/headless/headless.h"
#include "platform/console/console.h"
#include "tests/support/platform_test.h"

namespace {

using DelayTest = test_support::PlatformTest;

TEST_F(DelayTest, DelayMovesTheClockByExactlyItsTime) {
  headless::SetClock(1'000'000);
  Delay(0);
  EXPECT_EQ(platform::backends::NowMicros(), 1'000'000u);
  Delay(3);
  EXPECT_EQ(platform::backends::NowMicros(), 1'003'000u);
  for (int i = 0; i < 291; ++i) Delay(3);
  EXPECT_EQ(platform::backends::NowMicros(), 1'876'000u);
}

TEST_F(DelayTest, DelayTakesNoKeys) {
  headless::AddKeys("x");
  Delay(50);
  EXPECT_EQ(ReadKey(), 'x');
}

TEST_F(DelayTest, ShortDelaysAfterSlowWorkCatchUp) {
  headless::SetClock(0);
  Delay(10);
  platform::backends::SleepMicros(4'000);  // drawing took 4 ms of the next 10
  Delay(10);
  EXPECT_EQ(platform::backends::NowMicros(), 20'000u) << "the deadline, not 24 ms";
}

}  // namespace
