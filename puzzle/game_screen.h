// The game screen: set-up, tile boxes, tile numbers and the cursor.
#pragma once

#include <optional>

#include "platform/graphics.h"
#include "puzzle/board.h"

inline constexpr Number TileStep = 86;

void SetUpGameScreen();
void DrawTile(Number col, Number row);
void DrawTileNumber(Number col, Number row, Number index);
void MoveCursor(Number col, Number row, Number key, Number& newCol, Number& newRow);
// The cell whose box (its front and the 3-D faces DrawTile adds) lies under (x, y), if any.
std::optional<CellPosition> CellAt(int x, int y);
