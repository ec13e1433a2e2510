// Tests of the random numbers: the test build's fixed sequence, the seed from the clock, and
// an even spread.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/ports/headless/headless.h"
#include "platform/seams/test_seams.h"
#include "platform/system/random.h"
#include "tests/support/platform_test.h"

namespace {

using RandomTest = test_support::PlatformTest;

TEST_F(RandomTest, RandomFollowsTheTestSequenceModuloN) {
  platform::seams::test::SetRandomSequence({0, 13, 14, -1, 100});
  EXPECT_EQ(Random(14), 0);
  EXPECT_EQ(Random(14), 13);
  EXPECT_EQ(Random(14), 0);
  EXPECT_EQ(Random(14), 13);
  EXPECT_EQ(Random(15), 10);
  for (int i = 0; i < 100; ++i) {
    const Number r = Random(15);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, 15);
  }
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(-5), 0);
}

TEST_F(RandomTest, RandomizeFromTheSameClockGivesTheSameNumbers) {
  const auto draw = [](std::uint64_t clock) {
    headless::SetClock(clock);
    Randomize();
    std::vector<Number> values;
    for (int i = 0; i < 20; ++i) values.push_back(Random(1000));
    return values;
  };
  EXPECT_EQ(draw(5'000'000), draw(5'000'000));
  EXPECT_NE(draw(5'000'000), draw(5'000'001));
}

TEST_F(RandomTest, RandomIsEvenlySpread) {
  headless::SetClock(123'456'789);
  Randomize();
  // Chi-square over 15 buckets: far below the 0.001 critical value (36.1) for a sound generator.
  constexpr int kDraws = 150'000;
  std::array<int, 15> counts{};
  for (int i = 0; i < kDraws; ++i) ++counts[static_cast<std::size_t>(Random(15))];
  double chi = 0;
  for (const int c : counts) chi += (c - kDraws / 15.0) * (c - kDraws / 15.0) / (kDraws / 15.0);
  EXPECT_LT(chi, 36.1);
}

}  // namespace
