// What a game hands back to the program that played it: whether it was won, and its count.
#pragma once

#include <string>

#include "platform/base/base.h"

namespace puzzle {

struct GameResult {
  bool won = false;
  // The slides of a won game, and their decimal text as the victory screen showed it (at most
  // five characters); 0 and empty for a game left through the pause box.
  Number moves = 0;
  std::string movesText;
};

}  // namespace puzzle
