// The game screen's words, made from the board as it stands.
#include "puzzle/game_words.h"

#include <cstddef>

#include "platform/system/numbers.h"
#include "puzzle/game_state.h"

namespace puzzle {

namespace {

// Builds the spoken texts from Board, Cursor, Blank and MoveCount, which it only reads, so a text
// describes the state at the moment of the call. The longer texts are put together from the
// shorter ones, so a change of wording carries through.
Number ValueAt(CellPosition cell) { return Board[static_cast<std::size_t>(CellIndex(cell.col, cell.row))]; }

std::string TileWords(Number value) { return value == 0 ? "empty" : NumberToText(value); }

std::string CellWords(CellPosition cell) {
  return "row " + NumberToText(cell.row + 1) + ", column " + NumberToText(cell.col + 1);
}

std::string CountWords(Number count) { return "Number steps " + NumberToText(count) + "."; }

// Columns are compared first, so "up" and "down" fit only cells in the same column; equal cells
// would give "down".
const char* DirectionWords(CellPosition from, CellPosition to) {
  if (to.col < from.col) return "left";
  if (to.col > from.col) return "right";
  return to.row < from.row ? "up" : "down";
}

}  // namespace

std::string CursorWords() { return TileWords(ValueAt(Cursor)) + ", " + CellWords(Cursor); }

std::string EdgeWords() { return "Edge: " + CursorWords(); }

std::string GameShownWords() { return CountWords(MoveCount) + " Cursor: " + CursorWords() + "."; }

std::string WholeBoardWords() {
  // The count and the cursor first: the board takes long to hear.
  std::string whole = GameShownWords();
  for (Number row = 0; row <= 3; ++row) {
    whole += " Row " + NumberToText(row + 1) + ":";
    for (Number col = 0; col <= 3; ++col) {
      whole += " " + TileWords(ValueAt({col, row}));
      whole += col < 3 ? "," : ".";
    }
  }
  return whole;
}

std::string SlideWords() {
  // Needs the state before the slide: Cursor on the tile, Blank on its target. With Cursor {2, 3},
  // Blank {3, 3} and MoveCount 7, tile 12 gives "12 slid right to row 4, column 4. Number steps
  // 8."
  return TileWords(ValueAt(Cursor)) + " slid " + DirectionWords(Cursor, Blank) + " to " + CellWords(Blank) + ". " +
         CountWords(CountAfterSlide(MoveCount)) + " Cursor: empty, " + CellWords(Cursor) + ".";
}

std::string NoSlideWords() {
  // Whether a slide is possible is not checked here; the value only picks the wording.
  const Number value = ValueAt(Cursor);
  return value == 0 ? "Empty: nothing slides." : NumberToText(value) + " cannot slide.";
}

}  // namespace puzzle
