// The entry of a new record after a won game.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/base.h"
#include "puzzle/game_result.h"

namespace results {

// Finds the place of the won `game`, shifts the table, asks for the name and saves the table;
// nothing when the result takes no place.
void EnterRecord(const puzzle::GameResult& game);
// The place 1..5 that a game won in `moves` slides takes in ResultsTable, or kNoPlace when it
// takes none.
Number RecordPlace(Number moves);
// A name (UTF-8) as the entry would take it typed: the characters it accepts, at most ten.
std::string NameTypedFor(std::string_view utf8);

}  // namespace results
