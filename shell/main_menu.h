// The main menu.
#pragma once

#include "platform/base/base.h"

namespace shell {

// Draws the menu and moves its highlight with Up and Down until Enter; writes MenuChoice, the
// item chosen: 0 Game, 1 Best players, 2 About this game, 3 Exit.
void RunMainMenu(Number& MenuChoice);

}  // namespace shell
