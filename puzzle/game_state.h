// The state of the game in progress, kept between the screens of one game.
#pragma once

#include <string>

#include "platform/base/base.h"

namespace puzzle {

// Slides made in this game; SetUpGameScreen sets it to 0.
extern Number MoveCount;
// Set by the slide that wins; SetUpGameScreen clears it.
extern bool GameWon;
// keys::kEsc once the game is won, else 0.
extern Number GameOverKey;
// Decimal text of the count of a won game (at most 5 characters), made by the victory screen
// and kept until the next win.
extern std::string MoveCountText;

// The count after one more slide: it saturates at 32767 instead of wrapping to a negative
// Number, so later slides still happen and the 5-character counter text keeps showing 32767.
Number CountAfterSlide(Number count);

// Puts the board, the cursor, the empty cell and the counts back as at program start.
void ResetGameState();

}  // namespace puzzle
