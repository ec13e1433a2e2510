// The state of the game in progress, shared by the game loop, the victory screen and the record entry.
#include "puzzle/game_state.h"

Number MoveCount = 0;
bool GameWon = false;
Number GameOverKey = 0;
std::string MoveCountText;
