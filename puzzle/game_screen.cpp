// The game screen: its set-up, the 3-D box and the number of one cell, and the cursor.
#include "puzzle/game_screen.h"

#include "platform/base/keys.h"
#include "platform/graphics/graphics.h"
#include "platform/system/numbers.h"
#include "puzzle/board.h"
#include "puzzle/game_state.h"

namespace puzzle {

namespace {

// The value of cell `index`; 0 for an index off the board.
Number Value(Number index) { return index >= 1 && index <= 16 ? Board[static_cast<std::size_t>(index)] : Number{0}; }

}  // namespace

void SetUpGameScreen() {
  ClearDevice();
  MoveCount = 0;

  SetFillStyle(SolidFill, 3);
  Bar(10, 90, 130, 155);
  SetFillStyle(SolidFill, 7);
  Bar(30, 120, 80, 145);
  SetLineStyle(SolidLn, 0, NormWidth);
  SetColor(1);
  Rectangle(10, 90, 130, 155);
  Rectangle(29, 119, 81, 146);
  SetLineStyle(SolidLn, 0, ThickWidth);
  SetColor(4);
  SetTextStyle(DefaultFont, HorizDir, 1);
  OutTextXY(20, 100, "Number steps ");
  OutTextXY(40, 130, "0");

  SetColor(13);
  GameWon = false;
  GameOverKey = 0;

  SetFillStyle(SolidFill, 14);
  Bar3D(152, 86, 509, 445, 10, true);
  Bar(0, 0, 639, 50);
  SetTextStyle(ScriptFont, HorizDir, 5);
  OutTextXY(125, 2, "* 15 *");
  // Row 480 lies below the screen and is cut off.
  Bar(0, 450, 639, 480);
  SetTextStyle(ScriptFont, HorizDir, 3);
  OutTextXY(80, 450, "Najmite Esc for hotite vyyti v menu");
  SetTextStyle(ScriptFont, HorizDir, 5);
  SetFillStyle(SolidFill, 11);

  ShuffleBoard();

  for (Number row = 0; row <= 3; ++row) {
    for (Number col = 0; col <= 3; ++col) DrawTile(col, row);
  }
  SetBkColor(7);

  // The fills stop at the LightMagenta outlines, so the numbers are drawn only after them.
  SetFillStyle(SolidFill, 8);
  FloodFill(157, 90, 13);
  SetFillStyle(SolidFill, 3);
  FloodFill(168, 82, 13);
  FloodFill(513, 90, 13);
  SetFillStyle(SolidFill, 11);

  Number n = 1;
  for (Number row = 0; row <= 3; ++row) {
    for (Number col = 0; col <= 3; ++col) {
      if (col == 3 && row == 3) continue;
      DrawTileNumber(col, row, n);
      ++n;
    }
  }

  Blank = {3, 3};
  Cursor = {3, 3};
  SetColor(1);
  SetFillStyle(SolidFill, 11);
  DrawTile(3, 3);
}

void DrawTile(Number col, Number row) {
  const auto x = static_cast<Number>(col * TileStep + 160);
  const auto y = static_cast<Number>(row * TileStep + 100);
  Bar3D(x, y, static_cast<Number>(x + 75), static_cast<Number>(y + 75), 7, true);
}

std::optional<CellPosition> CellAt(int x, int y) {
  // The 3-D faces of a depth-7 box reach 7 pixels right and 5 up; between boxes lie gaps.
  constexpr int kBoxWidth = 75 + 7;
  constexpr int kFaceHeight = 5;
  const int fromLeft = x - 160;
  const int fromTop = y - (100 - kFaceHeight);
  if (fromLeft < 0 || fromTop < 0) return std::nullopt;
  const int col = fromLeft / TileStep;
  const int row = fromTop / TileStep;
  if (col > 3 || row > 3 || fromLeft % TileStep > kBoxWidth || fromTop % TileStep > 75 + kFaceHeight) {
    return std::nullopt;
  }
  return CellPosition{static_cast<Number>(col), static_cast<Number>(row)};
}

void DrawTileNumber(Number col, Number row, Number index) {
  if (index < 1 || index > 16) return;
  OutTextXY(static_cast<Number>(col * TileStep + 175), static_cast<Number>(row * TileStep + 120),
            NumberToText(Value(index)));
}

void MoveCursor(Number col, Number row, Number key, Number& newCol, Number& newRow) {
  SetColor(13);
  DrawTile(col, row);
  const Number left = CellIndex(col, row);
  if (Value(left) != 0) DrawTileNumber(col, row, left);

  // Single bytes: the capitals H, P, K and M move the cursor like the arrows' scan codes.
  switch (key) {
    case keys::scan::kDown:
      if (row < 3) ++row;
      break;
    case keys::scan::kUp:
      if (row > 0) --row;
      break;
    case keys::scan::kLeft:
      if (col > 0) --col;
      break;
    case keys::scan::kRight:
      if (col < 3) ++col;
      break;
    default:
      break;
  }
  // newCol and newRow may be the very Cursor the caller passed in, so they are written before
  // anything else reads the position.
  newCol = col;
  newRow = row;

  SetColor(1);
  DrawTile(newCol, newRow);
  const Number reached = CellIndex(newCol, newRow);
  if (Value(reached) != 0) DrawTileNumber(newCol, newRow, reached);
}

}  // namespace puzzle
