// The state of the game in progress, reset at the start of every game.
#pragma once

#include <string>

#include "platform/graphics/graphics.h"

// Slides made in this game.
extern Number MoveCount;
// Set by the slide that wins.
extern bool GameWon;
// keys::kEsc once the game is won, else 0.
extern Number GameOverKey;
// Decimal text of the count of a won game (at most 5 characters), made by the victory screen.
extern std::string MoveCountText;
