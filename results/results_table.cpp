// The five best results in memory and their file "rezult.dat".
#include "results/results_table.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/port/host.h"

namespace results {

namespace {

constexpr const char* kResultsFileName = "rezult.dat";
constexpr std::size_t kEntryChars = 10;
constexpr std::size_t kStoredEntries = 10;
// The most digits a won game's count has: it is a Number.
constexpr std::size_t kCountDigits = 5;
// Long enough for any number of saves that queue behind each other, short enough that a
// lock nobody will release (a stale holder on a network folder) does not hang the game.
constexpr unsigned kLockTimeoutMs = 3000;

void ReadEntries(TextFile& file) {
  for (std::size_t n = 1; n <= kStoredEntries; ++n) {
    ResultsTable[n] = file.ReadLineChars(kEntryChars);
    file.SkipLine();
  }
}

}  // namespace

std::array<std::string, 13> ResultsTable;

TablePlace Place(Number p) {
  const auto at = 2 * static_cast<std::size_t>(p);
  return {ResultsTable[at - 1], ResultsTable[at]};
}

void ClearResults() { ResultsTable = {}; }

void LoadResults() {
  TextFile file(kResultsFileName);
  file.Reset();
  ReadEntries(file);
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

Number CountValue(const std::string& text) {
  std::int32_t value = 0;
  Number errorPosition = 0;
  TextToNumber(text, value, errorPosition);
  if (errorPosition != 0) return 0;
  return static_cast<Number>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu));
}

Number PlaceFor(Number count) {
  Number p = 0;
  do {
    ++p;
  } while (!(CountValue(Place(p).steps) > count) && p != kNoPlace);
  return p;
}

void ShiftDownFrom(Number p) {
  for (Number j = 5; j >= p; --j) {
    const TablePlace from = Place(j);
    const TablePlace to = Place(static_cast<Number>(j + 1));
    to.name = from.name;
    to.steps = from.steps;
  }
}

bool IsNameCharacter(std::uint8_t key) { return key >= '!' && key <= 'y'; }

bool IsRecordOfAWonGame(const std::string& name, const std::string& steps) {
  if (name.empty() || name.size() > kEntryChars) return false;
  for (const char c : name) {
    if (!IsNameCharacter(static_cast<std::uint8_t>(c))) return false;
  }
  if (steps.empty() || steps.size() > kCountDigits || steps[0] == '0') return false;
  int count = 0;
  for (const char c : steps) {
    if (c < '0' || c > '9') return false;
    count = count * 10 + (c - '0');
  }
  return count <= std::numeric_limits<Number>::max();
}

namespace {

// Puts a record into ResultsTable by the placement rule; nothing when it takes no place.
void PutRecord(std::string name, std::string steps) {
  const Number p = PlaceFor(CountValue(steps));
  if (p == kNoPlace) return;
  ShiftDownFrom(p);
  const TablePlace place = Place(p);
  place.name = std::move(name);
  place.steps = std::move(steps);
}

// With the lock held: ResultsTable becomes the file as it now stands; false, and the table
// unchanged, when the file is gone or cannot be read.
bool ReadStoredTable() {
  TextFile file(kResultsFileName);
  if (!file.TryReset()) return false;
  ResultsTable = {};
  ReadEntries(file);
  file.Close();
  return true;
}

}  // namespace

void SaveRecord(std::string name, std::string steps) {
  FileLock lock(kResultsFileName);
  if (!lock.Acquire(kLockTimeoutMs)) {
    const std::string warning = "fifteen: the results file could not be locked (" + lock.Failure() +
                                "); the record is saved over what this game read, without the records "
                                "other games may have saved since\n";
    std::fputs(warning.c_str(), stderr);
    SaveResults();
    return;
  }
  // A file that is gone or cannot be read leaves the table in memory, record and all, to be
  // written as it stands.
  if (ReadStoredTable()) PutRecord(std::move(name), std::move(steps));
  SaveResults();
}

void SaveKeptRecords() {
  if (!platform::hosts::HasKeptRecords()) return;
  FileLock lock(kResultsFileName);
  // They wait for a run that can merge them.
  if (!lock.Acquire(kLockTimeoutMs)) return;
  // The host's storage is not trusted to hold only what it was given.
  std::vector<platform::hosts::KeptRecord> left = platform::hosts::KeptRecords();
  std::erase_if(left, [](const platform::hosts::KeptRecord& record) { return !IsRecordOfAWonGame(record.name, record.steps); });
  if (left.empty()) {
    // What was kept is no record: nothing to save, and nothing to keep.
    platform::hosts::ForgetKeptRecords();
    return;
  }
  // As for a record of this run: a file that is gone or unreadable leaves the table loaded.
  ReadStoredTable();
  for (const platform::hosts::KeptRecord& record : left) PutRecord(record.name, record.steps);
  SaveResults();
  platform::hosts::ForgetKeptRecords();
}

}  // namespace results
