// The save that replaces a file whole: its new contents go to a temporary file beside the file,
// which reaches the disk and is renamed over it before its folder is synced, so that a save
// that fails or is killed leaves the old file whole. And the names of those temporary files.
#pragma once

#include <string>

#include "platform/seams/seams.h"

namespace platform::system {

// The temporary file of a replacing save, open for writing and marked as being written
// (MarkBeingWritten, save_lock.h) until it has the name of the file it replaces.
struct NewFile {
  int fd = -1;
  std::string temporary;
  std::string target;  // the file it replaces: the file a link names, not the link
};

// Whether StartReplacement(name) would be let make its new file: the file (if any) and its
// folder take writes.
bool CanBeReplaced(const std::string& name);

// Makes the new file of a save that replaces `name`, with the permissions of the file it
// replaces (a new file's for a file not there yet). A file that takes no writes is refused with
// access denied; every failure stops the program with the run-time error report.
NewFile StartReplacement(const std::string& name);

// How the owner of a replacing save gives it up when a step fails with an errno: `writing` as
// a write fails, `naming` as an open or a rename does. Neither returns.
struct ReplacementFailures {
  platform::seams::FileFailure writing;
  platform::seams::FileFailure naming;
};

// Puts the new file, all of it written, in place: to the disk, renamed over its target, closed,
// and the rename to the disk with its folder. Once renamed, `fd` is -1 and `temporary` empty,
// as they are when a failure of the folder's sync is reported: the new file stands then, but
// a crash may still bring the old one back.
void PutInPlace(int& fd, std::string& temporary, const std::string& target, const ReplacementFailures& fail);

// Whether `entry`, a name in the folder of `target`, is a temporary file of a save of `target`.
bool IsTemporaryOf(const std::string& entry, const std::string& target);

}  // namespace platform::system
