// A quit request (the window closed; SIGINT or SIGTERM come the same way) at every moment of
// a session: only during the name input is anything written, and then the record is saved
// with the name typed so far.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/ports/headless/headless.h"
#include "platform/base/keys.h"
#include "platform/seams/test_seams.h"
#include "tests/support/platform_test.h"
#include "tests/support/play_folder.h"
#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;
namespace seams = platform::seams::test;


// Five places, each a name line and a steps line, fewest steps first.
const std::string kOldTable = "Anna\r\n20\r\nBoris\r\n30\r\nClara\r\n40\r\nDenis\r\n50\r\nElena\r\n60\r\n";
// What follows the new name once a two-step win takes first place: its steps, then the old table
// moved down one. With five places kept, Elena's 60 drops out. It starts with the line end, so a
// case only puts the expected name in front.
const std::string kAfterFirstPlace = "\r\n2\r\nAnna\r\n20\r\nBoris\r\n30\r\nClara\r\n40\r\nDenis\r\n50\r\n";

// Wins in two slides, but only on the board the test fixes through SetRandomSequence. It stops at
// the victory screen, where nothing has been saved yet, so a script that wants the name input adds
// one more key.
void WonGame() {
  headless::AddKeys({keys::kEnter});
  headless::AddExtendedKey(keys::scan::kLeft);
  headless::AddKeys(" ");
  headless::AddExtendedKey(keys::scan::kRight);
  headless::AddKeys(" ");
}

struct QuitCase {
  const char* label;
  // Held as a function because the cases are built before the test body runs; the keys must be
  // queued inside the test.
  std::function<void()> script;  // the keys before the quit
  std::string expectedFile;
};

void PrintTo(const QuitCase& c, std::ostream* out) { *out << c.label; }
// The label becomes part of the test's name, so labels must be unique and hold only letters,
// digits or underscores.
std::string CaseName(const ::testing::TestParamInfo<QuitCase>& info) { return info.param.label; }

std::vector<QuitCase> Cases() {
  return {
      {"AtTheMenu", [] {}, kOldTable},
      {"AtTheMenuAfterMoving", [] { headless::AddExtendedKey(keys::scan::kDown); }, kOldTable},
      {"InAGame", [] { headless::AddKeys({keys::kEnter}); }, kOldTable},
      {"InAGameAfterASlide",
       [] {
         headless::AddKeys({keys::kEnter});
         headless::AddExtendedKey(keys::scan::kLeft);
         headless::AddKeys(" ");
       },
       kOldTable},
      {"InThePauseBox", [] { headless::AddKeys({keys::kEnter, keys::kEsc}); }, kOldTable},
      {"InThePauseBoxOnExit",
       [] {
         headless::AddKeys({keys::kEnter, keys::kEsc});
         headless::AddExtendedKey(keys::scan::kDown);
       },
       kOldTable},
      {"AtTheVictoryScreen", WonGame, kOldTable},
      {"BeforeTheFirstNameKey",
       [] {
         WonGame();
         // This key only leaves the victory screen. No name has been typed, so the quit saves the
         // record as "Noname".
         headless::AddKeys("x");
       },
       "Noname" + kAfterFirstPlace},
      {"AfterARefusedNameKey",
       [] {
         WonGame();
         // After the x, neither the space nor the small z is accepted as the start of a name, so
         // "Noname" stands.
         headless::AddKeys("x z");
       },
       "Noname" + kAfterFirstPlace},
      {"PartWayThroughTheName",
       [] {
         WonGame();
         headless::AddKeys("xAn");
       },
       "An" + kAfterFirstPlace},
      {"AfterTenNameCharacters",
       [] {
         WonGame();
         // Twelve letters follow the x; the name holds ten, so k and l are dropped.
         headless::AddKeys("xAbcdefghijkl");
       },
       "Abcdefghij" + kAfterFirstPlace},
      {"AfterTheRecordIsSaved",
       [] {
         WonGame();
         // Enter has already saved the record, so the quit must not enter Bob a second time.
         headless::AddKeys({'x', 'B', 'o', 'b', keys::kEnter});
       },
       "Bob" + kAfterFirstPlace},
      {"AtTheBestPlayers",
       [] {
         headless::AddExtendedKey(keys::scan::kDown);
         headless::AddKeys({keys::kEnter});
       },
       kOldTable},
      {"OnARulesPage",
       [] {
         headless::AddExtendedKey(keys::scan::kDown);
         headless::AddExtendedKey(keys::scan::kDown);
         headless::AddKeys({keys::kEnter});
       },
       kOldTable},
      {"AtTheRulesClosingPrompt",
       [] {
         headless::AddExtendedKey(keys::scan::kDown);
         headless::AddExtendedKey(keys::scan::kDown);
         // Esc leaves the pages for the closing prompt, which still waits for a key when the quit
         // comes.
         headless::AddKeys({keys::kEnter, keys::kEsc});
       },
       kOldTable},
      {"AtTheMenuAfterTheRules",
       [] {
         headless::AddExtendedKey(keys::scan::kDown);
         headless::AddExtendedKey(keys::scan::kDown);
         headless::AddKeys({keys::kEnter, keys::kEsc, 'x'});
       },
       kOldTable},
  };
}

class QuitTest : public test_support::PlatformTest, public ::testing::WithParamInterface<QuitCase> {
 protected:
  test_support::PlayFolder folder_;
};

TEST_P(QuitTest, WritesOnlyARecordBeingNamed) {
  folder_.WriteFile("rezult.dat", kOldTable);
  // The rules cases open this file, and the folder listing at the end expects it in every case.
  folder_.CopyFromData("pravila.dat");
  // Boards that two slides win: 15 left and back.
  seams::SetRandomSequence({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
  GetParam().script();
  // Queued behind the script's keys, so it arrives just where the last of them left the program.
  headless::AddQuit();
  // Anything after the quit would show that it was not obeyed.
  headless::AddSnapshot();
  const auto run = test_support::RunProgram();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.terminalOutput, "");
  EXPECT_TRUE(headless::Snapshots().empty()) << "the program went on after the quit";
  EXPECT_EQ(folder_.ReadFile("rezult.dat"), GetParam().expectedFile);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder_.Path())) {
    // The lock file of a save stays for the next one.
    if (entry.path().filename() != ".rezult.dat.lock") names.push_back(entry.path().filename().string());
  }
  // A directory iterator gives its entries in no set order, so they are sorted before the
  // comparison.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"pravila.dat", "rezult.dat"})) << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(Moments, QuitTest, ::testing::ValuesIn(Cases()), CaseName);

}  // namespace
