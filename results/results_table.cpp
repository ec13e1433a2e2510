// The five best results in memory and their file "rezult.dat".
#include "results/results_table.h"

#include <cstddef>

#include "platform/console.h"

namespace {

constexpr const char* kResultsFileName = "rezult.dat";
constexpr std::size_t kEntryChars = 10;
constexpr std::size_t kStoredEntries = 10;

}  // namespace

std::array<std::string, 13> ResultsTable;

void ClearResults() { ResultsTable = {}; }

void LoadResults() {
  TextFile file(kResultsFileName);
  file.Reset();
  for (std::size_t n = 1; n <= kStoredEntries; ++n) {
    ResultsTable[n] = file.ReadLineChars(kEntryChars);
    file.SkipLine();
  }
  file.Close();
}

void SaveResults() {
  TextFile file(kResultsFileName);
  // The new table goes to a file beside the old one and replaces it only once it is whole
  // on the disk, so a failed save never leaves the results emptied.
  file.RewriteReplacing();
  for (std::size_t n = 1; n <= kStoredEntries; ++n) {
    // Entries hold at most 10 bytes; the cut keeps every line within that all the same.
    file.Write(std::string_view(ResultsTable[n]).substr(0, kEntryChars));
    file.WriteLineEnd();
  }
  file.Close();
}
