// One game, from the menu item "Game" to its end.
#pragma once

namespace puzzle {

// Plays one game: the board, the keys, the pause box and, after a win, the victory screen.
// Leaves GameWon true when the game was won; the record entry is then the caller's.
void PlayGame();

}  // namespace puzzle
