// Whole runs of the program on the headless screen: a game won from the menu, its record
// typed and saved, and the best-players screen that shows it; quits on the way.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backends/headless/headless.h"
#include "platform/base/keys.h"
#include "platform/seams/test_seams.h"
#include "tests/support/golden.h"
#include "tests/support/platform_test.h"
#include "tests/support/play_folder.h"
#include "tests/support/run_program.h"

namespace results {
namespace {

namespace seams = platform::test_seams;
using test_support::PlayFolder;


const std::string kSample =
    "Anna\r\n20\r\nBoris\r\n30\r\nClara\r\n40\r\nDenis\r\n50\r\nElena\r\n60\r\n";

class WonGameTest : public test_support::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    folder_.WriteFile("rezult.dat", kSample);
    // Random(14) then Random(15) a cell: cells 1..15 get tiles 1..15 in order.
    seams::SetRandomSequence({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
  }

  // Game from the menu, 15 slid right and back: won in 2 slides.
  static void ScriptAWonGame() {
    headless::AddKeys({keys::kEnter});
    headless::AddExtendedKey(keys::scan::kLeft);
    headless::AddKeys(" ");
    headless::AddExtendedKey(keys::scan::kRight);
    headless::AddKeys(" ");
  }

  PlayFolder folder_;
};

TEST_F(WonGameTest, TheRecordIsSavedAndShownAmongTheBestPlayers) {
  ScriptAWonGame();
  // The key that ends the victory screen, then the name, queued as if typed during the
  // animation: nothing is thrown away between the two screens.
  headless::AddKeys({'x', 'B', 'o', 'b', keys::kEnter});
  headless::AddExtendedKey(keys::scan::kDown);  // the menu again: to Best players
  headless::AddKeys({keys::kEnter});
  headless::AddSnapshot();
  headless::AddKeys("x");
  const auto run = test_support::RunProgram();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.terminalOutput, "");
  EXPECT_EQ(folder_.ReadFile("rezult.dat"),
            "Bob\r\n2\r\nAnna\r\n20\r\nBoris\r\n30\r\nClara\r\n40\r\nDenis\r\n50\r\n");
  ASSERT_EQ(headless::Snapshots().size(), 1U);
  test_support::ExpectMatchesGolden(headless::Snapshots()[0], "results/best_players_after_win");
}

TEST_F(WonGameTest, AnArrowThatEndsTheVictoryScreenStartsTheName) {
  ScriptAWonGame();
  headless::AddExtendedKey(keys::scan::kUp);
  headless::AddKeys({'i', keys::kEnter});
  const auto run = test_support::RunProgram();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(folder_.ReadFile("rezult.dat").substr(0, 7), "Hi\r\n2\r\n");
}

TEST_F(WonGameTest, AQuitWhileTypingTheNameSavesWhatWasTyped) {
  ScriptAWonGame();
  headless::AddKeys("xPe");
  headless::AddQuit();
  const auto run = test_support::RunProgram();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(folder_.ReadFile("rezult.dat"),
            "Pe\r\n2\r\nAnna\r\n20\r\nBoris\r\n30\r\nClara\r\n40\r\nDenis\r\n50\r\n");
}

TEST_F(WonGameTest, AQuitAtTheVictoryScreenWritesNothing) {
  ScriptAWonGame();
  headless::AddQuit();
  const auto run = test_support::RunProgram();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(folder_.ReadFile("rezult.dat"), kSample);
}

TEST_F(WonGameTest, AFullDiskStopsTheProgramAndKeepsTheOldTable) {
  seams::SetFileFault([](seams::FileStep step) { return step == seams::FileStep::Flush ? ENOSPC : 0; });
  ScriptAWonGame();
  headless::AddKeys({'x', 'B', 'o', 'b', keys::kEnter});
  headless::AddSnapshot();
  const auto run = test_support::RunProgram();
  EXPECT_EQ(run.exitCode, 101);
  EXPECT_EQ(run.terminalOutput.rfind("Runtime error 101 at ", 0), 0U) << run.terminalOutput;
  EXPECT_TRUE(headless::Snapshots().empty()) << "the program ended before the menu came back";
  EXPECT_EQ(folder_.ReadFile("rezult.dat"), kSample);
}

}  // namespace
}  // namespace results
