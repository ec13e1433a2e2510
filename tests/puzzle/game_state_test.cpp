// The state a game keeps between its screens, and the reset to the state at program start.
#include "puzzle/game_state.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "platform/ports/headless/headless.h"
#include "puzzle/board.h"
#include "tests/puzzle/game_fixture.h"

namespace puzzle {
namespace {

class GameStateTest : public ScriptedGameTest {};

TEST_F(GameStateTest, TheResetForgetsAWonGame) {
  headless::AddKeys("H x");
  ASSERT_EQ(Play(kShuffleOneFromB), std::nullopt);
  ASSERT_TRUE(GameWon);
  ResetGameState();
  EXPECT_EQ(Board, (std::array<Number, 17>{}));
  EXPECT_EQ(Blank, (CellPosition{3, 3}));
  EXPECT_EQ(Cursor, (CellPosition{3, 3}));
  EXPECT_EQ(MoveCount, 0);
  EXPECT_FALSE(GameWon);
  EXPECT_EQ(GameOverKey, 0);
  EXPECT_EQ(MoveCountText, "");
}

}  // namespace
}  // namespace puzzle
