// Tests of the platform's reset between runs.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ports/headless/headless.h"
#include "platform/base/keys.h"
#include "platform/console/console.h"
#include "platform/machine/machine.h"
#include "platform/screen/display.h"
#include "platform/seams/test_seams.h"
#include "platform/system/memory.h"
#include "platform/system/random.h"
#include "tests/support/platform_test.h"

namespace {

using MachineTest = test_support::PlatformTest;

TEST_F(MachineTest, ResetReleasesBlocksAStopLeftBehind) {
  platform::seams::test::SetMemoryLimit(100);
  GetMem(100);  // never freed, as when a stop ends the program inside the pause box
  platform::machine::Reset();
  void* block = nullptr;
  EXPECT_NO_THROW(block = GetMem(100)) << "the block left behind still counts against the limit";
  EXPECT_NE(block, nullptr);
  FreeMem(block, 100);
}

TEST_F(MachineTest, ResetGoesBackToTheTerminal) {
  ASSERT_TRUE(platform::screen::EnterGraphics());
  platform::screen::EnterText();
  Write("left over");
  headless::AddExtendedKey(keys::scan::kUp);
  EXPECT_EQ(ReadKey(), keys::kExtended);
  platform::machine::Reset();
  EXPECT_EQ(platform::screen::CurrentMode(), platform::screen::Mode::Terminal);
  headless::AddKeys("n");
  EXPECT_EQ(ReadKey(), 'n') << "the pending scan code is gone";
  ASSERT_TRUE(platform::screen::EnterGraphics());
  EXPECT_TRUE(headless::WindowOpen());
}

// The generator starts afresh: a run that draws without Randomize draws what the first run
// drew, whatever the run before drew or how it was seeded.
TEST_F(MachineTest, ResetStartsTheRandomGeneratorAfresh) {
  const auto draw = [] {
    std::vector<Number> values;
    for (int i = 0; i < 20; ++i) values.push_back(Random(1000));
    return values;
  };
  const std::vector<Number> first = draw();
  headless::SetClock(987'654'321);
  Randomize();
  draw();
  platform::machine::Reset();
  EXPECT_EQ(draw(), first);
}

}  // namespace
