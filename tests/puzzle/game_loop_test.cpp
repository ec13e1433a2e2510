// Scripted games: slides and their count, the win and its end of the game, Exit, fresh games.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/keys.h"
#include "platform/console/console.h"
#include "puzzle/board.h"
#include "puzzle/game_loop.h"
#include "puzzle/game_state.h"
#include "tests/puzzle/game_fixture.h"
#include "tests/support/golden.h"

namespace puzzle {
namespace {

using headless::Picture;
using test_support::ExpectMatchesGolden;
using keys::scan::kDown;
using keys::scan::kLeft;
using keys::scan::kUp;

// The counter field (30,120)-(80,145) holds the count in Red on LightGray: `textRows` are its
// rows 130..137 from x 30, '#' Red and '.' LightGray; every other row of the field is LightGray.
void ExpectCounterField(const Picture& p, const std::array<std::string_view, 8>& textRows) {
  // Both ends are included, 26 rows by 51 columns, so each text row must be 51 characters long.
  for (int y = 120; y <= 145; ++y) {
    for (int x = 30; x <= 80; ++x) {
      const bool text = y >= 130 && y <= 137;
      // The row test comes first, so textRows is indexed only for y 130..137.
      const char expected = text ? textRows[static_cast<std::size_t>(y - 130)][static_cast<std::size_t>(x - 30)] : '.';
      ASSERT_EQ(IndexAt(p, x, y), expected == '#' ? 4 : 7) << x << "," << y;
    }
  }
}

// Keys and snapshots are queued before Play and used up in that order while the game runs. If the
// script runs out inside a game, the program ends and Play gives 0; a game that is won or left
// gives nullopt.
class GameLoopTest : public ScriptedGameTest {};

TEST_F(GameLoopTest, SpaceNextToTheEmptyCellSlidesAndCounts) {
  // Moves the cursor from cell 16, the empty one, to cell 15, which holds tile 7.
  headless::AddExtendedKey(kLeft);
  headless::AddSnapshot();
  headless::AddKeys(" ");
  headless::AddSnapshot();
  Play(kMixedShuffle);
  std::array<Number, 17> slid = kMixedBoard;
  // Tile 7 is now in cell 16 and the empty cell in 15, where the cursor stayed.
  std::swap(slid[15], slid[16]);
  EXPECT_EQ(Board, slid);
  EXPECT_EQ(MoveCount, 1);
  EXPECT_EQ(Blank, (CellPosition{2, 3}));
  EXPECT_EQ(Cursor, (CellPosition{2, 3}));
  const Picture& after = Snapshot(1);
  EXPECT_NE(Snapshot(0), after);
  ExpectMatchesGolden(after, "puzzle/after_slide");
}

TEST_F(GameLoopTest, SpaceAwayFromTheEmptyCellChangesNothing) {
  // On the empty cell, on a diagonal neighbour, two cells away.
  for (const char* keys : {" ", "KH ", "KK ", "HH "}) {
    // Snapshots add up over the four games of this loop, so each game remembers where its own
    // begin.
    const std::size_t first = headless::Snapshots().size();
    headless::AddKeys(keys);
    headless::AddSnapshot();
    // The keys above already end in a Space, so both snapshots follow a refused one. The letters K
    // and H move left and up: "KH" reaches cell 11, "KK" cell 14 and "HH" cell 8.
    headless::AddKeys(" ");
    headless::AddSnapshot();
    Play(kMixedShuffle);
    EXPECT_EQ(Board, kMixedBoard) << keys;
    EXPECT_EQ(MoveCount, 0) << keys;
    ASSERT_EQ(headless::Snapshots().size(), first + 2);
    EXPECT_EQ(Snapshot(first), Snapshot(first + 1)) << keys << ": the counter is not rewritten";
  }
}

TEST_F(GameLoopTest, TheCounterFieldIsWipedBeforeEachCount) {
  // Nine slides (left, right, ...), then a tenth; "10" must not keep any trace of "9".
  headless::AddKeys("K M K M K M K M K ");
  // Each letter and Space pair is one slide: tile 7 goes right, then back left, so the cursor ends
  // beside the empty cell every time.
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
  // Both counts start at the same x, so the 1 stands where the 9 stood. In the top row the 9
  // colours columns 11..15 and the 1 only 13 and 14; without the wipe, the others would still be
  // Red.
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

TEST_F(GameLoopTest, ArrangementAFromTheShuffleIsWonOnlyAfterTwoSlides) {
  // The shuffled board is already arrangement A, yet this key leaves the game running: the win is
  // tested after a slide, not on the board as dealt.
  headless::AddKeys("x");  // no slide: the game goes on
  headless::AddKeys("K ");  // 15 right: not a win
  headless::AddSnapshot();
  headless::AddKeys("M ");  // and back: a win
  headless::AddKeys("x");  // ends the victory screen
  // If the slides did not win, the script would run out and Play would give 0, so nullopt shows
  // that PlayGame itself returned.
  EXPECT_EQ(Play(kShuffleA), std::nullopt) << "the won game returns";
  ASSERT_EQ(headless::Snapshots().size(), 1U) << "the first slide did not end the game";
  EXPECT_TRUE(GameWon);
  // No Esc was in the script; the win itself leaves this value behind.
  EXPECT_EQ(GameOverKey, keys::kEsc);
  EXPECT_EQ(MoveCount, 2);
  EXPECT_EQ(MoveCountText, "2");
  ExpectMatchesGolden(CurrentScreen(), "puzzle/victory");
}

TEST_F(GameLoopTest, AGameIsWonWithTheEmptyCellInCellTwelve) {
  // Moves the cursor to cell 12, which holds 15. The Space drops it into cell 16 and leaves the
  // board in arrangement B.
  headless::AddExtendedKey(kUp);
  headless::AddKeys(" x");
  EXPECT_EQ(Play(kShuffleOneFromB), std::nullopt);
  EXPECT_TRUE(GameWon);
  EXPECT_EQ(MoveCount, 1);
  EXPECT_EQ(MoveCountText, "1");
  EXPECT_EQ(Blank, (CellPosition{3, 2}));
}

TEST_F(GameLoopTest, TheWinningSlideEndsTheGameInTheSamePass) {
  // The key after the winning Space ends the victory screen; the one after it is still waiting.
  headless::AddKeys("H xy");
  EXPECT_EQ(Play(kShuffleOneFromB), std::nullopt);
  EXPECT_TRUE(GameWon);
  // One more pass of the game loop after the win would have taken the 'y'. The check also makes
  // sure ReadKey has a key to return.
  ASSERT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'y');
}


TEST_F(GameLoopTest, ExitLeavesTheGameWithoutVictoryOrRecord) {
  // One slide, then Esc opens the pause box. Down moves its bar to Exit and Enter chooses it.
  headless::AddKeys({'K', keys::kSpace, keys::kEsc});
  headless::AddExtendedKey(kDown);
  headless::AddKeys({keys::kEnter, 'z'});
  // A game left through the box returns just as a won one does, so GameWon is what tells them
  // apart.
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

TEST_F(GameLoopTest, EveryGameOfARunStartsFresh) {
  // Won, left through the box, won again.
  headless::AddKeys("H x");
  EXPECT_EQ(Play(kShuffleOneFromB), std::nullopt);
  EXPECT_TRUE(GameWon);

  // Queued ahead of the second game's first key, so it shows that game's opening screen, drawn
  // after a won game.
  headless::AddSnapshot();
  // Inside the box, 'P' does the work of the Down arrow and moves to Exit.
  headless::AddKeys({'K', keys::kSpace, keys::kEsc, 'P', keys::kEnter});
  EXPECT_EQ(Play(kMixedShuffle), std::nullopt);
  EXPECT_FALSE(GameWon);
  EXPECT_EQ(MoveCount, 1) << "counted from 0 again";

  headless::AddSnapshot();
  // Tile 15 goes right and back, which returns the board to arrangement A and wins.
  headless::AddKeys("K M x");
  EXPECT_EQ(Play(kShuffleA), std::nullopt);
  EXPECT_TRUE(GameWon);
  EXPECT_EQ(MoveCount, 2);

  // The second and third games started on a screen just like a first game's.
  ASSERT_EQ(headless::Snapshots().size(), 2U);
  // This picture holds the board of kMixedShuffle, the one the second game is dealt; the third
  // game has another order.
  ExpectMatchesGolden(Snapshot(0), "puzzle/game_setup");
}


TEST_F(GameLoopTest, MoveCountStopsAt32767) {
  // 32770 slides of tile 14 right and back, then 15 down into arrangement B.
  std::string keys;
  // Each round is two slides, so 16385 rounds make 32770. Tile 15 stays in cell 12 throughout, so
  // no round wins, and the cursor ends back on cell 16, ready for the H.
  for (int i = 0; i < 32770 / 2; ++i) keys += "K M ";
  headless::AddKeys(keys);
  headless::AddSnapshot();
  headless::AddKeys("H x");
  EXPECT_EQ(Play(kShuffleOneFromB), std::nullopt);
  EXPECT_TRUE(GameWon);
  // 32771 slides were made, but the count holds at the largest signed 16-bit value instead of
  // wrapping to a negative number.
  EXPECT_EQ(MoveCount, 32767);
  EXPECT_EQ(MoveCountText, "32767");

  // Five characters, 8 pixels each from x 40, end at x 79, so the longest count still fits the
  // field, which ends at x 80.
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

}  // namespace
}  // namespace puzzle
