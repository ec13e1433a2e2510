// The victory screen: the rising letters of "Victory", two growing lines, the move count.
#pragma once

#include "platform/base/base.h"

namespace puzzle {

// Moves the letter ch up the column at x from fromY to toY, drawn in Blue and wiped in Yellow
// at each height, and leaves it drawn at (x, toY).
void RaiseLetter(Number fromY, Number toY, Number x, char ch);
// On a Yellow background, raises the seven letters of "Victory" one after the other and grows
// the two Red lines.
void ShowVictoryBanner();
// Clears the screen, shows the banner and the move count, sets MoveCountText and waits for
// one key.
void ShowVictoryScreen();

}  // namespace puzzle
