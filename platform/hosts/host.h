// What the program tells the host it runs in beside the screen and the keys. A browser page
// can go away without a quit request (its tab closed or hidden), so it keeps the record whose
// name is being typed, and the next run saves it; and it learns from the program that the
// program has ended. On the desktop a window close is a quit request, and none of this is
// needed: these do nothing there.
#pragma once

#include <string>
#include <vector>

namespace platform::host {

struct KeptRecord {
  std::string name;
  std::string steps;
};

// The record as a quit would save it now; called whenever it changes.
void KeepUnsavedRecord(const KeptRecord& record);
// The record has been saved, or will not be: nothing to keep any more.
void ForgetUnsavedRecord();

// Whether pages that went away left records unsaved.
bool HasLeftRecords();
// Those records as the host kept them, which its storage does not vouch for; take them with
// the results file's lock held, and once they are saved let ForgetLeftRecords drop them, and
// whatever else was kept.
std::vector<KeptRecord> LeftRecords();
void ForgetLeftRecords();

// The program has ended with `exitCode`; called once, last.
void ProgramEnded(int exitCode);

}  // namespace platform::host
