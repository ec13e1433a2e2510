// The five best results in memory and in "rezult.dat".
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/base/base.h"

namespace results {

// Entries 1..12 (index 0 unused), each at most 10 bytes: name and step-count text of
// places 1 to 5, then the overflow place 6.
extern std::array<std::string, 13> ResultsTable;

// The overflow place, which PlaceFor gives for a result that takes no place.
inline constexpr Number kNoPlace = 6;

// The two entries of one place in ResultsTable.
struct TablePlace {
  std::string& name;
  std::string& steps;
};
// The name (entry 2p - 1) and step-count text (entry 2p) of place p, 1..6.
TablePlace Place(Number p);

// Empties all twelve entries, as at program start.
void ClearResults();
// Reads entries 1..10 from "rezult.dat" in the current directory.
void LoadResults();
// Writes entries 1..10 to "rezult.dat".
void SaveResults();

// A step-count text as the placement compares it: a text that is not a number counts as 0,
// and only the low 16 bits of a number count, read as signed.
Number CountValue(const std::string& text);
// The place 1..5 that a result of `count` slides takes: the first whose count is greater;
// kNoPlace when there is none.
Number PlaceFor(Number count);
// Moves places p..5 down one; the old place 5 lands in the overflow place 6.
void ShiftDownFrom(Number p);
// Whether the name input takes `key` into a name: "!" to "y".
bool IsNameCharacter(std::uint8_t key);
// Whether a name and step-count text are a record the game itself makes: a name the name
// input can give (1 to 10 of its characters, "Noname" among them) and the plain decimal count
// of a won game (1 to 32767).
bool IsRecordOfAWonGame(const std::string& name, const std::string& steps);

// How long a save waits for the file's lock while another program holds it.
enum class LockWait {
  AsLongAsHeld,  // the game kept alive meanwhile (its window redrawn; a quit ends the wait)
  OneTry,        // a game that is ending: a lock held elsewhere leaves the record kept
};

// Saves a new record that the table in memory already holds. Other games in the same folder
// may have saved theirs since this one read the file, so under the file's lock the record
// goes into the table as the file now stands, by the placement rule, with the records that
// ended saves kept beside it, and that table is written and becomes ResultsTable. When nothing
// else changed the file this writes what SaveResults would. The record is kept beside the
// file (platform/files/kept_files.h) from before the wait for the lock until it is in the
// file, so a save that a quit, a crash or a failure ends leaves it to the next save or start
// of a game in that folder. A lock that cannot be had at all stops the program with the
// run-time error report, the record kept.
void SaveRecord(std::string name, std::string steps, LockWait wait = LockWait::AsLongAsHeld);
// Saves, the same way, the records that earlier runs kept: those kept beside the file by saves
// that ended first (when the lock is free at once), and those a browser page kept when it went
// away while their names were typed (platform/port/host.h).
void SaveKeptRecords();

}  // namespace results
