// What each screen of the whole program says with speech on: the words it hands over when it
// appears, on each change it draws and on F1, and that speech changes nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "platform/ports/headless/headless.h"
#include "platform/words/words.h"
#include "platform/base/keys.h"
#include "platform/seams/test_seams.h"
#include "puzzle/game_state.h"
#include "tests/shell/program_fixture.h"
#include "tests/support/platform_test.h"
#include "tests/support/play_folder.h"
#include "tests/support/run_program.h"

namespace {

using headless::SpokenText;
using keys::kEnter;
using keys::kEsc;
using keys::kSpace;
using keys::scan::kDown;
using keys::scan::kF1;
using keys::scan::kLeft;
using keys::scan::kRight;
using keys::scan::kUp;
namespace hooks = platform::seams::test;

using test_support::kOrderedShuffle;
using test_support::kResults;

// Runs the whole program with scripted keys and compares the texts it hands over for speech, with
// their language, against exact expectations. Route functions queue the keys that lead to a
// waiting screen, Type queues the keys under test, and calls queued between them read the spoken
// list at that moment of the run. Everything is queued before RunProgram, and speech is switched
// on before it too. Routes that go through the game to a win also need the ordered shuffle set
// first, since their moves are fixed. The last two tests compare runs with speech off and on.
class ScreenWordsTest : public test_support::ProgramTest {};

void Key(std::uint8_t scanCode) { headless::AddExtendedKey(scanCode); }

// Keys from the start of the program to a screen that waits.
using Route = void (*)();

// Empty because the menu is the first screen that waits: no key is needed to reach it.
void AtMenu() {}
void AtMenuOnAboutThisGame() {
  Key(kDown);
  Key(kDown);
}
void AtGame() { headless::AddKeys({kEnter}); }
// The cursor one up and one left of the empty cell, on 11.
void AtGameAwayFromTheEmptyCell() {
  AtGame();
  // The ordered board has its empty cell at row 4, column 4. Up puts the cursor on 12 and Left on
  // 11 at row 3, column 3, which does not touch the empty cell, so 11 cannot slide.
  Key(kUp);
  Key(kLeft);
}
void AtPauseBox() { headless::AddKeys({kEnter, kEsc}); }
// 15 slid right, the cursor back on it: its slide back wins.
void AtOneSlideFromWinning() {
  AtGame();
  // Left puts the cursor on 15 and Space slides it into column 4. The cursor stays in column 3,
  // now the empty cell, so Right is needed to stand on 15 again.
  Key(kLeft);
  headless::AddKeys({kSpace});
  Key(kRight);
}
void AtVictory() {
  AtOneSlideFromWinning();
  headless::AddKeys({kSpace});
}
// Any game this short reaches name entry: the win takes 2 steps and the best place in kResults has
// 20.
void AtNameEntry() {
  AtVictory();
  headless::AddKeys("x");
}
void AtBestPlayers() {
  Key(kDown);
  headless::AddKeys({kEnter});
}
void AtRulesPage() {
  AtMenuOnAboutThisGame();
  headless::AddKeys({kEnter});
}
void AtRulesClosingPrompt() {
  AtRulesPage();
  headless::AddKeys({kEsc});
}

// Keys typed on the waiting screen: bytes, or an extended key as {0, scan code}.
using Keys = std::vector<std::vector<std::uint8_t>>;

// Each key pressed by a player who has heard what came before it: the program has waited.
void Type(const Keys& typed) {
  for (const std::vector<std::uint8_t>& key : typed) {
    headless::AddIdle();
    if (key.size() == 2 && key[0] == keys::kExtended) {
      Key(key[1]);
    } else {
      for (const std::uint8_t byte : key) headless::AddKeys({byte});
    }
  }
}

const std::vector<std::uint8_t> kF1Key{keys::kExtended, kF1};
const std::vector<std::uint8_t> kUpKey{keys::kExtended, kUp};
const std::vector<std::uint8_t> kDownKey{keys::kExtended, kDown};
const std::vector<std::uint8_t> kLeftKey{keys::kExtended, kLeft};
const std::vector<std::uint8_t> kRightKey{keys::kExtended, kRight};

SpokenText En(std::string text) { return {std::move(text), "en"}; }
// Said after what is still being said, not cutting it off.
SpokenText EnAfter(std::string text) { return {std::move(text), "en", platform::backends::SpeechTurn::After}; }

// The first menu of a run tells of F1; every later one is said without it.
const std::string kFirstMenuShown = "MENU. Game, 1 of 4. F1 reads the whole screen.";
const std::string kMenuShown = "MENU. Game, 1 of 4.";
const std::string kGameShown = "Number steps 0. Cursor: empty, row 4, column 4.";
const std::string kPauseShown = "Continue. Exit. Continue, 1 of 2.";
const std::string kVictoryShown = "You are win! You made 2 steps.";
const std::string kNamePrompt = "Please, enter your name :";
// Follows kResults entry by entry: its first pair, Anna and 20, becomes "1 Anna 20." A change to
// that table has to be made here as well.
const std::string kBestPlayersShown =
    "Best players are: 1 Anna 20. 2 Boris 30. 3 Clara 40. 4 Denis 50. 5 Elena 60.";
const std::string kClosingPrompt = "Нажмите любую клавишу для выхода в меню";

struct WordsCase {
  const char* name;
  Route route;
  Keys typed;
  // The exact texts in order, counted from the moment the route's screen waits. An empty list
  // means that the typed keys must say nothing.
  std::vector<SpokenText> said;
};

std::ostream& operator<<(std::ostream& out, const WordsCase& c) { return out << c.name; }
// Names must be unique within one instantiation and hold only letters and digits or underscores.
// "Down" may occur for both the menu and the pause box because the instantiation's name goes in
// front.
std::string CaseName(const ::testing::TestParamInfo<WordsCase>& tested) { return tested.param.name; }

class SaidTest : public ScreenWordsTest, public ::testing::WithParamInterface<WordsCase> {};

// What is said from the moment the route's screen waits until the program next waits after
// the typed keys.
TEST_P(SaidTest, SaysTheScreensWords) {
  words::SetSpeaking(true);
  hooks::SetRandomSequence(kOrderedShuffle);
  GetParam().route();
  std::size_t from = 0;
  // Optional, so that a run that ended before the second call can be told from one that said
  // nothing, which is a valid result.
  std::optional<std::vector<SpokenText>> said;
  // Runs when the script reaches it, after the route's keys, and marks how much had been said by
  // then. The capture by reference is sound because the locals outlive RunProgram.
  headless::AddCall([&from] { from = headless::Spoken().size(); });
  Type(GetParam().typed);
  headless::AddCall([&from, &said] {
    // Copies only the tail: if the route led to three texts, from is 3 and the copy starts with
    // the fourth.
    said = std::vector<SpokenText>(headless::Spoken().begin() + static_cast<std::ptrdiff_t>(from), headless::Spoken().end());
  });
  test_support::RunProgram();
  ASSERT_TRUE(said.has_value()) << "the program should wait again after the keys";
  EXPECT_EQ(*said, GetParam().said);
}

INSTANTIATE_TEST_SUITE_P(
    MainMenu, SaidTest,
    ::testing::Values(
        WordsCase{"Down", AtMenu, {kDownKey}, {En("Best players, 2 of 4")}},
        WordsCase{"UpRoundToExit", AtMenu, {kUpKey}, {En("Exit, 4 of 4")}},
        WordsCase{"F1", AtMenu, {kF1Key}, {En("MENU. Game. Best players. About this game. Exit. Game, 1 of 4.")}},
        WordsCase{"F1AfterAMove", AtMenuOnAboutThisGame, {kF1Key},
                  {En("MENU. Game. Best players. About this game. Exit. About this game, 3 of 4.")}},
        WordsCase{"AKeyThatChangesNothing", AtMenu, {{'x'}}, {}},
        WordsCase{"AppearsAgainAfterAGame", AtPauseBox, {kDownKey, {kEnter}}, {En("Exit, 2 of 2"), En(kMenuShown)}}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    Game, SaidTest,
    ::testing::Values(
        WordsCase{"Appears", AtMenu, {{kEnter}}, {En(kGameShown)}},
        WordsCase{"Left", AtGame, {kLeftKey}, {En("15, row 4, column 3")}},
        WordsCase{"ArrowAtTheEdge", AtGame, {kRightKey}, {En("Edge: empty, row 4, column 4")}},
        WordsCase{"ArrowAtTheTopEdge", AtGame, {kUpKey, kUpKey, kUpKey, kUpKey},
                  {En("12, row 3, column 4"), En("8, row 2, column 4"), En("4, row 1, column 4"),
                   En("Edge: 4, row 1, column 4")}},
        WordsCase{"CapitalKMovesAsLeft", AtGame, {{'K'}}, {En("15, row 4, column 3")}},
        WordsCase{"Slide", AtGame, {kLeftKey, {kSpace}},
                  {En("15, row 4, column 3"),
                   En("15 slid right to row 4, column 4. Number steps 1. Cursor: empty, row 4, column 3.")}},
        WordsCase{"SlideUp", AtGame, {kUpKey, {kSpace}},
                  {En("12, row 3, column 4"),
                   En("12 slid down to row 4, column 4. Number steps 1. Cursor: empty, row 3, column 4.")}},
        WordsCase{"NoSlide", AtGameAwayFromTheEmptyCell, {{kSpace}}, {En("11 cannot slide.")}},
        WordsCase{"SpaceOnTheEmptyCell", AtGame, {{kSpace}}, {En("Empty: nothing slides.")}},
        WordsCase{"F1", AtGame, {kF1Key},
                  {En(kGameShown +
                      " Row 1: 1, 2, 3, 4. Row 2: 5, 6, 7, 8. Row 3: 9, 10, 11, 12. Row 4: 13, 14, 15, empty.")}},
        WordsCase{"F1AfterASlide", AtGame, {kLeftKey, {kSpace}, kF1Key},
                  {En("15, row 4, column 3"),
                   En("15 slid right to row 4, column 4. Number steps 1. Cursor: empty, row 4, column 3."),
                   En("Number steps 1. Cursor: empty, row 4, column 3. "
                      "Row 1: 1, 2, 3, 4. Row 2: 5, 6, 7, 8. Row 3: 9, 10, 11, 12. Row 4: 13, 14, empty, 15.")}},
        WordsCase{"EscOpensThePauseBox", AtGame, {{kEsc}}, {En(kPauseShown)}},
        WordsCase{"ContinueComesBack", AtPauseBox, {{kEnter}}, {En(kGameShown)}}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    PauseBox, SaidTest,
    ::testing::Values(WordsCase{"Down", AtPauseBox, {kDownKey}, {En("Exit, 2 of 2")}},
                      WordsCase{"UpOnContinue", AtPauseBox, {kUpKey}, {En("Continue, 1 of 2")}},
                      WordsCase{"F1", AtPauseBox, {kDownKey, kF1Key},
                                {En("Exit, 2 of 2"), En("Continue. Exit. Exit, 2 of 2.")}}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    VictoryAndRecord, SaidTest,
    ::testing::Values(
        WordsCase{"WinningSlide", AtOneSlideFromWinning, {{kSpace}},
                  {En("15 slid left to row 4, column 3. Number steps 2. Cursor: empty, row 4, column 4."),
                   En(kVictoryShown)}},
        WordsCase{"VictoryF1", AtVictory, {kF1Key}, {En(kVictoryShown)}},
        WordsCase{"NameEntryAppears", AtVictory, {{'x'}}, {En(kNamePrompt)}},
        // "~" lies past "y" and is refused: nothing is said for it.
        WordsCase{"EachAcceptedCharacter", AtNameEntry, {{'B', 'o', '~', 'b'}}, {En("B"), En("o"), En("b")}},
        WordsCase{"NameF1", AtNameEntry, {{'B', 'o'}, kF1Key}, {En("B"), En("o"), En(kNamePrompt + " Bo")}},
        // The menu that follows is said after the saved record, which it would otherwise cut.
        WordsCase{"NameEnds", AtNameEntry, {{'B'}, {kEnter}},
                  {En("B"), En("Saved: B, place 1."), EnAfter(kMenuShown)}},
        WordsCase{"NoNameEnds", AtNameEntry, {{kEnter}}, {En("Saved: Noname, place 1."), EnAfter(kMenuShown)}}),
    CaseName);

// The language goes with the text: the closing prompt of the rules is marked "ru", while the menu
// that follows it is "en" again.
INSTANTIATE_TEST_SUITE_P(
    BestPlayersAndRules, SaidTest,
    ::testing::Values(
        WordsCase{"BestPlayersAppear", AtMenu, {kDownKey, {kEnter}}, {En("Best players, 2 of 4"), En(kBestPlayersShown)}},
        WordsCase{"BestPlayersF1", AtBestPlayers, {kF1Key}, {En(kBestPlayersShown)}},
        WordsCase{"BestPlayersEnd", AtBestPlayers, {{'x'}}, {En(kMenuShown)}},
        WordsCase{"ClosingPrompt", AtRulesPage, {{kEsc}}, {{kClosingPrompt, "ru"}}},
        WordsCase{"ClosingPromptF1", AtRulesClosingPrompt, {kF1Key}, {{kClosingPrompt, "ru"}}},
        WordsCase{"MenuAfterTheRules", AtRulesClosingPrompt, {{'x'}}, {En(kMenuShown)}}),
    CaseName);

// An arrow pressed during the victory banner: its first byte ends the victory screen and its
// second, "K", is the name's first letter, as on the PC. Neither cuts the victory's words off,
// and the prompt is said after them, with the letter the name holds.
TEST_F(ScreenWordsTest, AnArrowAfterTheWinningSlideCutsOffNeitherTheVictoryNorThePrompt) {
  words::SetSpeaking(true);
  hooks::SetRandomSequence(kOrderedShuffle);
  AtOneSlideFromWinning();
  std::size_t from = 0;
  std::vector<SpokenText> said;
  headless::AddCall([&from] { from = headless::Spoken().size(); });
  headless::AddIdle();
  headless::AddKeys({kSpace});
  Key(kLeft);
  headless::AddCall([&from, &said] {
    said.assign(headless::Spoken().begin() + static_cast<std::ptrdiff_t>(from), headless::Spoken().end());
  });
  headless::AddIdle();
  headless::AddKeys({kEnter});
  test_support::RunProgram();
  const std::vector<SpokenText> expected{
      En("15 slid left to row 4, column 3. Number steps 2. Cursor: empty, row 4, column 4."), En(kVictoryShown),
      EnAfter(kNamePrompt + " K")};
  EXPECT_EQ(said, expected);
  EXPECT_EQ(folder_->ReadFile("rezult.dat").substr(0, 3), "K\r\n") << "the letter stays the name's";
}

// A name typed by one click (or the controller's X) is said once, whole, as the name so far,
// not letter by letter each cutting off the one before.
TEST_F(ScreenWordsTest, ANameTypedByOneActionIsSaidWhole) {
  words::SetSpeaking(true);
  hooks::SetRandomSequence(kOrderedShuffle);
  AtNameEntry();
  headless::AddIdle();
  headless::AddKeys("A");
  std::size_t from = 0;
  std::vector<SpokenText> said;
  headless::AddCall([&from] { from = headless::Spoken().size(); });
  headless::AddIdle();
  headless::AddControl(platform::backends::ControlAction::X);
  headless::AddCall([&from, &said] {
    said.assign(headless::Spoken().begin() + static_cast<std::ptrdiff_t>(from), headless::Spoken().end());
  });
  test_support::RunProgram();
  const std::string name = folder_->ReadFile("rezult.dat").substr(0, folder_->ReadFile("rezult.dat").find('\r'));
  ASSERT_GT(name.size(), 2U) << "the account running the tests should have a name of two characters or more";
  EXPECT_EQ(said, std::vector<SpokenText>{En(name)});
}

// Every text a whole round of the program sends, the rules pages and the stop-free screens
// included, is free of the marks that only decorate the screen.
TEST_F(ScreenWordsTest, NoTextSaidHoldsDecoration) {
  words::SetSpeaking(true);
  hooks::SetRandomSequence(kOrderedShuffle);
  AtVictory();
  headless::AddKeys("x");
  headless::AddKeys("Ann\r");
  Key(kDown);
  Key(kF1);
  headless::AddKeys({kEnter});
  headless::AddKeys("x");
  Key(kDown);
  Key(kDown);
  headless::AddKeys({kEnter, kEnter, kEsc, 'x', kEnter, kEsc});
  Key(kF1);
  headless::AddKeys({kEnter});
  Key(kF1);
  EXPECT_EQ(test_support::RunProgram().exitCode, 0);
  ASSERT_GT(headless::Spoken().size(), 20U);
  for (const SpokenText& text : headless::Spoken()) {
    EXPECT_EQ(text.text.find("**"), std::string::npos) << text.text;
    EXPECT_EQ(text.text.find(". ."), std::string::npos) << text.text;
    EXPECT_EQ(text.text.find("! !"), std::string::npos) << text.text;
    EXPECT_EQ(text.text.find("---"), std::string::npos) << text.text;
    EXPECT_EQ(text.text.find("==="), std::string::npos) << text.text;
  }
}

TEST_F(ScreenWordsTest, ARulesPageIsSaidLineByLineInRussian) {
  words::SetSpeaking(true);
  AtRulesPage();
  std::vector<SpokenText> said;
  // Takes everything said up to the first page: the menu, the moves to items 2 and 3, and the page
  // itself, four texts in all.
  headless::AddCall([&said] { said = headless::Spoken(); });
  headless::AddKeys({kEnter});
  // Adds only the newest text, the second page, which makes it the fifth entry. The pages are
  // therefore at index 3 and 4.
  headless::AddCall([&said] { said.push_back(headless::Spoken().back()); });
  test_support::RunProgram();
  ASSERT_EQ(said.size(), 5U) << "the menu, two moves, the first page, then the second";
  for (int page = 0; page < 2; ++page) {
    const SpokenText& text = said[3 + static_cast<std::size_t>(page)];
    EXPECT_EQ(text.language, "ru");
    // 23 line ends separate 24 lines, as the last line has none after it.
    EXPECT_EQ(std::count(text.text.begin(), text.text.end(), '\n'), 23) << "24 lines a page";
  }
  EXPECT_EQ(said[3].text.substr(0, said[3].text.find('\n')), "ИГРА \"ПЯТНАШКИ\"");
  EXPECT_NE(said[3].text.find("\nEnter - следующая страница, Esc - выход в меню"), std::string::npos);
  EXPECT_EQ(said[4].text.substr(0, said[4].text.find('\n')), "") << "the second page begins with an empty line";
  // Cuts out the second line. The first newline is at index 0, so if the next one is at index n,
  // the line starts at 1 and is n - 1 bytes long.
  EXPECT_EQ(said[4].text.substr(1, said[4].text.find('\n', 1) - 1), "Управление");
}

TEST_F(ScreenWordsTest, TheProgramStartsBySayingTheMenu) {
  words::SetSpeaking(true);
  headless::AddKeys({kEnter});
  std::vector<SpokenText> said;
  headless::AddCall([&said] { said = headless::Spoken(); });
  test_support::RunProgram();
  ASSERT_FALSE(said.empty());
  EXPECT_EQ(said.front(), En(kFirstMenuShown));
}

TEST_F(ScreenWordsTest, AStopIsSaid) {
  words::SetSpeaking(true);
  // SetUp copied the rules into the folder; without them, opening the rules page stops the program
  // with code 2.
  std::filesystem::remove(folder_->Path() / "pravila.dat");
  AtRulesPage();
  const test_support::ProgramRun run = test_support::RunProgram();
  EXPECT_EQ(run.exitCode, 2);
  ASSERT_FALSE(headless::Spoken().empty());
  const std::string said = headless::Spoken().back().text;
  // Only the first line is matched, and as a whole. The address may be any two groups of four
  // upper-case hex digits, so the test does not depend on its value.
  EXPECT_TRUE(std::regex_match(said.substr(0, said.find('\n')), std::regex("Runtime error 002 at [0-9A-F]{4}:[0-9A-F]{4}\\.")))
      << said;
  EXPECT_NE(said.find("pravila.dat"), std::string::npos) << "the cause should be said too: " << said;
}

TEST_F(ScreenWordsTest, TheGraphicsErrorIsSaid) {
  words::SetSpeaking(true);
  headless::SetDisplayAvailable(false);
  test_support::RunProgram("\n");
  ASSERT_FALSE(headless::Spoken().empty());
  // A search backwards from position 0 can match only at the very start, so this tests the prefix.
  // Using the first text also shows that nothing was said before the error.
  EXPECT_EQ(headless::Spoken().front().text.rfind("Graphics error:", 0), 0U) << headless::Spoken().front().text;
}

// With speech off nothing is said, and F1 is a key like any other: its second byte, ";", is
// a character of a name.
TEST_F(ScreenWordsTest, F1IsTakenOnlyWithSpeechOn) {
  for (const bool speaking : {false, true}) {
    SCOPED_TRACE(speaking ? "speech on" : "speech off");
    // The reset comes first in each pass, because the speech setting, the shuffle and the keys
    // after it have to start from a clean state.
    test_support::ResetEverything();
    // The pass before saved a new name in this file, so the known table is written again.
    folder_->WriteFile("rezult.dat", kResults);
    words::SetSpeaking(speaking);
    hooks::SetRandomSequence(kOrderedShuffle);
    AtNameEntry();
    headless::AddKeys("Bo");
    Key(kF1);
    headless::AddKeys({kEnter});
    Key(kUp);  // round to Exit
    headless::AddKeys({kEnter});
    EXPECT_EQ(test_support::RunProgram().exitCode, 0);
    // Both expected strings are five characters long. With speech on, F1 leaves the name alone and
    // the 2 is the step count on the next line; with speech off, the ";" has joined the name. The
    // new entry comes first because 2 steps beat Anna's 20.
    EXPECT_EQ(folder_->ReadFile("rezult.dat").substr(0, 5), speaking ? "Bo\r\n2" : "Bo;\r\n");
    EXPECT_EQ(headless::Spoken().empty(), !speaking);
  }
}

// The pictures of every screen and the saved file are the same with speech on as off, F1
// pressed where it changes no picture included.
TEST_F(ScreenWordsTest, SpeechChangesNoPictureAndNoSave) {
  // Plays one fixed game through every kind of screen and returns what it left, so that two runs
  // can be compared. It takes nine snapshots: menu, board, pause box, board again, victory, name
  // entry, best players, rules and closing prompt.
  const auto play = [this](bool speaking) {
    test_support::ResetEverything();
    folder_->WriteFile("rezult.dat", kResults);
    words::SetSpeaking(speaking);
    hooks::SetRandomSequence(kOrderedShuffle);
    const auto shot = [] { headless::AddSnapshot(); };
    Key(kF1);
    shot();
    AtGame();
    Key(kF1);
    Key(kUp);
    shot();
    // The first Space slides 12 down into the empty cell. The cursor now stands on the empty cell,
    // so the second Space moves nothing, and Esc opens the pause box.
    headless::AddKeys({kSpace, kSpace, kEsc});
    Key(kF1);
    shot();
    headless::AddKeys({kEnter});
    shot();
    // 11 slid right and back, then 12 up: won.
    Key(kLeft);
    headless::AddKeys({kSpace});
    Key(kRight);
    headless::AddKeys({kSpace});
    // 12 is at row 4, column 4 and the empty cell right above it, so Down reaches 12 and the next
    // Space slides it home. That is the fourth step.
    Key(kDown);
    headless::AddKeys({kSpace});
    shot();
    headless::AddKeys("x");
    shot();
    // The "\r" ends the name as Enter does, and the program is back at the menu, on Game, when the
    // next keys come.
    headless::AddKeys("Ann\r");
    Key(kDown);
    headless::AddKeys({kEnter});
    shot();
    headless::AddKeys("x");
    Key(kDown);
    Key(kDown);
    headless::AddKeys({kEnter});
    shot();
    headless::AddKeys({kEsc});
    shot();
    headless::AddKeys("x");
    Key(kUp);
    headless::AddKeys({kEnter});
    // Run on its own line because the order in which the arguments of make_tuple are evaluated is
    // unspecified: the pictures, the file and the game's variables may be read only after the run.
    const int exitCode = test_support::RunProgram().exitCode;
    // make_tuple stores copies, so the results of the first run stay as they were while the second
    // one resets and plays.
    return std::make_tuple(exitCode, headless::Snapshots(), folder_->ReadFile("rezult.dat"), puzzle::GameWon, puzzle::MoveCount);
  };
  const auto off = play(false);
  const auto on = play(true);
  EXPECT_EQ(std::get<0>(off), 0);
  // A fixed count, so that two runs that both stopped early cannot pass by being equally short.
  EXPECT_EQ(std::get<1>(off).size(), 9U);
  // Compared inside EXPECT_TRUE so that a failure prints this short message rather than the
  // contents of the pictures.
  EXPECT_TRUE(std::get<1>(on) == std::get<1>(off)) << "a picture differs";
  EXPECT_EQ(std::get<2>(on), std::get<2>(off));
  EXPECT_EQ(std::get<3>(on), std::get<3>(off));
  EXPECT_EQ(std::get<4>(on), std::get<4>(off));
}

}  // namespace
