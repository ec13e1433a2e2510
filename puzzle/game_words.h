// What the game screen says to a player who cannot see the board: each tile by its number,
// the empty cell by the word "empty", cells by row and column counted from 1.
#pragma once

#include <string>

#include "puzzle/board.h"

namespace puzzle {

// "12, row 3, column 4": the tile under the cursor, or "empty", and its cell.
std::string CursorWords();
// An arrow that could not move the cursor: "Edge: 12, row 3, column 4".
std::string EdgeWords();
// The count and the cursor: what the screen says when it appears.
std::string GameShownWords();
// The count and the cursor, then the board row by row (F1).
std::string WholeBoardWords();
// The tile under the cursor that is about to slide into the empty cell, where it goes, the
// count it makes and what is then under the cursor (the empty cell); said before the slide
// is made.
std::string SlideWords();
// Space where nothing can slide.
std::string NoSlideWords();

}  // namespace puzzle
