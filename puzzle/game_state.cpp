// The state of the game in progress, shared by the game loop, the victory screen and the
// record entry, and its reset.
#include "puzzle/game_state.h"

#include <limits>

#include "puzzle/board.h"

namespace puzzle {

Number MoveCount = 0;
bool GameWon = false;
Number GameOverKey = 0;
std::string MoveCountText;

Number CountAfterSlide(Number count) {
  return count < std::numeric_limits<Number>::max() ? static_cast<Number>(count + 1) : count;
}

void ResetGameState() {
  Board = {};
  Blank = {3, 3};
  Cursor = {3, 3};
  MoveCount = 0;
  GameWon = false;
  GameOverKey = 0;
  MoveCountText.clear();
}

}  // namespace puzzle
