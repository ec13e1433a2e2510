// The five best results in memory and their file "rezult.dat".
#include "results/results_table.h"

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/files/file_lock.h"
#include "platform/files/kept_files.h"
#include "platform/files/text_file.h"
#include "platform/port/host.h"
#include "platform/system/dos_errors.h"
#include "platform/system/numbers.h"
#include "platform/system/stops.h"

namespace results {

namespace {

constexpr const char* kResultsFileName = "rezult.dat";
constexpr std::size_t kEntryChars = 10;
constexpr std::size_t kStoredEntries = 10;
// The most digits a won game's count has: it is a Number.
constexpr std::size_t kCountDigits = 5;
// A record kept beside the file while its save waits: its name and count as two lines of
// the file. A longer file holds no record of this game.
constexpr std::size_t kKeptFileMaxBytes = 2 * (kEntryChars + 2);
// A save that has waited this long for the lock says so, once.
constexpr std::chrono::milliseconds kLongWait{3000};
// The pause between two tries at a lock another program holds, in which the window is kept
// alive (redrawn, resized) and a quit ends the game.
constexpr unsigned kLockPauseMs = 10;

void ReadEntries(TextFile& file) {
  for (std::size_t n = 1; n <= kStoredEntries; ++n) {
    ResultsTable[n] = file.ReadLineChars(kEntryChars);
    file.SkipLine();
  }
}

void WriteEntries(TextFile& file) {
  for (std::size_t n = 1; n <= kStoredEntries; ++n) {
    // Entries hold at most 10 bytes; the cut keeps every line within that all the same.
    file.Write(std::string_view(ResultsTable[n]).substr(0, kEntryChars));
    file.WriteLineEnd();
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
  WriteEntries(file);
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

std::string KeptBytes(const std::string& name, const std::string& steps) { return name + "\r\n" + steps + "\r\n"; }

// The record a kept file holds: two lines that are a record of a won game, and nothing else.
std::optional<platform::hosts::KeptRecord> KeptRecordOf(const std::string& bytes) {
  const std::size_t first = bytes.find("\r\n");
  if (first == std::string::npos) return std::nullopt;
  const std::size_t second = bytes.find("\r\n", first + 2);
  if (second == std::string::npos || second + 2 != bytes.size()) return std::nullopt;
  platform::hosts::KeptRecord record{bytes.substr(0, first), bytes.substr(first + 2, second - first - 2)};
  if (!IsRecordOfAWonGame(record.name, record.steps)) return std::nullopt;
  return record;
}

// With the lock held: the records that saves which ended before their record was in the file
// kept beside it, and their files. A file that holds none is said on stderr and left alone.
struct KeptBeside {
  std::vector<platform::hosts::KeptRecord> records;
  std::vector<std::string> files;
};

KeptBeside TakeKeptBeside(const std::string& own) {
  KeptBeside kept;
  for (const platform::system::FoundKeptFile& file : platform::system::DeadKeptFiles(kResultsFileName, own, kKeptFileMaxBytes)) {
    const auto record = file.readable ? KeptRecordOf(file.bytes) : std::nullopt;
    if (!record) {
      const std::string warning = "fifteen: " + file.name + " holds no record of a won game; it is left as it is\n";
      std::fputs(warning.c_str(), stderr);
      continue;
    }
    kept.records.push_back(*record);
    kept.files.push_back(file.name);
  }
  return kept;
}

// With the lock held: ResultsTable replaces the file, and the kept files `merged`, whose
// records it holds, go with the old one. A crash on the way keeps them or the new file, never
// both: a kept file is marked with the new file it went into before that replaces the old.
void ReplaceTable(std::vector<std::string>& merged) {
  TextFile file(kResultsFileName);
  file.RewriteReplacing();
  WriteEntries(file);
  if (!merged.empty() && !platform::system::MarkKeptFilesMerged(kResultsFileName, merged, file.ReplacementId())) {
    RunError(platform::system::DosErrorFromErrno(errno));
  }
  file.Close();
  platform::system::RemoveKeptFiles(kResultsFileName, merged);
}

}  // namespace

void SaveRecord(std::string name, std::string steps, LockWait wait) {
  // Kept beside the file first, so that however the save ends the record is not lost. A
  // folder that takes no such file still gets the save.
  platform::system::KeptFile kept;
  const bool isKept = kept.Write(kResultsFileName, KeptBytes(name, steps));
  // The kept files this save puts into the table, its own last; renamed as they are merged.
  std::vector<std::string> merged;
  if (isKept) merged.push_back(kept.Name());
  // How a save that does not get through ends: a quit while it waits, or a lock that cannot be
  // had at all, leaves the record kept, and says so; a failed write is reported as it always
  // was, and its record is not kept to fail again at the next start.
  struct EndOfSave {
    const std::vector<std::string>& merged;
    bool isKept;
    bool keepRecord = false;
    bool saved = false;
    ~EndOfSave() {
      if (!isKept || saved) return;
      if (keepRecord) {
        std::fputs("fifteen: the record is kept beside rezult.dat until a game in this folder saves it\n", stderr);
      } else {
        platform::system::RemoveKeptFiles(kResultsFileName, {merged.back()});
      }
    }
  } end{merged, isKept};

  FileLock lock(kResultsFileName);
  bool held = lock.Acquire();
  const auto start = std::chrono::steady_clock::now();
  bool toldOfWait = false;
  end.keepRecord = true;
  while (!held && lock.Busy() && wait == LockWait::AsLongAsHeld) {
    if (!toldOfWait && std::chrono::steady_clock::now() - start >= kLongWait) {
      toldOfWait = true;
      const std::string note = "fifteen: the record waits to be saved: " + lock.Failure() + "\n";
      std::fputs(note.c_str(), stderr);
    }
    Delay(kLockPauseMs);
    held = lock.TryAgain();
  }
  if (!held) {
    // Held by another program when this game is ending: the record waits beside the file.
    if (lock.Busy()) return;
    const std::string warning = "fifteen: the results file could not be locked (" + lock.Failure() + ")\n";
    std::fputs(warning.c_str(), stderr);
    RunError(platform::system::DosErrorFromErrno(lock.Error()));
  }
  end.keepRecord = false;
  KeptBeside beside = TakeKeptBeside(kept.Name());
  merged.insert(merged.begin(), beside.files.begin(), beside.files.end());
  // A file that is gone or cannot be read leaves the table in memory, record and all, to be
  // written as it stands with the kept records put in.
  const bool stored = ReadStoredTable();
  for (const platform::hosts::KeptRecord& record : beside.records) PutRecord(record.name, record.steps);
  if (stored) PutRecord(std::move(name), std::move(steps));
  ReplaceTable(merged);
  end.saved = true;
}

void SaveKeptRecords() {
  const bool hostKept = platform::hosts::HasKeptRecords();
  if (!hostKept && !platform::system::HasKeptFiles(kResultsFileName)) return;
  FileLock lock(kResultsFileName);
  bool held = lock.Acquire();
  // A host's kept records have no other way into the file: they wait for the lock (a closed
  // browser page gives it back). Kept files are taken by whichever save comes next.
  while (!held && lock.Busy() && hostKept) {
    Delay(kLockPauseMs);
    held = lock.TryAgain();
  }
  if (!held) return;
  // The host's storage is not trusted to hold only what it was given.
  std::vector<platform::hosts::KeptRecord> left = platform::hosts::KeptRecords();
  std::erase_if(left, [](const platform::hosts::KeptRecord& record) { return !IsRecordOfAWonGame(record.name, record.steps); });
  KeptBeside beside = TakeKeptBeside({});
  if (left.empty() && beside.records.empty()) {
    // What was kept is no record: nothing to save, and nothing to keep.
    platform::hosts::ForgetKeptRecords();
    return;
  }
  // A folder that would refuse the save lets the game start; the records wait.
  if (!TextFile(kResultsFileName).CanBeReplaced()) return;
  // As for a record of this run: a file that is gone or unreadable leaves the table loaded.
  ReadStoredTable();
  for (const platform::hosts::KeptRecord& record : left) PutRecord(record.name, record.steps);
  for (const platform::hosts::KeptRecord& record : beside.records) PutRecord(record.name, record.steps);
  ReplaceTable(beside.files);
  platform::hosts::ForgetKeptRecords();
}

}  // namespace results
