// One game, from the menu item "Game" back to the main menu.
#pragma once

void PlayGame();
