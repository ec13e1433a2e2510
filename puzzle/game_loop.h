// One game, from the menu item "Game" to its end.
#pragma once

#include "puzzle/game_result.h"

namespace puzzle {

// Plays one game: the board, the keys, the pause box and, after a win, the victory screen.
// Hands back whether it was won and its count; the record entry is then the caller's.
GameResult PlayGame();

}  // namespace puzzle
