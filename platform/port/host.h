// What the program tells the host it runs in beside the screen and the keys, and the names it
// asks of it. A browser page can go away without a quit request (its tab closed or hidden), so
// it keeps the record whose name is being typed, and a later run saves it; and it learns from
// the program that the program has ended. On the desktop a window close is a quit request:
// there the kept records and the end need nothing, and only PlayerNames does something (it
// reads the account).
#pragma once

#include <string>
#include <vector>

namespace platform::hosts {

// A record as a quit would save it: the name typed so far and the count of moves.
struct KeptRecord {
  std::string name;
  std::string steps;
};

// Keeps `record` as this run's kept record; called whenever it changes.
void KeepRecord(const KeptRecord& record);
// This run's kept record has been saved, or will not be: nothing to keep any more.
void ForgetKeptRecord();

// Whether runs that went away left kept records.
bool HasKeptRecords();
// Those records as the host kept them, which its storage does not vouch for; take them with
// the results file's lock held, and once they are saved let ForgetKeptRecords drop them, and
// whatever else was kept.
std::vector<KeptRecord> KeptRecords();
// Drops every record that runs which went away left.
void ForgetKeptRecords();

// Names the player may go by, best first (UTF-8, any of them possibly empty), for a player
// without a keyboard: on the desktop the account's real name, then its login name; in a
// browser the last name entered on the page.
std::vector<std::string> PlayerNames();
// Whether the system says a screen reader runs, so the game speaks without --speak: on
// Windows; the Linux desktop's launcher asks the desktop instead, and a page has its live region.
bool ScreenReaderRunning();
// A name has been entered for a record; a browser page remembers it.
void NameEntered(const std::string& name);

// The program has ended with `exitCode`; called once, last.
void ProgramEnded(int exitCode);

}  // namespace platform::hosts
