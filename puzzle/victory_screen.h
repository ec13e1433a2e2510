// The victory screen: the rising letters of "Victory", two growing lines, the move count.
#pragma once

#include "platform/graphics.h"

void RaiseLetter(Number fromY, Number toY, Number x, char ch);
void ShowVictoryBanner();
void ShowVictoryScreen();
