// Whole runs of the program on the headless screen: start-up and its failures, games from
// the menu, their records and quits on the way, and what a click, a tap or a controller
// button means on each screen: the key bytes each action gives while the screen waits, and
// games played without a keyboard.
#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/ports/headless/headless.h"
#include "platform/base/keys.h"
#include "platform/console/actions.h"
#include "platform/port/host.h"
#include "platform/seams/test_seams.h"
#include "platform/system/dos_errors.h"
#include "puzzle/board.h"
#include "puzzle/game_state.h"
#include "results/record_entry.h"
#include "results/results_table.h"
#include "shell/fifteen.h"
#include "shell/options.h"
#include "tests/puzzle/game_fixture.h"
#include "tests/support/golden.h"
#include "tests/shell/program_fixture.h"
#include "tests/support/platform_test.h"
#include "tests/support/play_folder.h"
#include "tests/support/run_program.h"

using platform::console::ActionBytes;
using platform::console::ExtendedKey;
using platform::console::Joined;
using platform::console::KeyBytes;
using platform::console::Repeated;

namespace shell {
namespace {

using platform::backends::ControlAction;
using platform::backends::PointerButton;
using keys::kEnter;
using keys::kEsc;
using keys::kSpace;
using keys::scan::kDown;
using keys::scan::kLeft;
using keys::scan::kRight;
using keys::scan::kUp;
namespace seams = platform::seams::test;

using test_support::kOrderedShuffle;
using test_support::kResults;

// Takes its play folder from ProgramTest as the pointer folder_. A test that plays several runs
// must write rezult.dat there again after each ResetEverything if it checks the saved table.
class ScreenActionsTest : public test_support::ProgramTest {};

// ---- Exit codes ----------------------------------------------------------------------------

// The exit codes the manual page lists: the numbers that open an entry of its EXIT STATUS
// section (".TP" then ".B 103, 104, 105"), and whether it has the entry for all other numbers.
std::pair<std::set<int>, bool> ManualExitCodes() {
  std::ifstream page(std::filesystem::path(FIFTEEN_SOURCE_DIR) / "desktop" / "fifteen.6");
  std::set<int> codes;
  bool others = false;
  bool inSection = false;
  std::string previous;
  for (std::string line; std::getline(page, line); previous = line) {
    if (line.starts_with(".SH ")) inSection = line == ".SH EXIT STATUS";
    if (!inSection || previous != ".TP") continue;
    if (line == "Any other number") others = true;
    if (!line.starts_with(".B ")) continue;
    std::istringstream numbers(line.substr(3));
    for (int code = 0; numbers >> code;) {
      codes.insert(code);
      numbers.ignore(1, ',');
    }
  }
  return {codes, others};
}

// Every code the program can end with has its entry in the manual page, and the page lists
// none the program does not give: a new run-time error, or one dropped, shows here.
TEST(ExitCodesTest, TheManualPageListsEveryCodeTheProgramGives) {
  // 0 for Exit, 1 for a drawing call with graphics closed.
  std::set<int> given = {0, 1, kUsageExitCode};
  given.insert(std::begin(platform::system::kNamedRunErrors), std::end(platform::system::kNamedRunErrors));
  const auto [listed, others] = ManualExitCodes();
  EXPECT_EQ(listed, given);
  // A system error that no run-time error names ends with its own number, which the page's
  // entry for other numbers covers.
  EXPECT_TRUE(others);
  for (int error = 1; error < 256; ++error) {
    const int code = platform::system::DosErrorFromErrno(error);
    EXPECT_TRUE(given.contains(code) || code == error) << "errno " << error << " gives " << code;
  }
}

// ---- Start-up ------------------------------------------------------------------------------

class StartUpTest : public test_support::PlatformTest {};

// The graphics failure ends with a prompt on the terminal, and the report must be the same whether
// standard input is empty, a bare line end or a line of text. The exit code stays 0, so only the
// text shows that the start failed.
TEST_F(StartUpTest, MissingDriverFileIsReportedOnTheTerminal) {
  test_support::PlayFolder folder;
  folder.CopyFromData("rezult.dat");
  // Neither place can supply the driver: this directory does not exist, and the play folder gets
  // no driver files. Both matter, because a driver in the current directory would be found.
  platform::seams::test::SetBuiltInDriverDirectory(folder.Path().string() + "/nowhere");
  for (const std::string input : {"", "\n", "anything\n"}) {
    SCOPED_TRACE(input);
    const auto run = test_support::RunProgram(input);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.terminalOutput, "Graphics error:Device driver file not found (EGAVGA.BGI)\r\nPress - <ENTER>\r\n");
    // The failure must come before a window opens, or the player would see an empty one flash up
    // beside the terminal message.
    EXPECT_FALSE(headless::WindowOpen());
  }
}

TEST_F(StartUpTest, NoDisplayIsReportedOnTheTerminal) {
  test_support::PlayFolder folder;
  folder.CopyFromData("rezult.dat");
  // This must be set before the run, since the display is looked for during start-up. The driver
  // directory is left alone, so the missing display alone decides the message.
  headless::SetDisplayAvailable(false);
  const auto run = test_support::RunProgram("\n");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.terminalOutput, "Graphics error:Graphics hardware not detected\r\nPress - <ENTER>\r\n");
}

TEST_F(StartUpTest, DamagedDriverFileIsReportedOnTheTerminal) {
  test_support::PlayFolder folder;
  folder.CopyFromData("rezult.dat");
  std::filesystem::create_directory(folder.Path() / "bgi");
  // The file has the right name but unusable content, which must be told apart from a missing
  // file: the message says invalid, not found wanting in a folder.
  folder.WriteFile("bgi/EGAVGA.BGI", "this is not a driver");
  platform::seams::test::SetBuiltInDriverDirectory(folder.Path().string() + "/bgi");
  const auto run = test_support::RunProgram();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.terminalOutput, "Graphics error:Invalid device driver file (EGAVGA.BGI)\r\nPress - <ENTER>\r\n");
}

TEST_F(StartUpTest, DriverFileInTheCurrentDirectoryIsFound) {
  test_support::PlayFolder folder;
  folder.CopyFromData("rezult.dat");
  folder.CopyDriverFiles();
  // With the built-in directory pointing nowhere, the copy in the play folder is the one that can
  // satisfy the search. The menu picture then proves that the driver was loaded and drew properly.
  platform::seams::test::SetBuiltInDriverDirectory(folder.Path().string() + "/nowhere");
  headless::AddSnapshot();
  // No keys are queued: the snapshot is taken at the first wait, which is the menu, and when the
  // script runs out there the run ends with exit code 0.
  const auto run = test_support::RunProgram();
  EXPECT_EQ(run.exitCode, 0);
  ASSERT_EQ(headless::Snapshots().size(), 1u);
  test_support::ExpectMatchesGolden(headless::Snapshots()[0], "shell/menu_game");
}

// The results are read before the first screen that waits. A snapshot is queued for that screen
// and must stay untaken, which shows that the stop came first.
TEST_F(StartUpTest, MissingResultsFileStopsBeforeTheMenu) {
  test_support::PlayFolder folder;
  headless::AddSnapshot();
  const auto run = test_support::RunProgram();
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(headless::Snapshots().empty());
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // check. Together with the check of the last three characters it leaves the address in between
  // open.
  EXPECT_EQ(run.terminalOutput.rfind("Runtime error 002 at ", 0), 0u) << run.terminalOutput;
  EXPECT_EQ(run.terminalOutput.substr(run.terminalOutput.size() - 3), ".\r\n");
}

// Started from the desktop menu (FIFTEEN_STOP_BOX=1), a stop's box says in words what failed
// on which file in which folder; the standard output keeps its one line as it is.
TEST_F(StartUpTest, AStopsBoxSaysWhichFileInWhichFolderFailed) {
  // One way to make the program stop. The prepare function fills the fresh folder and may queue
  // keys as well, when the failure lies beyond the menu.
  struct Case {
    const char* what;
    std::function<void(const test_support::PlayFolder&)> prepare;
    int code;
    std::string words;  // {} stands for the folder
  };
  // Code 2 is a file that is not there, and code 5 is a name that exists but cannot be opened as a
  // plain file. Each words text must contain {} once, because the check below replaces it without
  // testing that it was found.
  const Case cases[] = {
      {"no results", [](const test_support::PlayFolder&) {}, 2, "rezult.dat is missing in {}."},
      {"no rules",
       [](const test_support::PlayFolder& folder) {
         // The results must be readable here, or the run would stop on them before the menu. Two
         // Downs and Enter then open the third item, whose text comes from pravila.dat.
         folder.WriteFile("rezult.dat", kResults);
         headless::AddExtendedKey(kDown);
         headless::AddExtendedKey(kDown);
         headless::AddKeys({kEnter});
       },
       2, "pravila.dat is missing in {}."},
      {"results that are a folder",
       [](const test_support::PlayFolder& folder) { std::filesystem::create_directory(folder.Path() / "rezult.dat"); },
       5, "rezult.dat in {} cannot be read: access is denied, or it is not a plain file."},
  };
  for (const bool boxWanted : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (boxWanted ? ", with the box" : ", without it"));
      // The reset comes before the folder is made and prepared, so that keys queued by prepare
      // belong to this run and boxes recorded by an earlier one are gone.
      test_support::ResetEverything();
      const test_support::PlayFolder folder;
      c.prepare(folder);
      // The variable is removed straight after the run, ahead of the checks, so a failed assertion
      // that leaves the test cannot pass it on. The runs with the box go first, and those without
      // it start with the variable already unset.
      if (boxWanted) ::setenv("FIFTEEN_STOP_BOX", "1", 1);
      const auto run = test_support::RunProgram();
      ::unsetenv("FIFTEEN_STOP_BOX");
      EXPECT_EQ(run.exitCode, c.code);
      // The report as it always was: one line, CR LF.
      const std::string line = run.terminalOutput.substr(0, run.terminalOutput.find('\r'));
      // The line was cut at the first CR, so equality with the line plus CR LF proves that nothing
      // follows it. Without a CR the cut would keep the whole text and this would fail.
      EXPECT_EQ(run.terminalOutput, line + "\r\n");
      // Just the length is compared, 31 characters, because the address may differ from the
      // sample's. The next check fixes the first 21 characters: 16 up to the two zeros, one digit
      // of the code and four for the word "at" with its spaces.
      ASSERT_EQ(line.size(), std::string("Runtime error 002 at 0001:E027.").size()) << line;
      EXPECT_EQ(line.substr(0, 21), "Runtime error 00" + std::to_string(c.code) + " at ");
      if (!boxWanted) {
        EXPECT_TRUE(headless::StopBoxes().empty());
        continue;
      }
      std::string words = c.words;
      // The box names the resolved path, so the folder is made canonical before comparing. A
      // temporary folder reached through a symbolic link would otherwise give a different
      // spelling.
      words.replace(words.find("{}"), 2, std::filesystem::canonical(folder.Path()).string());
      // Comparing the whole list also requires exactly one box. Its text is the terminal line, an
      // empty line, then the explanation.
      EXPECT_EQ(headless::StopBoxes(), std::vector<std::string>{line + "\n\n" + words});
    }
  }
}

// ---- Games from the menu and their records ------------------------------------------------

// The whole program: two games from the main menu, one won and one left, then Exit.
TEST(WholeProgram, PlaysAWonAndALeftGameFromTheMenu) {
  // This is a plain TEST without a fixture, so it resets the shared program and screen state
  // itself, here and again at the end for the tests after it.
  test_support::ResetEverything();
  test_support::PlayFolder folder;
  // Empty results: no count beats an empty one, so a win asks for no name.
  std::string results;
  // Ten lines are five places, each a name line followed by a count line, as in the saved tables
  // below.
  for (int i = 0; i < 10; ++i) results += "\r\n";
  folder.WriteFile("rezult.dat", results);
  std::vector<std::int32_t> shuffles = puzzle::kShuffleOneFromB;
  // Both games draw from one sequence: the first uses up its own values, and the second game's
  // mixed board starts exactly where they end.
  shuffles.insert(shuffles.end(), puzzle::kMixedShuffle.begin(), puzzle::kMixedShuffle.end());
  seams::SetRandomSequence(shuffles);

  headless::AddKeys({keys::kEnter});     // Game
  // H and K and P are the second bytes of the Up, Left and Down arrows, and the game accepts them
  // typed as letters. H moves the cursor to the tile above the empty cell and the space slides it.
  headless::AddKeys("H x");    // 15 down wins; a key ends the victory screen
  headless::AddKeys({keys::kEnter});     // Game again
  // Taken at the second game's first wait, before any of its keys, so the picture shows the board
  // as it was set up.
  headless::AddSnapshot();
  headless::AddKeys({'K', keys::kSpace, keys::kEsc, 'P', keys::kEnter});  // a slide, then Esc and Exit
  // Back in the menu the highlight is on the first item, and one Up from there goes round to the
  // last, Exit.
  headless::AddExtendedKey(kUp);
  headless::AddKeys({keys::kEnter});     // Exit
  const test_support::ProgramRun run = test_support::RunProgram("");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.terminalOutput, "");
  EXPECT_FALSE(puzzle::GameWon);
  // The one slide of the second game. The counter started again from zero, while the text checked
  // next is written on a win and so still holds the first game's count.
  EXPECT_EQ(puzzle::MoveCount, 1);
  EXPECT_EQ(puzzle::MoveCountText, "1") << "from the won first game";
  // A second game after the menu looks like any fresh game.
  ASSERT_EQ(headless::Snapshots().size(), 1U);
  test_support::ExpectMatchesGolden(headless::Snapshots()[0], "puzzle/game_setup");
  test_support::ResetEverything();
}

// Every test here starts from a board dealt in order and a table whose best count is 20, so the
// scripted win in 2 slides takes first place and the program asks for a name.
class WonGameTest : public test_support::PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    folder_.WriteFile("rezult.dat", kResults);
    // Random(14) then Random(15) a cell: cells 1..15 get tiles 1..15 in order.
    seams::SetRandomSequence({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
  }

  // Game from the menu, 15 slid right and back: won in 2 slides.
  static void ScriptAWonGame() {
    // The cursor starts on the empty corner. Left puts it on 15 and the space slides 15 into the
    // corner; Right follows the tile and the space slides it back. An ordered deal is not a win by
    // itself, hence the two slides.
    headless::AddKeys({keys::kEnter});
    headless::AddExtendedKey(keys::scan::kLeft);
    headless::AddKeys(" ");
    headless::AddExtendedKey(keys::scan::kRight);
    headless::AddKeys(" ");
  }

  // Each test gets a new fixture object and so a new folder, and a table saved by one test never
  // reaches another.
  test_support::PlayFolder folder_;
};

TEST_F(WonGameTest, TheRecordIsSavedAndShownAmongTheBestPlayers) {
  ScriptAWonGame();
  // The key that ends the victory screen, then the name, queued as if typed during the
  // animation: nothing is thrown away between the two screens.
  headless::AddKeys({'x', 'B', 'o', 'b', keys::kEnter});
  headless::AddExtendedKey(keys::scan::kDown);  // the menu again: to Best players
  headless::AddKeys({keys::kEnter});
  headless::AddSnapshot();
  // Leaves the best players. The script is then empty, and the run ends at the menu with exit code
  // 0.
  headless::AddKeys("x");
  const auto run = test_support::RunProgram();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.terminalOutput, "");
  // Bob's 2 beats Anna's 20, so he enters at the top and the others each move down one place. The
  // file still holds five pairs of lines.
  EXPECT_EQ(folder_.ReadFile("rezult.dat"),
            "Bob\r\n2\r\nAnna\r\n20\r\nBoris\r\n30\r\nClara\r\n40\r\nDenis\r\n50\r\n");
  ASSERT_EQ(headless::Snapshots().size(), 1U);
  test_support::ExpectMatchesGolden(headless::Snapshots()[0], "results/best_players_after_win");
}

// What a run leaves in memory is gone after the reset that starts every run.
TEST_F(WonGameTest, TheResetForgetsTheTableAndTheGameOfARun) {
  ScriptAWonGame();
  headless::AddKeys({'x', 'B', 'o', 'b', keys::kEnter});
  EXPECT_EQ(test_support::RunProgram().exitCode, 0);
  // These two assertions make sure the run really left something behind. Without them the checks
  // after the reset could pass on state that was empty all along.
  ASSERT_EQ(results::Place(1).name, "Bob");
  ASSERT_EQ(puzzle::MoveCountText, "2");
  ResetProgram();
  for (const std::string& entry : results::ResultsTable) EXPECT_EQ(entry, "");
  EXPECT_EQ(puzzle::MoveCountText, "");
  EXPECT_EQ(puzzle::Board, (std::array<Number, 17>{}));
}

// An arrow is two bytes, a zero and then a scan code. The zero ends the victory screen and the
// scan code of Up, which is the letter H, stays queued and becomes the first letter, so typing i
// gives Hi.
TEST_F(WonGameTest, AnArrowThatEndsTheVictoryScreenStartsTheName) {
  ScriptAWonGame();
  headless::AddExtendedKey(keys::scan::kUp);
  headless::AddKeys({'i', keys::kEnter});
  const auto run = test_support::RunProgram();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(folder_.ReadFile("rezult.dat").substr(0, 7), "Hi\r\n2\r\n");
}

// The x is used up by the victory screen, and the quit arrives with Pe typed and no Enter. A quit
// counts as accepting the name so far, so the record is not lost.
TEST_F(WonGameTest, AQuitWhileTypingTheNameSavesWhatWasTyped) {
  ScriptAWonGame();
  headless::AddKeys("xPe");
  headless::AddQuit();
  const auto run = test_support::RunProgram();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(folder_.ReadFile("rezult.dat"),
            "Pe\r\n2\r\nAnna\r\n20\r\nBoris\r\n30\r\nClara\r\n40\r\nDenis\r\n50\r\n");
}

// Unlike a quit during the name, this one comes before a record exists to be saved. The file must
// keep its old bytes although the game was won.
TEST_F(WonGameTest, AQuitAtTheVictoryScreenWritesNothing) {
  ScriptAWonGame();
  headless::AddQuit();
  const auto run = test_support::RunProgram();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(folder_.ReadFile("rezult.dat"), kResults);
}

TEST_F(WonGameTest, AFullDiskStopsTheProgramAndKeepsTheOldTable) {
  // The fault is raised at the flush step alone; 0 lets the other steps go through. The data has
  // then been written without error, and the failure shows only when it is forced out.
  seams::SetFileFault([](seams::FileStep step) { return step == seams::FileStep::Flush ? ENOSPC : 0; });
  ScriptAWonGame();
  headless::AddKeys({'x', 'B', 'o', 'b', keys::kEnter});
  headless::AddSnapshot();
  const auto run = test_support::RunProgram();
  EXPECT_EQ(run.exitCode, 101);
  EXPECT_EQ(run.terminalOutput.rfind("Runtime error 101 at ", 0), 0U) << run.terminalOutput;
  EXPECT_TRUE(headless::Snapshots().empty()) << "the program ended before the menu came back";
  // The old table must survive, so the file may be replaced only after the flush of the new
  // content has succeeded.
  EXPECT_EQ(folder_.ReadFile("rezult.dat"), kResults);
}

// ---- The bytes of each action on each screen -------------------------------------------

platform::backends::Event Press(int x, int y, PointerButton button = PointerButton::Primary) {
  // A pointer event carries screen pixels, not cells or menu items. Finding what lies under the
  // point is left to the code being tested.
  platform::backends::Event event;
  event.kind = platform::backends::EventKind::Pointer;
  event.x = x;
  event.y = y;
  event.button = button;
  return event;
}

platform::backends::Event RightClick() { return Press(320, 240, PointerButton::Secondary); }

// A control event has no position, so its meaning depends on the waiting screen alone.
platform::backends::Event Button(ControlAction action) {
  platform::backends::Event event;
  event.kind = platform::backends::EventKind::Control;
  event.control = action;
  return event;
}

// Keys from the start of the program to a screen that waits.
using Route = void (*)();

// Nothing to type: the menu is the first screen that waits, with Game highlighted.
void AtMenu() {}
void AtMenuOnAboutThisGame() {
  headless::AddExtendedKey(kDown);
  headless::AddExtendedKey(kDown);
}
void AtGame() { headless::AddKeys({kEnter}); }
// The cursor one up and one left of the empty cell.
void AtGameAwayFromTheEmptyCell() {
  // The arrows move the cursor without sliding a tile, so the cursor stands on (2, 2) while the
  // empty cell stays at (3, 3).
  AtGame();
  headless::AddExtendedKey(kUp);
  headless::AddExtendedKey(kLeft);
}
void AtPauseBox() { headless::AddKeys({kEnter, kEsc}); }
// 15 slid left and back: won in two slides.
void AtVictory() {
  // Works only on a board dealt in order, so the caller must set kOrderedShuffle before the run.
  // On another board these four keys just make two slides.
  AtGame();
  headless::AddExtendedKey(kLeft);
  headless::AddKeys({kSpace});
  headless::AddExtendedKey(kRight);
  headless::AddKeys({kSpace});
}
// The x is swallowed by the victory screen and is not part of the name. The entry appears only if
// 2 slides beat a count in the results file.
void AtNameEntry() {
  AtVictory();
  headless::AddKeys("x");
}
void AtBestPlayers() {
  headless::AddExtendedKey(kDown);
  headless::AddKeys({kEnter});
}
void AtRulesPage() {
  AtMenuOnAboutThisGame();
  headless::AddKeys({kEnter});
}
// Esc on a rules page does not go straight to the menu but to a prompt that waits for one more
// key.
void AtRulesClosingPrompt() {
  AtRulesPage();
  headless::AddKeys({kEsc});
}

struct ActionCase {
  const char* name;
  Route route;
  platform::backends::Event action;
  KeyBytes bytes;
};

// Lets a failure print the case's name. Without it googletest would dump the raw bytes of the
// struct.
std::ostream& operator<<(std::ostream& out, const ActionCase& c) { return out << c.name; }

const KeyBytes kNothing{};
const KeyBytes kEnterKey{kEnter};
const KeyBytes kEscKey{kEsc};
const KeyBytes kSpaceKey{kSpace};
const KeyBytes kUpKey = ExtendedKey(kUp);
const KeyBytes kDownKey = ExtendedKey(kDown);
const KeyBytes kLeftKey = ExtendedKey(kLeft);
const KeyBytes kRightKey = ExtendedKey(kRight);

KeyBytes Keys(std::initializer_list<KeyBytes> keys) { return Joined(keys); }
KeyBytes Times(const KeyBytes& key, int count) { return Repeated(key, count); }

// The centre of the box of cell (col, row).
platform::backends::Event PressCell(int col, int row) { return Press(col * 86 + 197, row * 86 + 137); }

// The name becomes the last part of the test's full name, so it must be unique within its table
// and hold only letters, digits and underscores, as googletest requires.
std::string CaseName(const ::testing::TestParamInfo<ActionCase>& tested) { return tested.param.name; }

class ActionBytesTest : public ScreenActionsTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(ActionBytesTest, GivesTheKeysOfTheSameResult) {
  seams::SetRandomSequence(kOrderedShuffle);
  GetParam().route();
  KeyBytes given{0xFF};
  headless::AddCall([&given] { given = ActionBytes(GetParam().action); });
  test_support::RunProgram();
  EXPECT_EQ(given, GetParam().bytes);
}

// A press is turned into arrows from the current highlight to the item, then Enter: from Game, the
// third item is two Downs, and from the third item Game is two Ups. The last item is three Downs,
// not one Up round the end. The text above a bar belongs to its item, while the gaps, the sides
// and the title do not. Back gives nothing, as there is nowhere to go back to.
INSTANTIATE_TEST_SUITE_P(
    MainMenu, ActionBytesTest,
    ::testing::Values(
        ActionCase{"PressOnTheHighlightedItem", AtMenu, Press(300, 170), kEnterKey},
        ActionCase{"PressOnTheTextAboveABar", AtMenu, Press(300, 280), Keys({kDownKey, kDownKey, kEnterKey})},
        ActionCase{"PressOnTheLastBarsEdge", AtMenu, Press(605, 405), Keys({Times(kDownKey, 3), kEnterKey})},
        ActionCase{"PressAboveFromALowerHighlight", AtMenuOnAboutThisGame, Press(40, 150), Keys({kUpKey, kUpKey, kEnterKey})},
        ActionCase{"PressOnTheItemAlreadyReached", AtMenuOnAboutThisGame, Press(300, 310), kEnterKey},
        ActionCase{"PressBetweenTwoBars", AtMenu, Press(300, 200), kNothing},
        ActionCase{"PressBesideTheBars", AtMenu, Press(20, 170), kNothing},
        ActionCase{"PressOnTheTitle", AtMenu, Press(300, 50), kNothing},
        ActionCase{"RightClick", AtMenu, RightClick(), kNothing},
        ActionCase{"B", AtMenu, Button(ControlAction::Back), kNothing},
        ActionCase{"A", AtMenu, Button(ControlAction::Confirm), kEnterKey},
        ActionCase{"Start", AtMenu, Button(ControlAction::Start), kEnterKey},
        ActionCase{"Up", AtMenu, Button(ControlAction::Up), kUpKey},
        ActionCase{"Down", AtMenu, Button(ControlAction::Down), kDownKey},
        ActionCase{"Left", AtMenu, Button(ControlAction::Left), kNothing},
        ActionCase{"Right", AtMenu, Button(ControlAction::Right), kNothing}),
    CaseName);

// The cursor starts on the empty cell (3, 3). A press moves it to the tile, sideways first, and
// adds Space only if that tile touches the empty cell: (2, 3) is Left and Space, while (0, 0) is
// three Lefts and three Ups with no slide. A tile's raised faces count as the tile: x 325 is 42
// right of the centre of column 1 and still hits it, but x 244, 47 right of column 0, falls in the
// gap.
INSTANTIATE_TEST_SUITE_P(
    Game, ActionBytesTest,
    ::testing::Values(
        ActionCase{"PressOnATileNextToTheEmptyCell", AtGame, PressCell(2, 3), Keys({kLeftKey, kSpaceKey})},
        ActionCase{"PressOnAFarTile", AtGame, PressCell(0, 0), Keys({Times(kLeftKey, 3), Times(kUpKey, 3)})},
        ActionCase{"PressOnATilesTopFace", AtGame, Press(450, 268), Keys({kUpKey, kSpaceKey})},
        ActionCase{"PressOnATilesRightFace", AtGame, Press(325, 220), Keys({kLeftKey, kLeftKey, kUpKey, kUpKey})},
        ActionCase{"PressFromAMovedCursor", AtGameAwayFromTheEmptyCell, PressCell(2, 3), Keys({kDownKey, kSpaceKey})},
        ActionCase{"PressOnTheCursorsTile", AtGameAwayFromTheEmptyCell, PressCell(2, 2), kNothing},
        ActionCase{"PressOnTheEmptyCell", AtGame, PressCell(3, 3), kNothing},
        ActionCase{"PressBetweenTwoTiles", AtGame, Press(244, 137), kNothing},
        ActionCase{"PressOnTheCounter", AtGame, Press(60, 130), kNothing},
        ActionCase{"PressOnTheFrame", AtGame, Press(155, 300), kNothing},
        ActionCase{"RightClick", AtGame, RightClick(), kEscKey},
        ActionCase{"B", AtGame, Button(ControlAction::Back), kEscKey},
        ActionCase{"A", AtGame, Button(ControlAction::Confirm), kSpaceKey},
        ActionCase{"Start", AtGame, Button(ControlAction::Start), kEscKey},
        ActionCase{"Up", AtGame, Button(ControlAction::Up), kUpKey},
        ActionCase{"Down", AtGame, Button(ControlAction::Down), kDownKey},
        ActionCase{"Left", AtGame, Button(ControlAction::Left), kLeftKey},
        ActionCase{"Right", AtGame, Button(ControlAction::Right), kRightKey}),
    CaseName);

// A choice is an arrow and Enter: Up for Continue, Down for Exit. Enter alone, as A gives, would
// take whatever is highlighted at the moment. Right click, B and Start all mean Continue, so the
// button that opened the box also closes it.
INSTANTIATE_TEST_SUITE_P(
    PauseBox, ActionBytesTest,
    ::testing::Values(
        ActionCase{"PressOnContinue", AtPauseBox, Press(300, 200), Keys({kUpKey, kEnterKey})},
        ActionCase{"PressOnExit", AtPauseBox, Press(300, 235), Keys({kDownKey, kEnterKey})},
        ActionCase{"PressOnTheFrame", AtPauseBox, Press(245, 200), kNothing},
        ActionCase{"PressOutside", AtPauseBox, Press(300, 300), kNothing},
        ActionCase{"RightClick", AtPauseBox, RightClick(), Keys({kUpKey, kEnterKey})},
        ActionCase{"B", AtPauseBox, Button(ControlAction::Back), Keys({kUpKey, kEnterKey})},
        ActionCase{"A", AtPauseBox, Button(ControlAction::Confirm), kEnterKey},
        ActionCase{"Start", AtPauseBox, Button(ControlAction::Start), Keys({kUpKey, kEnterKey})},
        ActionCase{"Up", AtPauseBox, Button(ControlAction::Up), kUpKey},
        ActionCase{"Down", AtPauseBox, Button(ControlAction::Down), kDownKey},
        ActionCase{"Left", AtPauseBox, Button(ControlAction::Left), kNothing}),
    CaseName);

// Screens that wait for any key get one Enter for every action, directions included. A real arrow
// would be two bytes: the first would end the screen and the second would be left over for the
// next one, where it could start a name or move a highlight.
INSTANTIATE_TEST_SUITE_P(
    AnyKeyScreens, ActionBytesTest,
    ::testing::Values(
        ActionCase{"VictoryPress", AtVictory, Press(320, 240), kEnterKey},
        ActionCase{"VictoryRightClick", AtVictory, RightClick(), kEnterKey},
        ActionCase{"VictoryB", AtVictory, Button(ControlAction::Back), kEnterKey},
        ActionCase{"VictoryStart", AtVictory, Button(ControlAction::Start), kEnterKey},
        ActionCase{"VictoryLeft", AtVictory, Button(ControlAction::Left), kEnterKey},
        ActionCase{"BestPlayersPress", AtBestPlayers, Press(5, 5), kEnterKey},
        ActionCase{"BestPlayersB", AtBestPlayers, Button(ControlAction::Back), kEnterKey},
        ActionCase{"BestPlayersA", AtBestPlayers, Button(ControlAction::Confirm), kEnterKey},
        ActionCase{"BestPlayersDown", AtBestPlayers, Button(ControlAction::Down), kEnterKey},
        ActionCase{"RulesClosingPromptPress", AtRulesClosingPrompt, Press(100, 100), kEnterKey},
        ActionCase{"RulesClosingPromptB", AtRulesClosingPrompt, Button(ControlAction::Back), kEnterKey},
        ActionCase{"RulesClosingPromptUp", AtRulesClosingPrompt, Button(ControlAction::Up), kEnterKey}),
    CaseName);

// The player's name as the host gives it (the account's), as the name entry would take it typed.
KeyBytes PlayerNameKeys() {
  for (const std::string& name : platform::hosts::PlayerNames()) {
    const std::string typed = results::NameTypedFor(name);
    if (!typed.empty()) return {typed.begin(), typed.end()};
  }
  return {};
}

// The frame is what can be pressed, its outer line at (98, 292) included; y 300 is already below
// it. A press there or X types the name without Enter, so the player can still change it. Back
// gives nothing, and A or Start accepts the name.
INSTANTIATE_TEST_SUITE_P(
    NameEntry, ActionBytesTest,
    ::testing::Values(ActionCase{"PressInTheFrame", AtNameEntry, Press(300, 250), PlayerNameKeys()},
                      ActionCase{"PressOnTheFramesOuterLine", AtNameEntry, Press(98, 292), PlayerNameKeys()},
                      ActionCase{"PressOutsideTheFrame", AtNameEntry, Press(300, 300), kNothing},
                      ActionCase{"PressOnThePrompt", AtNameEntry, Press(100, 140), kNothing},
                      ActionCase{"X", AtNameEntry, Button(ControlAction::X), PlayerNameKeys()},
                      ActionCase{"RightClick", AtNameEntry, RightClick(), kNothing},
                      ActionCase{"B", AtNameEntry, Button(ControlAction::Back), kNothing},
                      ActionCase{"A", AtNameEntry, Button(ControlAction::Confirm), kEnterKey},
                      ActionCase{"Start", AtNameEntry, Button(ControlAction::Start), kEnterKey},
                      ActionCase{"Up", AtNameEntry, Button(ControlAction::Up), kNothing},
                      ActionCase{"Right", AtNameEntry, Button(ControlAction::Right), kNothing}),
    CaseName);

// Here the actions divide in two: right click, B and Start give Esc to leave, and the rest give
// Enter to read on. Up gives Enter just like Down.
INSTANTIATE_TEST_SUITE_P(
    RulesPage, ActionBytesTest,
    ::testing::Values(ActionCase{"Press", AtRulesPage, Press(600, 390), kEnterKey},
                      ActionCase{"RightClick", AtRulesPage, RightClick(), kEscKey},
                      ActionCase{"B", AtRulesPage, Button(ControlAction::Back), kEscKey},
                      ActionCase{"A", AtRulesPage, Button(ControlAction::Confirm), kEnterKey},
                      ActionCase{"Start", AtRulesPage, Button(ControlAction::Start), kEscKey},
                      ActionCase{"Up", AtRulesPage, Button(ControlAction::Up), kEnterKey},
                      ActionCase{"Down", AtRulesPage, Button(ControlAction::Down), kEnterKey}),
    CaseName);

// Only the name entry asks for typed text, and only while it waits.
TEST_F(ScreenActionsTest, TheNameEntryAloneWantsText) {
  seams::SetRandomSequence(kOrderedShuffle);
  std::vector<bool> wanted;
  // Each queued call notes the state at its own wait, so the order of the calls in the script is
  // the order of the values checked at the end.
  const auto look = [&wanted] { wanted.push_back(headless::TextWanted()); };
  headless::AddCall(look);  // the menu
  AtGame();
  headless::AddCall(look);
  headless::AddExtendedKey(kLeft);
  headless::AddKeys({kSpace});
  headless::AddExtendedKey(kRight);
  headless::AddKeys({kSpace});
  // The second slide wins, so this look falls on the victory screen, where a key is awaited but no
  // text.
  headless::AddCall(look);  // the victory screen
  headless::AddKeys("x");
  headless::AddCall(look);  // the name entry
  headless::AddKeys("Bob\r");
  headless::AddCall(look);  // the menu again
  const test_support::ProgramRun run = test_support::RunProgram();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(wanted, (std::vector<bool>{false, false, false, true, false}));
  // The request for text must not outlast the run.
  EXPECT_FALSE(headless::TextWanted());
}

// ---- Whole runs without a keyboard --------------------------------------------------------

struct Cell {
  // Counted from 0 at the top left; the pixel centre of a cell is col * 86 + 197, row * 86 + 137.
  int col;
  int row;
};

// A walk of the empty cell through every cell once and back to the corner: 16 slides from
// the order, and 16 more back.
constexpr std::array<Cell, 17> kEmptyCellWalk{{{3, 3}, {3, 2}, {3, 1}, {3, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {1, 1},
                                               {1, 0}, {0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}}};

// The random values that shuffle the board into the order walked through kEmptyCellWalk.
std::vector<std::int32_t> WalkedShuffle() {
  // The cells run row by row, with 0 for the empty one in the last place. The loop keeps the 0 at
  // the cell it came from, so each swap is one legal slide.
  std::array<int, 16> cells{};
  for (int i = 0; i < 15; ++i) cells[static_cast<std::size_t>(i)] = i + 1;
  for (std::size_t step = 1; step < kEmptyCellWalk.size(); ++step) {
    const Cell from = kEmptyCellWalk[step - 1];
    const Cell to = kEmptyCellWalk[step];
    // The first step goes from index 15 to 11 and puts tile 12 in the corner. After all sixteen
    // steps the rows read 5 1 7 3, 9 2 11 4, 13 6 10 8 and 14 15 12 with the empty corner again.
    std::swap(cells[static_cast<std::size_t>(from.row * 4 + from.col)], cells[static_cast<std::size_t>(to.row * 4 + to.col)]);
  }
  // Random(14) + 1 and then Random(15) + 1 give the tiles of cells 1..15.
  std::vector<std::int32_t> values;
  // The last cell is left out because it is the empty one. The tiles are lowered by one since the
  // game adds it back: the first cell's 5 becomes 4.
  for (int i = 0; i < 15; ++i) values.push_back(cells[static_cast<std::size_t>(i)] - 1);
  return values;
}

TEST_F(ScreenActionsTest, AGameIsWonByClicksAlone) {
  const std::vector<std::int32_t> shuffle = WalkedShuffle();
  // The first cell draws from Random(14), so it can hold no tile above 14. A walk that brought 15
  // there would give a value that the game cannot draw.
  ASSERT_LT(shuffle[0], 14) << "the shuffle never puts 15 in the first cell";
  seams::SetRandomSequence(shuffle);
  headless::AddPointer(300, 170);  // Game
  headless::AddSnapshot();
  // Each tile the empty cell walked to, in the opposite order, is clicked back.
  for (std::size_t step = kEmptyCellWalk.size() - 1; step-- > 0;) {
    // The loop begins one short of the walk's last entry, because the empty cell already stands
    // there. The first click is (2, 3) at pixel (369, 395) and the last is the corner. Each
    // clicked tile touches the empty cell at that moment, so a click is exactly one slide, 16 in
    // all.
    headless::AddPointer(kEmptyCellWalk[step].col * 86 + 197, kEmptyCellWalk[step].row * 86 + 137);
  }
  headless::AddPointer(320, 240);                  // the victory screen
  // Start gives Enter with nothing typed, and the record is then saved under Noname.
  headless::AddControl(ControlAction::Start);      // a nameless record
  headless::AddPointer(300, 240);                  // Best players
  headless::AddSnapshot();
  headless::AddPointer(320, 240);
  // The click is worked out from wherever the highlight stands, so the script need not know where
  // the menu came back to.
  headless::AddPointer(300, 380);                  // Exit
  const test_support::ProgramRun run = test_support::RunProgram();
  EXPECT_EQ(run.exitCode, 0) << run.terminalOutput;
  EXPECT_TRUE(puzzle::GameWon);
  EXPECT_EQ(puzzle::MoveCount, 16);
  EXPECT_EQ(folder_->ReadFile("rezult.dat"),
            "Noname\r\n16\r\nAnna\r\n20\r\nBoris\r\n30\r\nClara\r\n40\r\nDenis\r\n50\r\n");
  EXPECT_EQ(headless::Snapshots().size(), 2U) << "the game and the best players, each in turn";
}

// A double click on the last tile: its second press comes while the victory letters rise,
// answers a picture still moving and is dropped, so the screen waits with its count shown until
// the next click. A key typed then is kept, as on the PC, and ends the screen once it is drawn.
TEST_F(ScreenActionsTest, AClickWhileTheVictoryAnimatesIsDroppedAndAKeyIsKept) {
  const std::vector<std::int32_t> shuffle = WalkedShuffle();
  for (const bool key : {false, true}) {
    SCOPED_TRACE(key ? "a key during the letters" : "a click during the letters");
    // The reset also clears what the previous pass left in the script and the random values, so
    // the table, the shuffle and all clicks are set up again for each pass.
    test_support::ResetEverything();
    folder_->WriteFile("rezult.dat", kResults);
    seams::SetRandomSequence(shuffle);
    headless::AddPointer(300, 170);  // Game
    for (std::size_t step = kEmptyCellWalk.size() - 1; step-- > 0;) {
      headless::AddPointer(kEmptyCellWalk[step].col * 86 + 197, kEmptyCellWalk[step].row * 86 + 137);
    }
    if (key) {
      // Delivered while the program sleeps between steps of the animation, not at a wait, which is
      // what sets this apart from ordinary queued input.
      headless::AddKeysDuringSleep("x");
    } else {
      // The same corner as the sixteenth click, since the second press of a double click lands on
      // the same tile.
      headless::AddPointerDuringSleep(kEmptyCellWalk[0].col * 86 + 197, kEmptyCellWalk[0].row * 86 + 137);
    }
    headless::AddSnapshot();                     // the victory screen if it still waits
    // Brings both passes to the same place. After the dropped click it ends the victory screen;
    // after the kept key the name entry is already up, and a press below its frame does nothing.
    headless::AddPointer(320, 400);              // ends it; below the name's frame
    headless::AddControl(ControlAction::Start);  // a nameless record
    headless::AddPointer(300, 380);              // Exit
    const test_support::ProgramRun run = test_support::RunProgram();
    EXPECT_EQ(run.exitCode, 0) << run.terminalOutput;
    // Noname in both passes also shows that the x ended the victory screen and did not slip into
    // the name.
    EXPECT_EQ(folder_->ReadFile("rezult.dat").substr(0, 12), "Noname\r\n16\r\n");
    ASSERT_EQ(headless::Snapshots().size(), 1U);
    const headless::Picture& shown = headless::Snapshots()[0];
    // The victory screen shows Yellow around the Red "You are win ! ! !"; the record's name
    // screen after a key has a Black ground.
    bool red = false;
    for (int x = 100; x < 400 && !red; ++x) {
      for (int y = 50; y < 95 && !red; ++y) red = shown.ColorAt(x, y) == 0xAA0000;
    }
    // Both colours are needed to recognise the victory screen, and it must be there exactly when
    // no key was typed.
    EXPECT_EQ(shown.ColorAt(600, 460) == 0xFFFF55 && red, !key);
  }
}

TEST_F(ScreenActionsTest, AClickDrawsWhatTheKeysOfTheSameMoveDraw) {
  const std::vector<std::int32_t> shuffle = WalkedShuffle();
  // Plays one move on a fresh run of the same board. The picture is returned as a copy, since the
  // next call's reset clears the list it came from.
  const auto play = [&shuffle](const std::function<void()>& move) {
    test_support::ResetEverything();
    seams::SetRandomSequence(shuffle);
    AtGame();
    move();
    headless::AddSnapshot();
    test_support::RunProgram();
    return headless::Snapshots().at(0);
  };
  // From the corner to the cell left of it and up two: three arrows, then the slide.
  const headless::Picture clicked = play([] { headless::AddPointer(2 * 86 + 197, 1 * 86 + 137); });
  // The cell (2, 1) does not touch the empty corner, so this click moves the cursor without
  // sliding anything. The comparison after it covers a click that slides.
  const headless::Picture typed = play([] {
    headless::AddExtendedKey(kLeft);
    headless::AddExtendedKey(kUp);
    headless::AddExtendedKey(kUp);
  });
  EXPECT_EQ(clicked, typed);
  // The tile left of the corner: one step and a Space. The typed side uses the letter K, which the
  // game reads as Left.
  EXPECT_EQ(play([] { headless::AddPointer(2 * 86 + 197, 3 * 86 + 137); }),
            play([] { headless::AddKeys({'K', kSpace}); }));
}

TEST_F(ScreenActionsTest, TheControllersBOpensThePauseBoxAndContinuesTheGame) {
  seams::SetRandomSequence(kOrderedShuffle);
  AtGame();
  headless::AddSnapshot();
  // The same button twice: during the game it gives Esc and opens the box, and in the box it gives
  // Up and Enter and continues.
  headless::AddControl(ControlAction::Back);
  headless::AddSnapshot();
  headless::AddControl(ControlAction::Back);
  headless::AddSnapshot();
  headless::AddControl(ControlAction::Start);
  // Exit in the box ends the game, not the program, so the snapshot after it is of the menu.
  headless::AddPointer(300, 235);  // Exit
  headless::AddSnapshot();
  const test_support::ProgramRun run = test_support::RunProgram();
  EXPECT_EQ(run.exitCode, 0);
  const auto& shots = headless::Snapshots();
  ASSERT_EQ(shots.size(), 4U);
  test_support::ExpectMatchesGolden(shots[1], "puzzle/pause_continue");
  EXPECT_EQ(shots[2], shots[0]) << "Continue should bring the game back as it was";
  // One pixel inside the first bar is enough: it has the highlight's colour only when Game is the
  // chosen item.
  EXPECT_EQ(shots[3].ColorAt(38, 150), 0xAA00AAu) << "Exit should lead back to the menu, on Game";
  EXPECT_FALSE(puzzle::GameWon);
}

// A controller player ends the name entry with a name: X types the account's, drawn as typed
// keys are, and A ends it.
TEST_F(ScreenActionsTest, TheControllersXTypesThePlayersNameAsKeys) {
  const KeyBytes name = PlayerNameKeys();
  ASSERT_FALSE(name.empty()) << "the account running the tests should have a name";
  const auto play = [this](const std::function<void()>& typeName) {
    test_support::ResetEverything();
    folder_->WriteFile("rezult.dat", kResults);
    seams::SetRandomSequence(kOrderedShuffle);
    AtVictory();
    headless::AddControl(ControlAction::Confirm);
    typeName();
    headless::AddSnapshot();
    headless::AddControl(ControlAction::Confirm);
    EXPECT_EQ(test_support::RunProgram().exitCode, 0);
    return std::make_pair(headless::Snapshots().at(0), folder_->ReadFile("rezult.dat"));
  };
  const auto byX = play([] { headless::AddControl(ControlAction::X); });
  const auto byKeys = play([&name] { headless::AddKeys(std::string(name.begin(), name.end())); });
  EXPECT_EQ(byX.first, byKeys.first) << "X should draw what the typed name draws";
  EXPECT_EQ(byX.second, byKeys.second);
  EXPECT_EQ(byX.second.substr(0, name.size() + 2), std::string(name.begin(), name.end()) + "\r\n");
}

// A player who clicks in the frame or presses X again, unsure the first took, still gets the
// name once, whichever of the two came first.
TEST_F(ScreenActionsTest, ASecondPressInTheFrameOrXDoesNotTypeTheNameAgain) {
  const KeyBytes name = PlayerNameKeys();
  ASSERT_FALSE(name.empty()) << "the account running the tests should have a name";
  const std::function<void()> pressInTheFrame = [] { headless::AddPointer(300, 250); };
  const std::function<void()> pressElsewhereInIt = [] { headless::AddPointer(310, 260); };
  const std::function<void()> x = [] { headless::AddControl(ControlAction::X); };
  const struct {
    const char* label;
    std::function<void()> first;
    std::function<void()> second;
  } cases[] = {
      {"two presses", pressInTheFrame, pressElsewhereInIt},
      {"X twice", x, x},
      {"a press, then X", pressInTheFrame, x},
      {"X, then a press", x, pressInTheFrame},
  };
  for (const auto& c : cases) {
    test_support::ResetEverything();
    folder_->WriteFile("rezult.dat", kResults);
    seams::SetRandomSequence(kOrderedShuffle);
    AtVictory();
    headless::AddControl(ControlAction::Confirm);
    c.first();
    c.second();
    headless::AddControl(ControlAction::Confirm);
    EXPECT_EQ(test_support::RunProgram().exitCode, 0) << c.label;
    EXPECT_EQ(folder_->ReadFile("rezult.dat").substr(0, name.size() + 5),
              std::string(name.begin(), name.end()) + "\r\n2\r\n")
        << c.label;
  }
}

TEST_F(ScreenActionsTest, ARecordIsNamedAndTheBestPlayersDismissedByController) {
  seams::SetRandomSequence(kOrderedShuffle);
  AtVictory();
  headless::AddControl(ControlAction::Confirm);  // ends the victory screen
  // Typed keys and controller buttons may be mixed in one entry; the Up that follows must leave
  // Bob unchanged, which the saved file confirms.
  headless::AddKeys("Bob");
  headless::AddControl(ControlAction::Up);  // nothing in a name
  headless::AddControl(ControlAction::Confirm);
  headless::AddControl(ControlAction::Down);  // Best players
  headless::AddControl(ControlAction::Confirm);
  headless::AddSnapshot();
  // Gives Enter, which closes the best players as any key would.
  headless::AddControl(ControlAction::Back);
  headless::AddControl(ControlAction::Up);  // round to Exit
  headless::AddControl(ControlAction::Start);
  const test_support::ProgramRun run = test_support::RunProgram();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(folder_->ReadFile("rezult.dat"), "Bob\r\n2\r\nAnna\r\n20\r\nBoris\r\n30\r\nClara\r\n40\r\nDenis\r\n50\r\n");
  ASSERT_EQ(headless::Snapshots().size(), 1U);
  // The same picture as after the win played on the keyboard: the way the input came in must leave
  // no trace in the table.
  test_support::ExpectMatchesGolden(headless::Snapshots()[0], "results/best_players_after_win");
}

}  // namespace
}  // namespace shell
