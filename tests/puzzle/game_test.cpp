// Scripted games on the headless screen: the set-up, the cursor, slides, the pause box and wins.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backends/headless/headless.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/paths.h"
#include "platform/program_exit.h"
#include "platform/surface.h"
#include "platform/test_hooks.h"
#include "puzzle/board.h"
#include "puzzle/game_loop.h"
#include "puzzle/game_screen.h"
#include "puzzle/game_state.h"
#include "puzzle/pause_box.h"
#include "tests/support/golden.h"
#include "tests/support/platform_test.h"
#include "tests/support/play_folder.h"
#include "tests/support/run_program.h"

namespace puzzle {
namespace {

using headless::Picture;
namespace hooks = platform::test_hooks;
using test_support::ExpectMatchesGolden;

// Random values that shuffle the board into a known order (Random(14) for cell 1, then one
// Random(15) a cell, each taken modulo n).
using keys::scan::kDown;
using keys::scan::kLeft;
using keys::scan::kRight;
using keys::scan::kUp;

const std::vector<std::int32_t> kMixedShuffle = {4, 9, 2, 13, 0, 7, 11, 5, 1, 14, 8, 3, 12, 10, 6};
const std::array<Number, 17> kMixedBoard = {0, 5, 10, 3, 14, 1, 8, 12, 6, 2, 15, 9, 4, 13, 11, 7, 0};
// Arrangement A itself: tiles 1..15 in order, the empty cell last.
const std::vector<std::int32_t> kShuffleA = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
// One slide of 15 down from arrangement B: cells 1..11 hold 1..11, cell 12 holds 15.
const std::vector<std::int32_t> kShuffleOneFromB = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14, 11, 12, 13};


// The palette index at (x, y) of a picture.
std::uint8_t IndexAt(const Picture& p, int x, int y) {
  return p.indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)];
}

// The screen as it stands now, with the palette it is shown in.
Picture CurrentScreen() {
  Picture p;
  p.width = platform::kScreenWidth;
  p.height = platform::kScreenHeight;
  const auto& pixels = platform::Screen().pixels;
  p.indices.assign(pixels.begin(), pixels.end());
  p.palette = platform::ShownPalette();
  return p;
}

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::ResetEverything();
    ASSERT_NO_FATAL_FAILURE(test_support::OpenGraphics());
  }
  void TearDown() override { test_support::ResetEverything(); }

  // Runs one game; the exit code when the program was ended inside it, nullopt when it returned.
  static std::optional<int> Play(const std::vector<std::int32_t>& shuffle) {
    hooks::SetRandomSequence(shuffle);
    try {
      PlayGame();
    } catch (const platform::ProgramExit& exit) {
      return exit.code;
    }
    return std::nullopt;
  }

  static const Picture& Snapshot(std::size_t n) {
    const auto& all = headless::Snapshots();
    EXPECT_GT(all.size(), n);
    return all.at(n);
  }
};

// The counter field (30,120)-(80,145) holds the count in Red on LightGray: `textRows` are its
// rows 130..137 from x 30, '#' Red and '.' LightGray; every other row of the field is LightGray.
void ExpectCounterField(const Picture& p, const std::array<std::string_view, 8>& textRows) {
  for (int y = 120; y <= 145; ++y) {
    for (int x = 30; x <= 80; ++x) {
      const bool text = y >= 130 && y <= 137;
      const char expected = text ? textRows[static_cast<std::size_t>(y - 130)][static_cast<std::size_t>(x - 30)] : '.';
      ASSERT_EQ(IndexAt(p, x, y), expected == '#' ? 4 : 7) << x << "," << y;
    }
  }
}

// The box of cell (col, row): its front outline's top-left corner.
std::pair<int, int> TileCorner(int col, int row) { return {col * TileStep + 160, row * TileStep + 100}; }

TEST_F(GameTest, SetUpShowsTheShuffledBoardWithTheCursorOnTheEmptyCell) {
  headless::AddSnapshot();
  EXPECT_EQ(Play(kMixedShuffle), 0) << "the script ends with the window closed";
  EXPECT_EQ(Board, kMixedBoard);
  EXPECT_EQ(MoveCount, 0);
  EXPECT_FALSE(GameWon);
  EXPECT_EQ(GameOverKey, 0);
  EXPECT_EQ(Blank, (CellPosition{3, 3}));
  EXPECT_EQ(Cursor, (CellPosition{3, 3}));

  const Picture& p = Snapshot(0);
  EXPECT_EQ(p.palette[0], 0xAAAAAAU) << "the background shows LightGray";
  EXPECT_EQ(IndexAt(p, 5, 300), 0);
  EXPECT_EQ(IndexAt(p, 320, 20), 14) << "title bar";
  EXPECT_EQ(IndexAt(p, 5, 470), 14) << "help bar";
  EXPECT_EQ(IndexAt(p, 15, 150), 3) << "counter box";
  EXPECT_EQ(IndexAt(p, 10, 120), 1) << "counter box outline";
  EXPECT_EQ(IndexAt(p, 70, 140), 7) << "counter field";
  EXPECT_EQ(IndexAt(p, 157, 90), 8) << "frame front face";
  EXPECT_EQ(IndexAt(p, 168, 82), 3) << "frame top face";
  EXPECT_EQ(IndexAt(p, 513, 90), 3) << "frame right face";
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      const auto [x, y] = TileCorner(col, row);
      const bool cursor = col == 3 && row == 3;
      EXPECT_EQ(IndexAt(p, x + 40, y), cursor ? 1 : 13) << "outline of cell " << col << "," << row;
      EXPECT_EQ(IndexAt(p, x + 70, y + 70), 11) << "face of cell " << col << "," << row;
    }
  }
  ExpectMatchesGolden(p, "puzzle/game_setup");
}

TEST_F(GameTest, ArrowKeysMoveTheCursorAndStopAtTheEdges) {
  struct Step {
    std::uint8_t scan;
    CellPosition after;
  };
  // From (3,3): right and down stay; left, up; then to the top left corner and against it.
  const Step steps[] = {{kRight, {3, 3}}, {kDown, {3, 3}}, {kLeft, {2, 3}}, {kUp, {2, 2}}, {kLeft, {1, 2}},
                        {kLeft, {0, 2}},  {kLeft, {0, 2}}, {kUp, {0, 1}},   {kUp, {0, 0}},   {kUp, {0, 0}}};
  for (const Step& s : steps) {
    headless::AddExtendedKey(s.scan);
    headless::AddSnapshot();
  }
  Play(kMixedShuffle);
  ASSERT_EQ(headless::Snapshots().size(), std::size(steps));
  CellPosition last{3, 3};
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const Picture& p = Snapshot(i);
    const auto [x, y] = TileCorner(steps[i].after.col, steps[i].after.row);
    EXPECT_EQ(IndexAt(p, x + 40, y), 1) << "step " << i << ": the cursor cell is outlined in Blue";
    if (!(last == steps[i].after)) {
      const auto [lx, ly] = TileCorner(last.col, last.row);
      EXPECT_EQ(IndexAt(p, lx + 40, ly), 13) << "step " << i << ": the left cell is LightMagenta again";
    }
    last = steps[i].after;
  }
  EXPECT_EQ(Cursor, (CellPosition{0, 0}));
  EXPECT_EQ(Board, kMixedBoard) << "moving the cursor slides nothing";
}

TEST_F(GameTest, CapitalLettersMoveTheCursorAndSmallOnesDoNot) {
  headless::AddKeys("KkHhMmPp");
  Play(kMixedShuffle);
  EXPECT_EQ(Cursor, (CellPosition{3, 3}));
  headless::AddKeys("KHk");
  Play(kMixedShuffle);
  EXPECT_EQ(Cursor, (CellPosition{2, 2}));
}

TEST_F(GameTest, CursorMoveGolden) {
  headless::AddExtendedKey(kLeft);
  headless::AddExtendedKey(kUp);
  headless::AddSnapshot();
  Play(kMixedShuffle);
  ExpectMatchesGolden(Snapshot(0), "puzzle/cursor_moved");
}

TEST_F(GameTest, SpaceNextToTheEmptyCellSlidesAndCounts) {
  headless::AddExtendedKey(kLeft);
  headless::AddSnapshot();
  headless::AddKeys(" ");
  headless::AddSnapshot();
  Play(kMixedShuffle);
  std::array<Number, 17> slid = kMixedBoard;
  std::swap(slid[15], slid[16]);
  EXPECT_EQ(Board, slid);
  EXPECT_EQ(MoveCount, 1);
  EXPECT_EQ(Blank, (CellPosition{2, 3}));
  EXPECT_EQ(Cursor, (CellPosition{2, 3}));
  const Picture& after = Snapshot(1);
  EXPECT_NE(Snapshot(0), after);
  ExpectMatchesGolden(after, "puzzle/after_slide");
}

TEST_F(GameTest, SpaceAwayFromTheEmptyCellChangesNothing) {
  // On the empty cell, on a diagonal neighbour, two cells away.
  for (const char* keys : {" ", "KH ", "KK ", "HH "}) {
    const std::size_t first = headless::Snapshots().size();
    headless::AddKeys(keys);
    headless::AddSnapshot();
    headless::AddKeys(" ");
    headless::AddSnapshot();
    Play(kMixedShuffle);
    EXPECT_EQ(Board, kMixedBoard) << keys;
    EXPECT_EQ(MoveCount, 0) << keys;
    ASSERT_EQ(headless::Snapshots().size(), first + 2);
    EXPECT_EQ(Snapshot(first), Snapshot(first + 1)) << keys << ": the counter is not rewritten";
  }
}

TEST_F(GameTest, TheCounterFieldIsWipedBeforeEachCount) {
  // Nine slides (left, right, ...), then a tenth; "10" must not keep any trace of "9".
  headless::AddKeys("K M K M K M K M K ");
  headless::AddSnapshot();
  headless::AddKeys("M ");
  headless::AddSnapshot();
  Play(kMixedShuffle);
  EXPECT_EQ(MoveCount, 10);
  ASSERT_EQ(headless::Snapshots().size(), 2U);
  ExpectCounterField(Snapshot(0), {
                                      "...........#####...................................",
                                      "..........##...##..................................",
                                      "..........##...##..................................",
                                      "...........######..................................",
                                      "...............##..................................",
                                      "..............##...................................",
                                      "...........####....................................",
                                      "...................................................",
                                  });
  ExpectCounterField(Snapshot(1), {
                                      ".............##.....###............................",
                                      "............###....##.##...........................",
                                      ".............##...##...##..........................",
                                      ".............##...##.#.##..........................",
                                      ".............##...##...##..........................",
                                      ".............##....##.##...........................",
                                      "...........######...###............................",
                                      "...................................................",
                                  });
}

TEST_F(GameTest, ArrangementAFromTheShuffleIsWonOnlyAfterTwoSlides) {
  headless::AddKeys("x");  // no slide: the game goes on
  headless::AddKeys("K ");  // 15 right: not a win
  headless::AddSnapshot();
  headless::AddKeys("M ");  // and back: a win
  headless::AddKeys("x");  // ends the victory screen
  EXPECT_EQ(Play(kShuffleA), std::nullopt) << "the won game returns";
  ASSERT_EQ(headless::Snapshots().size(), 1U) << "the first slide did not end the game";
  EXPECT_TRUE(GameWon);
  EXPECT_EQ(GameOverKey, keys::kEsc);
  EXPECT_EQ(MoveCount, 2);
  EXPECT_EQ(MoveCountText, "2");
  ExpectMatchesGolden(CurrentScreen(), "puzzle/victory");
}

TEST_F(GameTest, AGameIsWonWithTheEmptyCellInCellTwelve) {
  headless::AddExtendedKey(kUp);
  headless::AddKeys(" x");
  EXPECT_EQ(Play(kShuffleOneFromB), std::nullopt);
  EXPECT_TRUE(GameWon);
  EXPECT_EQ(MoveCount, 1);
  EXPECT_EQ(MoveCountText, "1");
  EXPECT_EQ(Blank, (CellPosition{3, 2}));
}

TEST_F(GameTest, TheWinningSlideEndsTheGameInTheSamePass) {
  // The key after the winning Space ends the victory screen; the one after it is still waiting.
  headless::AddKeys("H xy");
  EXPECT_EQ(Play(kShuffleOneFromB), std::nullopt);
  EXPECT_TRUE(GameWon);
  ASSERT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'y');
}

TEST_F(GameTest, PauseBoxSelectionsGolden) {
  headless::AddKeys("K");
  headless::AddKeys({keys::kEsc});
  headless::AddSnapshot();
  headless::AddExtendedKey(kDown);
  headless::AddSnapshot();
  headless::AddKeys({keys::kEsc});  // Esc inside the box only redraws it
  headless::AddSnapshot();
  Play(kMixedShuffle);
  ASSERT_EQ(headless::Snapshots().size(), 3U);
  const Picture& onContinue = Snapshot(0);
  const Picture& onExit = Snapshot(1);
  EXPECT_EQ(onContinue.palette[0], 0x000000U) << "the box is drawn on Black";
  EXPECT_EQ(IndexAt(onContinue, 252, 200), 14);
  EXPECT_EQ(IndexAt(onContinue, 252, 240), 0);
  EXPECT_EQ(IndexAt(onExit, 252, 200), 0);
  EXPECT_EQ(IndexAt(onExit, 252, 240), 14);
  EXPECT_EQ(IndexAt(onExit, 243, 183), 1) << "outer frame";
  EXPECT_EQ(IndexAt(onExit, 248, 188), 1) << "inner frame";
  EXPECT_EQ(IndexAt(onExit, 100, 100), 0) << "the game screen is gone";
  EXPECT_EQ(Snapshot(2), onExit);
  ExpectMatchesGolden(onContinue, "puzzle/pause_continue");
  ExpectMatchesGolden(onExit, "puzzle/pause_exit");
}

TEST_F(GameTest, ContinueBringsBackTheScreenAsItWas) {
  // A slide and a move first, so the board, the counter and the cursor are not the fresh ones.
  headless::AddKeys("K H");
  headless::AddSnapshot();
  headless::AddKeys({keys::kEsc, keys::kEnter});
  headless::AddSnapshot();
  // The box left thin lines in force, so this Esc redraws the cursor cell 1 pixel thick.
  headless::AddKeys({keys::kEsc, keys::kEnter});
  headless::AddSnapshot();
  // Down, up, Enter: Continue again.
  headless::AddKeys({keys::kEsc});
  headless::AddExtendedKey(kDown);
  headless::AddExtendedKey(kUp);
  headless::AddKeys({keys::kEnter});
  headless::AddSnapshot();
  Play(kMixedShuffle);
  ASSERT_EQ(headless::Snapshots().size(), 4U);
  EXPECT_EQ(Snapshot(1), Snapshot(0));
  EXPECT_EQ(Snapshot(3), Snapshot(2));
  const auto [x, y] = TileCorner(2, 2);
  EXPECT_EQ(IndexAt(Snapshot(0), x + 40, y + 1), 1) << "thick outline before the first box";
  EXPECT_EQ(IndexAt(Snapshot(2), x + 40, y + 1), 11) << "thin outline after it";
  EXPECT_EQ(Cursor, (CellPosition{2, 2}));
  EXPECT_EQ(MoveCount, 1);
  ExpectMatchesGolden(Snapshot(1), "puzzle/before_pause");
}

TEST_F(GameTest, PlayGoesOnAfterContinueWithThinTileOutlines) {
  headless::AddKeys({keys::kEsc, keys::kEnter, 'K'});
  headless::AddSnapshot();
  headless::AddKeys(" ");
  Play(kMixedShuffle);
  EXPECT_EQ(MoveCount, 1);
  const Picture& p = Snapshot(0);
  // The box's thin line stays in force: the cell left behind is outlined 1 pixel thick.
  const auto [x, y] = TileCorner(3, 3);
  EXPECT_EQ(IndexAt(p, x + 40, y), 13);
  EXPECT_EQ(IndexAt(p, x + 40, y + 1), 11);
  ExpectMatchesGolden(p, "puzzle/after_continue_move");
}

TEST_F(GameTest, ExitLeavesTheGameWithoutVictoryOrRecord) {
  headless::AddKeys({'K', keys::kSpace, keys::kEsc});
  headless::AddExtendedKey(kDown);
  headless::AddKeys({keys::kEnter, 'z'});
  EXPECT_EQ(Play(kMixedShuffle), std::nullopt);
  EXPECT_FALSE(GameWon);
  EXPECT_EQ(MoveCount, 1);
  const Picture p = CurrentScreen();
  EXPECT_EQ(p.palette[0], 0x000000U) << "the box stays until the menu draws over it";
  EXPECT_EQ(IndexAt(p, 248, 188), 1);
  EXPECT_EQ(IndexAt(p, 252, 240), 0) << "the last pass wiped its bar";
  ASSERT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'z') << "the game read no key after the Enter of the box";
}

TEST_F(GameTest, EveryGameOfARunStartsFresh) {
  // Won, left through the box, won again.
  headless::AddKeys("H x");
  EXPECT_EQ(Play(kShuffleOneFromB), std::nullopt);
  EXPECT_TRUE(GameWon);

  headless::AddSnapshot();
  headless::AddKeys({'K', keys::kSpace, keys::kEsc, 'P', keys::kEnter});
  EXPECT_EQ(Play(kMixedShuffle), std::nullopt);
  EXPECT_FALSE(GameWon);
  EXPECT_EQ(MoveCount, 1) << "counted from 0 again";

  headless::AddSnapshot();
  headless::AddKeys("K M x");
  EXPECT_EQ(Play(kShuffleA), std::nullopt);
  EXPECT_TRUE(GameWon);
  EXPECT_EQ(MoveCount, 2);

  // The second and third games started on a screen just like a first game's.
  ASSERT_EQ(headless::Snapshots().size(), 2U);
  ExpectMatchesGolden(Snapshot(0), "puzzle/game_setup");
}

TEST_F(GameTest, ThePauseBoxHoldsNoMemoryOnceClosed) {
  // Room for exactly one saved screen: a block kept from an earlier opening would make a later
  // one fail.
  std::size_t oneScreen = ImageSize(0, 0, 320, 240) + ImageSize(320, 0, 639, 240) + ImageSize(0, 240, 320, 480) +
                          ImageSize(320, 240, 639, 480);
  hooks::SetMemoryLimit(oneScreen);
  for (int i = 0; i < 100; ++i) headless::AddKeys({keys::kEsc, keys::kEnter});
  EXPECT_EQ(Play(kMixedShuffle), 0) << "ended by the end of the script, not by a stop";
  for (int game = 0; game < 20; ++game) {
    headless::AddKeys({keys::kEsc, 'P', keys::kEnter});
    EXPECT_EQ(Play(kMixedShuffle), std::nullopt);
  }
}

TEST_F(GameTest, AFailedMemoryRequestInTheBoxStopsWith203) {
  std::FILE* out = std::tmpfile();
  ASSERT_NE(out, nullptr);
  hooks::SetTerminal(out, nullptr);
  // Room for the first two quarters only.
  hooks::SetMemoryLimit(std::size_t{ImageSize(0, 0, 320, 240)} + ImageSize(320, 0, 639, 240));
  headless::AddKeys("K");
  headless::AddSnapshot();
  headless::AddKeys({keys::kEsc});
  EXPECT_EQ(Play(kMixedShuffle), 203);
  EXPECT_EQ(CurrentScreen(), Snapshot(0)) << "nothing of the box was drawn";

  std::rewind(out);
  std::string report(256, '\0');
  report.resize(std::fread(report.data(), 1, report.size(), out));
  std::fclose(out);
  hooks::SetTerminal(nullptr, nullptr);
  EXPECT_EQ(report.rfind("Runtime error 203 at ", 0), 0U) << report;

  // The two quarters taken before the failure were handed back.
  hooks::SetMemoryLimit(std::size_t{ImageSize(0, 0, 320, 240)} * 4);
  headless::AddKeys({keys::kEsc, keys::kEnter});
  EXPECT_EQ(Play(kMixedShuffle), 0);
}

TEST_F(GameTest, ClosingTheWindowInTheBoxReleasesItsBlocks) {
  hooks::SetMemoryLimit(std::size_t{ImageSize(0, 0, 320, 240)} * 4);
  headless::AddKeys({keys::kEsc});
  headless::AddQuit();
  EXPECT_EQ(Play(kMixedShuffle), 0);
  headless::AddKeys({keys::kEsc, keys::kEnter});
  headless::AddSnapshot();
  EXPECT_EQ(Play(kMixedShuffle), 0);
  EXPECT_EQ(headless::Snapshots().size(), 1U) << "the box opened and closed again";
}

TEST_F(GameTest, MoveCountStopsAt32767) {
  // 32770 slides of tile 14 right and back, then 15 down into arrangement B.
  std::string keys;
  for (int i = 0; i < 32770 / 2; ++i) keys += "K M ";
  headless::AddKeys(keys);
  headless::AddSnapshot();
  headless::AddKeys("H x");
  EXPECT_EQ(Play(kShuffleOneFromB), std::nullopt);
  EXPECT_TRUE(GameWon);
  EXPECT_EQ(MoveCount, 32767);
  EXPECT_EQ(MoveCountText, "32767");

  ExpectCounterField(Snapshot(0), {
                                      "...........#####...#####..#######...###...#######..",
                                      "..........##...##.##...##.##...##..##.....##...##..",
                                      "...............##......##.....##..##..........##...",
                                      "............####.....###.....##...######.....##....",
                                      "...............##...##......##....##...##...##.....",
                                      "..........##...##..##..##...##....##...##...##.....",
                                      "...........#####..#######...##.....#####....##.....",
                                      "...................................................",
                                  });
}

// The whole program: two games from the main menu, one won and one left, then Exit.
TEST(WholeProgram, PlaysAWonAndALeftGameFromTheMenu) {
  test_support::ResetEverything();
  test_support::PlayFolder folder;
  // Empty results: no count beats an empty one, so a win asks for no name.
  std::string results;
  for (int i = 0; i < 10; ++i) results += "\r\n";
  folder.WriteFile("rezult.dat", results);
  std::vector<std::int32_t> shuffles = kShuffleOneFromB;
  shuffles.insert(shuffles.end(), kMixedShuffle.begin(), kMixedShuffle.end());
  hooks::SetRandomSequence(shuffles);

  headless::AddKeys({keys::kEnter});     // Game
  headless::AddKeys("H x");    // 15 down wins; a key ends the victory screen
  headless::AddKeys({keys::kEnter});     // Game again
  headless::AddSnapshot();
  headless::AddKeys({'K', keys::kSpace, keys::kEsc, 'P', keys::kEnter});  // a slide, then Esc and Exit
  headless::AddExtendedKey(kUp);
  headless::AddKeys({keys::kEnter});     // Exit
  const test_support::ProgramRun run = test_support::RunProgram("");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.terminalOutput, "");
  EXPECT_FALSE(GameWon);
  EXPECT_EQ(MoveCount, 1);
  EXPECT_EQ(MoveCountText, "1") << "from the won first game";
  // A second game after the menu looks like any fresh game.
  ASSERT_EQ(headless::Snapshots().size(), 1U);
  ExpectMatchesGolden(headless::Snapshots()[0], "puzzle/game_setup");
  test_support::ResetEverything();
}

}  // namespace
}  // namespace puzzle
