// The main menu.
#pragma once

#include "platform/graphics.h"

// The highlighted item: 0 Game, 1 Best players, 2 About this game, 3 Exit.
void RunMainMenu(Number& MenuChoice);
