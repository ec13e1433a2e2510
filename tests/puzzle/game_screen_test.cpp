// The game screen on the headless screen: the set-up, the cursor and its moves.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <iterator>

#include "platform/base/keys.h"
#include "puzzle/board.h"
#include "puzzle/game_screen.h"
#include "puzzle/game_state.h"
#include "tests/puzzle/game_fixture.h"
#include "tests/support/golden.h"

namespace puzzle {
namespace {

using headless::Picture;
using test_support::ExpectMatchesGolden;
using keys::scan::kDown;
using keys::scan::kLeft;
using keys::scan::kRight;
using keys::scan::kUp;

class GameScreenTest : public ScriptedGameTest {};

TEST_F(GameScreenTest, SetUpShowsTheShuffledBoardWithTheCursorOnTheEmptyCell) {
  // No key comes before it, so the picture shows the set-up alone. The script then runs out, which
  // ends the program with code 0.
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
      // The point lies on the top edge of the outline, where the colour tells the cursor cell, 1,
      // from the rest, 13.
      EXPECT_EQ(IndexAt(p, x + 40, y), cursor ? 1 : 13) << "outline of cell " << col << "," << row;
      // The empty cell is included: it has the same face colour at this point as the tiles.
      EXPECT_EQ(IndexAt(p, x + 70, y + 70), 11) << "face of cell " << col << "," << row;
    }
  }
  ExpectMatchesGolden(p, "puzzle/game_setup");
}

TEST_F(GameScreenTest, ArrowKeysMoveTheCursorAndStopAtTheEdges) {
  struct Step {
    std::uint8_t scan;
    CellPosition after;
  };
  // From (3,3): right and down stay; left, up; then to the top left corner and against it.
  const Step steps[] = {{kRight, {3, 3}}, {kDown, {3, 3}}, {kLeft, {2, 3}}, {kUp, {2, 2}}, {kLeft, {1, 2}},
                        {kLeft, {0, 2}},  {kLeft, {0, 2}}, {kUp, {0, 1}},   {kUp, {0, 0}},   {kUp, {0, 0}}};
  for (const Step& s : steps) {
    headless::AddExtendedKey(s.scan);
    // One snapshot after each key, so Snapshot(i) is the screen after step i. The size check below
    // relies on this pairing.
    headless::AddSnapshot();
  }
  Play(kMixedShuffle);
  ASSERT_EQ(headless::Snapshots().size(), std::size(steps));
  // The cursor starts on the empty cell, so this is the cell that the first real move leaves.
  CellPosition last{3, 3};
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const Picture& p = Snapshot(i);
    const auto [x, y] = TileCorner(steps[i].after.col, steps[i].after.row);
    EXPECT_EQ(IndexAt(p, x + 40, y), 1) << "step " << i << ": the cursor cell is outlined in Blue";
    // A move refused at the edge leaves the cursor where it was. That cell must still be Blue, so
    // the check for a restored outline is skipped.
    if (!(last == steps[i].after)) {
      const auto [lx, ly] = TileCorner(last.col, last.row);
      EXPECT_EQ(IndexAt(p, lx + 40, ly), 13) << "step " << i << ": the left cell is LightMagenta again";
    }
    last = steps[i].after;
  }
  EXPECT_EQ(Cursor, (CellPosition{0, 0}));
  EXPECT_EQ(Board, kMixedBoard) << "moving the cursor slides nothing";
}

TEST_F(GameScreenTest, CapitalLettersMoveTheCursorAndSmallOnesDoNot) {
  // The capitals go left, up, right and down, back to the start. Small letters that moved too
  // would also end at (3,3), so this script alone does not rule them out.
  headless::AddKeys("KkHhMmPp");
  Play(kMixedShuffle);
  EXPECT_EQ(Cursor, (CellPosition{3, 3}));
  // This one does: K and H lead to (2,2), and a working 'k' would go on to (1,2). The capitals
  // work because the arrows' scan codes equal their character codes, such as 75 for both Left and
  // K.
  headless::AddKeys("KHk");
  Play(kMixedShuffle);
  EXPECT_EQ(Cursor, (CellPosition{2, 2}));
}

TEST_F(GameScreenTest, CursorMoveGolden) {
  // Left and Up bring the cursor to (2,2), so the picture covers two cells whose outlines had to
  // be put back, (3,3) and (2,3).
  headless::AddExtendedKey(kLeft);
  headless::AddExtendedKey(kUp);
  headless::AddSnapshot();
  Play(kMixedShuffle);
  ExpectMatchesGolden(Snapshot(0), "puzzle/cursor_moved");
}

}  // namespace
}  // namespace puzzle
