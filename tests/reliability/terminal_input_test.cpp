// The terminal's input before a window exists is whatever the program was started with: a
// line that never ends must not grow without bound.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/ports/headless/headless.h"
#include "platform/console/console.h"
#include "platform/seams/test_seams.h"
#include "tests/support/platform_test.h"
#include "tests/support/play_folder.h"
#include "tests/support/run_program.h"

namespace {

namespace seams = platform::seams::test;

// Feeds a line of 8 MiB to the program's terminal input, first through ReadLn on a pair of
// temporary streams, then through a whole program run with no display. The first test checks where
// the long line is cut and where the next read resumes. The second checks that the run still ends
// normally.
class TerminalInputTest : public test_support::PlatformTest {};

TEST_F(TerminalInputTest, AnOverlongLineKeepsItsFirst255BytesAndTheNextLineFollows) {
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  ASSERT_NE(in, nullptr);
  ASSERT_NE(out, nullptr);
  const std::string huge(8 << 20, 'x');
  std::fwrite(huge.data(), 1, huge.size(), in);
  std::fputs("\nrest\r\n", in);
  std::rewind(in);
  seams::SetTerminal(out, in);
  // Of the 8388608 bytes before the newline, 255 are returned. The next read gives "rest", so the
  // surplus is consumed and not handed out as further lines.
  EXPECT_EQ(ReadLn(), std::string(255, 'x'));
  EXPECT_EQ(ReadLn(), "rest");
  EXPECT_EQ(ReadLn(), "") << "the end of the input counts as Enter";
  seams::SetTerminal(nullptr, nullptr);
  std::fclose(in);
  std::fclose(out);
}

TEST_F(TerminalInputTest, WithoutADisplayAnEndlessLineStillEndsTheProgram) {
  test_support::PlayFolder folder;
  headless::SetDisplayAvailable(false);
  // Zero bytes with no newline at all: only the end of the input can finish this line.
  const auto run = test_support::RunProgram(std::string(8 << 20, '\0'));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.terminalOutput.rfind("Graphics error:", 0), 0U) << run.terminalOutput.substr(0, 200);
}

}  // namespace
