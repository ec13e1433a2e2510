// Tests of the stops: the run-time error report and its exit codes, and the quit request.
#include <gtest/gtest.h>

#include <regex>

#include "platform/port/exits.h"
#include "platform/ports/headless/headless.h"
#include "platform/machine/machine.h"
#include "platform/screen/display.h"
#include "platform/base/keys.h"
#include "platform/system/stops.h"
#include "platform/seams/test_seams.h"
#include "tests/support/platform_test.h"
#include "tests/support/stop_capture.h"

namespace {

using test_support::CatchStop;
using StopTest = test_support::PlatformTest;

// The exit code keeps the full number while the text shortens it: 1234 exits with 1234 but reports
// 234.
TEST_F(StopTest, RunErrorReportsNumberAndPlaceAndExitsWithTheNumber) {
  // A number of more than three places shows its last three; a sign stays within the three
  // places.
  for (const int code : {2, 3, 4, 5, 101, 203, 1234, -5}) {
    const auto stop = CatchStop([code] { RunError(code); });
    ASSERT_TRUE(stop.has_value());
    EXPECT_EQ(stop->code, code);
    EXPECT_FALSE(stop->quitRequested);
    char number[8];
    // The remainder keeps the sign and %03d counts it as a place, so 2 gives "002" and -5 gives
    // "-05".
    std::snprintf(number, sizeof number, "%03d", code % 1000);
    const std::regex report(std::string("Runtime error ") + number + " at [0-9A-F]{4}:[0-9A-F]{4}\\.\r\n");
    // The whole output must match, so any text before or after the report fails the test.
    EXPECT_TRUE(std::regex_match(stop->terminalOutput, report)) << stop->terminalOutput;
  }
}

TEST_F(StopTest, ThePlaceIsTheSameForTheSameCaller) {
  // Both calls of this lambda go through the one RunError inside it, so they share a call site.
  const auto place = [] {
    const auto stop = CatchStop([] { RunError(2); });
    return stop ? stop->terminalOutput : std::string();
  };
  const std::string first = place();
  EXPECT_EQ(place(), first);
  // The same error number from a second call site, so the reports can differ only in the place.
  const auto other = CatchStop([] { RunError(2); });
  ASSERT_TRUE(other.has_value());
  EXPECT_NE(other->terminalOutput, first) << "another call site";
}

TEST_F(StopTest, StopReportGoesToTheTerminalEvenWithAWindow) {
  ASSERT_TRUE(platform::screen::EnterGraphics());
  const auto stop = CatchStop([] {
    platform::system::WriteStopReport("BGI Error: Graphics not initialized (use InitGraph)");
    platform::system::ExitProgram(1);
  });
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->code, 1);
  EXPECT_EQ(stop->terminalOutput, "BGI Error: Graphics not initialized (use InitGraph)\r\n");
}

// Code 0 alone would look like an ordinary end; quitRequested tells the two apart, and no report
// is written.
TEST_F(StopTest, QuitProgramIsExitCodeZeroWithTheQuitMark) {
  const auto stop = CatchStop([] { platform::system::QuitProgram(); });
  ASSERT_TRUE(stop.has_value());
  EXPECT_EQ(stop->code, 0);
  EXPECT_TRUE(stop->quitRequested);
  EXPECT_EQ(stop->terminalOutput, "");
}

}  // namespace
