// Placeholder: replaced by the game.
#include "puzzle/board.h"
#include "puzzle/game_loop.h"
#include "puzzle/game_state.h"
// Defines the game's shared state at its start values, with a PlayGame that returns at once.
std::array<Number, 17> Board{};
CellPosition Blank{3, 3};
CellPosition Cursor{3, 3};
Number MoveCount = 0;
bool GameWon = false;
Number GameOverKey = 0;
std::string MoveCountText;
void PlayGame() {}
