// The entry of a new record after a won game.
#pragma once

#include "platform/graphics/graphics.h"

namespace results {

// Finds the place of a won game, shifts the table, asks for the name and saves the table.
void EnterRecord();
// The place 1..5 that MoveCount takes in ResultsTable, or 6 when it takes none.
Number RecordPlace();

}  // namespace results
