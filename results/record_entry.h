// The entry of a new record after a won game.
#pragma once

#include <string>
#include <string_view>

#include "platform/graphics/graphics.h"

namespace results {

// Finds the place of a won game, shifts the table, asks for the name and saves the table;
// nothing when the result takes no place.
void EnterRecord();
// The place 1..5 that MoveCount takes in ResultsTable, or kNoPlace when it takes none.
Number RecordPlace();
// A name (UTF-8) as the entry would take it typed: the characters it accepts, at most ten.
std::string NameTypedFor(std::string_view utf8);

}  // namespace results
