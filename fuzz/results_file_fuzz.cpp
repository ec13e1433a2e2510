// Fuzzes the loading of "rezult.dat": any bytes load into ten entries of at most 10 bytes,
// exactly as the line rules read them. Then the merged save of a record over them: when the
// file is what the game read, the bytes are those of the unmerged save; when another game
// left these bytes after this one read the shipped table, the record goes in among what
// they hold by the placement rule, and the table shown is the file.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <dirent.h>

#include "fuzz/fuzz_support.h"
#include "platform/port/exits.h"
#include "platform/system/stops.h"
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

using Entries = std::array<std::string, 11>;

// The bytes SaveResults writes for entries 1..10.
std::string FileOf(const Entries& entries) {
  std::string bytes;
  for (std::size_t n = 1; n <= 10; ++n) bytes += entries[n] + "\r\n";
  return bytes;
}

// The placement rule over entries, written plainly: in front of the first greater count.
Entries WithRecord(Entries entries, const std::string& name, const std::string& steps) {
  std::size_t place = 1;
  while (place <= 5 && !(results::CountValue(entries[2 * place]) > results::CountValue(steps))) ++place;
  if (place > 5) return entries;
  for (std::size_t j = 5; j > place; --j) {
    entries[2 * j - 1] = entries[2 * j - 3];
    entries[2 * j] = entries[2 * j - 2];
  }
  entries[2 * place - 1] = name;
  entries[2 * place] = steps;
  return entries;
}

Entries Table() {
  Entries entries;
  for (std::size_t n = 1; n <= 10; ++n) entries[n] = results::ResultsTable[n];
  return entries;
}

// What the record entry does before it saves: the place, the shift, the name and count.
bool EnterInMemory(const std::string& name, const std::string& steps) {
  const Number p = results::PlaceFor(results::CountValue(steps));
  if (p == results::kNoPlace) return false;
  results::ShiftDownFrom(p);
  results::Place(p).name = name;
  results::Place(p).steps = steps;
  return true;
}

void SaveOrAbort(void (*save)()) {
  try {
    save();
  } catch (const platform::system::ProgramExit&) {
    abort();
  }
}

// Nothing but the file and the lock beside it: no save leaves a temporary file.
void ExpectNoLeftovers() {
  DIR* dir = opendir(".");
  if (dir == nullptr) abort();
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != ".." && name != "rezult.dat" && name != ".rezult.dat.lock") abort();
  }
  closedir(dir);
}

const std::string kRecordName = "Fuzz";
std::string gSteps;
void SaveTheRecord() { results::SaveRecord(kRecordName, gSteps); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::EnterScratchDirectory();
  fuzz_support::WriteWholeFile("rezult.dat", std::string_view(reinterpret_cast<const char*>(data), size));

  results::ClearResults();
  try {
    results::LoadResults();
  } catch (const platform::system::ProgramExit&) {
    // The content of an existing file never stops the load.
    abort();
  }
  const std::array<std::string, 11> expected = ReferenceEntries(data, size);
  for (std::size_t n = 1; n <= 10; ++n) {
    if (results::ResultsTable[n].size() > 10 || results::ResultsTable[n] != expected[n]) abort();
  }
  if (!results::Place(6).name.empty() || !results::Place(6).steps.empty()) abort();

  // A record whose count the input chooses, 1 to 400 slides.
  gSteps = std::to_string(1 + (size == 0 ? 0 : (data[0] * 7 + size) % 400));
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // Nothing else changed the file: the bytes of the save before there was a merge.
  if (EnterInMemory(kRecordName, gSteps)) {
    const Entries held = Table();
    SaveOrAbort(results::SaveResults);
    const std::string unmerged = fuzz_support::ReadWholeFile("rezult.dat");
    if (unmerged != FileOf(held)) abort();
    fuzz_support::WriteWholeFile("rezult.dat", bytes);
    results::ClearResults();
    SaveOrAbort(results::LoadResults);
    EnterInMemory(kRecordName, gSteps);
    SaveOrAbort(SaveTheRecord);
    if (fuzz_support::ReadWholeFile("rezult.dat") != unmerged || Table() != held) abort();
  }

  // Another game left these bytes after this one read a table of its own.
  const Entries shipped = {"", "Anna", "20", "Boris", "30", "Clara", "40", "Denis", "50", "Elena", "60"};
  results::ClearResults();
  for (std::size_t n = 1; n <= 10; ++n) results::ResultsTable[n] = shipped[n];
  EnterInMemory(kRecordName, gSteps);
  fuzz_support::WriteWholeFile("rezult.dat", bytes);
  SaveOrAbort(SaveTheRecord);
  const Entries merged = WithRecord(expected, kRecordName, gSteps);
  if (fuzz_support::ReadWholeFile("rezult.dat") != FileOf(merged) || Table() != merged) abort();
  ExpectNoLeftovers();
  return 0;
}
