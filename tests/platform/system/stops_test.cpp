// Tests of the stops: the run-time error report and its exit codes, the memory limit, the
// quit request, and the reset between runs.
#include <gtest/gtest.h>

#include <regex>

#include "platform/backends/headless/headless.h"
#include "platform/console/console.h"
#include "platform/screen/display.h"
#include "platform/base/keys.h"
#include "platform/system/stops.h"
#include "platform/seams/test_seams.h"
#include "tests/support/platform_test.h"
#include "tests/support/stop_capture.h"

namespace {

using test_support::CatchStop;
using StopTest = test_support::PlatformTest;

TEST_F(StopTest, RunErrorReportsNumberAndPlaceAndExitsWithTheNumber) {
  for (const int code : {2, 3, 4, 5, 101, 203}) {
    const auto stop = CatchStop([code] { RunError(code); });
    ASSERT_TRUE(stop.has_value());
    EXPECT_EQ(stop->code, code);
    EXPECT_FALSE(stop->quitRequested);
    char number[8];
    std::snprintf(number, sizeof number, "%03d", code);
    const std::regex report(std::string("Runtime error ") + number + " at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n");
    EXPECT_TRUE(std::regex_match(stop->terminalOutput, report)) << stop->terminalOutput;
  }
}

TEST_F(StopTest, ThePlaceIsTheSameForTheSameCaller) {
  const auto place = [] {
    const auto stop = CatchStop([] { RunError(2); });
    return stop ? stop->terminalOutput : std::string();
  };
  const std::string first = place();
  EXPECT_EQ(place(), first);
  const auto other = CatchStop([] { RunError(2); });
  ASSERT_TRUE(other.has_value());
  EXPECT_NE(other->terminalOutput, first) << "another call site";
}

TEST_F(StopTest, StopReportGoesToTheTerminalEvenWithAWindow) {
  ASSERT_TRUE(display::EnterGraphics());
  const auto stop = CatchStop([] {
    platform::WriteStopReport("BGI Error: Graphics not initialized (use InitGraph)");
    platform::ExitProgram(1);
  });
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->code, 1);
  EXPECT_EQ(stop->terminalOutput, "BGI Error: Graphics not initialized (use InitGraph)\r\n");
}

TEST_F(StopTest, QuitProgramIsExitCodeZeroWithTheQuitMark) {
  const auto stop = CatchStop([] { platform::QuitProgram(); });
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->code, 0);
  EXPECT_TRUE(stop->quitRequested);
  EXPECT_EQ(stop->terminalOutput, "");
}

TEST_F(StopTest, MemoryLimitRefusesWithError203) {
  platform::test_seams::SetMemoryLimit(1000);
  void* a = GetMem(600);
  ASSERT_NE(a, nullptr);
  const auto stop = CatchStop([] { GetMem(401); });
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->code, 203);
  EXPECT_EQ(stop->terminalOutput.rfind("Runtime error 203 at ", 0), 0u);
  void* b = GetMem(400);  // exactly up to the limit
  FreeMem(a, 600);
  void* c = GetMem(600);  // freed memory counts no more
  FreeMem(b, 400);
  FreeMem(c, 600);
}

TEST_F(StopTest, BlocksAreUsableAndHugeRequestsFail) {
  auto* block = static_cast<std::uint8_t*>(GetMem(65536));
  for (std::size_t i = 0; i < 65536; ++i) block[i] = static_cast<std::uint8_t>(i);
  EXPECT_EQ(block[65535], 0xFF);
  FreeMem(block, 65536);
  platform::test_seams::SetMemoryLimit(std::nullopt);
  const auto stop = CatchStop([] { GetMem(SIZE_MAX / 2); });
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->code, 203);
}

TEST_F(StopTest, ResetPlatformReleasesBlocksAStopLeftBehind) {
  platform::test_seams::SetMemoryLimit(100);
  GetMem(100);  // never freed, as when a stop ends the program inside the pause box
  platform::ResetPlatform();
  void* block = nullptr;
  EXPECT_NO_THROW(block = GetMem(100)) << "the block left behind still counts against the limit";
  EXPECT_NE(block, nullptr);
  FreeMem(block, 100);
}

TEST_F(StopTest, ResetPlatformGoesBackToTheTerminal) {
  ASSERT_TRUE(display::EnterGraphics());
  display::EnterText();
  Write("left over");
  headless::AddExtendedKey(keys::scan::kUp);
  EXPECT_EQ(ReadKey(), keys::kExtended);
  platform::ResetPlatform();
  EXPECT_EQ(display::CurrentMode(), display::Mode::Terminal);
  headless::AddKeys("n");
  EXPECT_EQ(ReadKey(), 'n') << "the pending scan code is gone";
  ASSERT_TRUE(display::EnterGraphics());
  EXPECT_TRUE(headless::WindowOpen());
}

TEST_F(StopTest, RandomFollowsTheTestSequenceModuloN) {
  platform::test_seams::SetRandomSequence({0, 13, 14, -1, 100});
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

TEST_F(StopTest, RandomizeFromTheSameClockGivesTheSameNumbers) {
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

TEST_F(StopTest, RandomIsEvenlySpread) {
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
