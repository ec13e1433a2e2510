// The best-players screen.
#pragma once

#include <string>

#include "platform/base/base.h"

namespace results {

// Shows places 1 to 5 of ResultsTable in a double frame and waits for one key.
void ShowBestPlayers();
// The row of place 1..5: digit, blank, name, dots, and the count right-aligned, 20 bytes at most.
std::string BestPlayersRowText(Number place);

}  // namespace results
