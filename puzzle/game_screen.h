// The game screen: set-up, tile boxes, tile numbers and the cursor.
#pragma once

#include "platform/graphics.h"

inline constexpr Number TileStep = 86;

void SetUpGameScreen();
void DrawTile(Number col, Number row);
void DrawTileNumber(Number col, Number row, Number index);
void MoveCursor(Number col, Number row, Number key, Number& newCol, Number& newRow);
