// The rules of the puzzle, apart from any drawing: cells, shuffle, adjacency, slide, win test.
#pragma once

#include <array>

#include "platform/base/base.h"

namespace puzzle {

// A cell by its column and row, each 0..3, (0,0) the top left.
struct CellPosition {
  Number col = 0;
  Number row = 0;
  bool operator==(const CellPosition&) const = default;
};

// Cells 1..16 in reading order (index 0 unused); 0 marks the empty cell.
extern std::array<Number, 17> Board;
// The empty cell.
extern CellPosition Blank;
// The cell the player has selected.
extern CellPosition Cursor;

// A new arrangement with the empty cell in cell 16; leaves Blank and Cursor alone.
void ShuffleBoard();
// The number 1..16 of cell (col, row) in reading order: row * 4 + col + 1.
Number CellIndex(Number col, Number row);
// True when the cursor cell is directly left, right, above or below the empty cell.
bool IsNextToBlank();
// Moves the tile under the cursor into the empty cell, so the empty cell comes to the cursor,
// which stays where it is.
void SlideTile();
// True for the two winning arrangements (empty cell in cell 16 or in cell 12).
bool IsWinningArrangement();

}  // namespace puzzle
