// Placeholder: replaced by the results table.
#include "results/best_players.h"
#include "results/record_entry.h"
#include "results/results_table.h"
std::array<std::string, 13> ResultsTable;
void ClearResults() { ResultsTable = {}; }
void LoadResults() {}
void SaveResults() {}
void EnterRecord() {}
void ShowBestPlayers() {}
