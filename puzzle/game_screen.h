// The game screen: set-up, tile boxes, tile numbers and the cursor.
#pragma once

#include <optional>

#include "platform/graphics/graphics.h"
#include "puzzle/board.h"

namespace puzzle {

inline constexpr Number TileStep = 86;

// Resets the game state, shuffles the board and draws the game screen, the cursor on the
// empty cell.
void SetUpGameScreen();
// Draws the box of cell (col, row) in the current colour and fill style, wiping its number.
void DrawTile(Number col, Number row);
// Writes the number that Board holds at `index` into cell (col, row) in the current colour;
// nothing for an index outside 1..16.
void DrawTileNumber(Number col, Number row, Number index);
// Redraws cell (col, row) without the cursor, moves one cell for an arrow `key` (staying on
// the board) and draws the cursor there; writes the cell reached to newCol and newRow.
void MoveCursor(Number col, Number row, Number key, Number& newCol, Number& newRow);
// The cell whose box (its front and the 3-D faces DrawTile adds) lies under (x, y), if any.
std::optional<CellPosition> CellAt(int x, int y);

}  // namespace puzzle
