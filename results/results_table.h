// The five best results in memory and in "rezult.dat".
#pragma once

#include <array>
#include <string>

// Entries 1..12 (index 0 unused), each at most 10 bytes: name and step-count text of
// places 1 to 5, then the overflow place 6.
extern std::array<std::string, 13> ResultsTable;

// Empties all twelve entries, as at program start.
void ClearResults();
// Reads entries 1..10 from "rezult.dat" in the current directory.
void LoadResults();
// Writes entries 1..10 to "rezult.dat".
void SaveResults();
