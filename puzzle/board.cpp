// The board and its rules: the shuffle, cell numbering, adjacency, the slide and the win test.
#include "puzzle/board.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/system/random.h"

namespace puzzle {

std::array<Number, 17> Board{};
CellPosition Blank{3, 3};
CellPosition Cursor{3, 3};

namespace {

Number& Cell(int index) { return Board[static_cast<std::size_t>(index)]; }

}  // namespace

void ShuffleBoard() {
  // Every shuffle takes a fresh seed, so every game starts somewhere new.
  Randomize();
  Cell(16) = 0;
  // The tile 15 never starts in cell 1.
  Cell(1) = static_cast<Number>(Random(14) + 1);
  for (int m = 2; m <= 15; ++m) {
    const auto used = Board.begin() + m;
    Number x = 0;
    do {
      x = static_cast<Number>(Random(15) + 1);
    } while (std::find(Board.begin() + 1, used, x) != used);
    Cell(m) = x;
  }
}

Number CellIndex(Number col, Number row) { return static_cast<Number>(row * 4 + col + 1); }

bool IsNextToBlank() {
  return (std::abs(Blank.col - Cursor.col) == 1 && std::abs(Blank.row - Cursor.row) == 0) ||
         (std::abs(Cursor.col - Blank.col) == 0 && std::abs(Blank.row - Cursor.row) == 1);
}

void SlideTile() {
  const Number i = CellIndex(Cursor.col, Cursor.row);
  const Number j = CellIndex(Blank.col, Blank.row);
  std::swap(Cell(i), Cell(j));
  Blank = Cursor;
}

bool IsWinningArrangement() {
  bool match = true;
  int k = 0;
  int v = 0;
  do {
    ++k;
    ++v;
    if (Cell(k) != v) match = false;
    // With the empty cell in cell 12 the walk steps over it, so the bottom row may hold 12..15.
    if (v == 11 && Cell(12) == 0) ++k;
  } while (Cell(k) != 15 && k != 16);
  return match && (Cell(15) == 15 || Cell(16) == 15);
}

}  // namespace puzzle
