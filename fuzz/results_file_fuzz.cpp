// Fuzzes the loading of "rezult.dat": any bytes load into ten entries of at most 10 bytes,
// exactly as the line rules read them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/program_exit.h"
#include "results/results_table.h"

namespace {

// The line rules, written plainly over the whole input.
std::array<std::string, 11> ReferenceEntries(const std::uint8_t* data, std::size_t size) {
  std::size_t end = 0;
  while (end < size && data[end] != 26) ++end;  // Ctrl-Z ends the data
  std::array<std::string, 11> entries;
  std::size_t i = 0;
  for (std::size_t n = 1; n <= 10; ++n) {
    while (i < end && data[i] != 13 && entries[n].size() < 10) entries[n].push_back(static_cast<char>(data[i++]));
    while (i < end && data[i] != 13) ++i;
    if (i < end) {
      ++i;
      if (i < end && data[i] == 10) ++i;
    }
  }
  return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::EnterScratchDirectory();
  fuzz_support::WriteWholeFile("rezult.dat", std::string_view(reinterpret_cast<const char*>(data), size));

  ClearResults();
  try {
    LoadResults();
  } catch (const platform::ProgramExit&) {
    // The content of an existing file never stops the load.
    abort();
  }
  const std::array<std::string, 11> expected = ReferenceEntries(data, size);
  for (std::size_t n = 1; n <= 10; ++n) {
    if (ResultsTable[n].size() > 10 || ResultsTable[n] != expected[n]) abort();
  }
  if (!ResultsTable[11].empty() || !ResultsTable[12].empty()) abort();
  return 0;
}
