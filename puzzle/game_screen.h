// The game screen: set-up, tile boxes, tile numbers and the cursor.
#pragma once

#include <optional>

#include "platform/base/base.h"
#include "puzzle/board.h"

namespace puzzle {

// The pixels from one cell's box to the next, across and down.
inline constexpr Number TileStep = 86;

// Starts a game: the count and the end-of-game signals cleared, the board shuffled, the game
// screen drawn, and the empty cell and the cursor on cell (3,3).
void SetUpGameScreen();
// Draws the box of cell (col, row) in the current colour, line style and fill, wiping its
// number.
void DrawTile(Number col, Number row);
// Writes the number that Board holds at `index` into cell (col, row) in the current colour
// and text style; nothing for an index outside 1..16.
void DrawTileNumber(Number col, Number row, Number index);
// Redraws cell (col, row) without the cursor, moves one cell for an arrow `key` (staying on
// the board) and draws the cursor there; writes the cell reached to newCol and newRow.
void MoveCursor(Number col, Number row, Number key, Number& newCol, Number& newRow);
// The cell whose box (its front and the 3-D faces DrawTile adds) lies under (x, y), if any.
std::optional<CellPosition> CellAt(int x, int y);

}  // namespace puzzle
