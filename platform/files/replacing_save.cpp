// The replacing save: its temporary file, its steps to the disk, and the names it leaves.
#include "platform/files/replacing_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/regular_file.h"
#include "platform/port/save_lock.h"
#include "platform/system/dos_errors.h"
#include "platform/system/path_parts.h"
#include "platform/system/stops.h"

namespace platform::system {
namespace {

using platform::seams::BeforeFileStep;
using platform::seams::FileFailure;
using platform::seams::FileStep;

// The temporary files of a save of `target` are "." name "." and six letters or digits
// (mkstemp's pattern) beside it.
constexpr std::size_t kTemporarySuffix = 6;

std::string TemporaryPattern(const std::string& target) {
  return DirectoryOf(target) + "/." + BaseNameOf(target) + "." + std::string(kTemporarySuffix, 'X');
}

// Whether the existing file `path` (as `info` describes it) may be replaced by this program.
bool ReplaceableFile(const std::string& path, const struct stat& info) {
  return TakesWrites(info) && ::access(path.c_str(), W_OK) == 0;
}

// A failure handed to the save's owner does not come back; one that did would go on with a
// save that failed.
[[noreturn]] void GiveUp(const FileFailure& failure, int error) {
  failure.fail(failure.context, error);
  std::abort();
}

}  // namespace

bool CanBeReplaced(const std::string& name) {
  const std::optional<std::string> replaced = ReplacedFile(name);
  if (!replaced) return false;
  struct stat info {};
  if (::stat(replaced->c_str(), &info) == 0 && !ReplaceableFile(*replaced, info)) return false;
  return ::access(DirectoryOf(*replaced).c_str(), W_OK) == 0;
}

NewFile StartReplacement(const std::string& name) {
  const std::optional<std::string> replaced = ReplacedFile(name);
  if (!replaced) RunError(DosErrorFromErrno(errno));
  const std::string& target = *replaced;
  struct stat info {};
  mode_t permissions = 0666 & ~NewFileUmask();
  if (::stat(target.c_str(), &info) == 0) {
    if (!ReplaceableFile(target, info)) RunError(kAccessDenied);
    permissions = info.st_mode & 07777;
  } else if (errno != ENOENT) {
    RunError(DosErrorFromErrno(errno));
  }
  const std::string pattern = TemporaryPattern(target);
  int fd = -1;
  std::vector<char> path;
  for (;;) {
    path.assign(pattern.begin(), pattern.end());
    path.push_back('\0');
    fd = ::mkstemp(path.data());
    if (fd < 0) RunError(DosErrorFromErrno(errno));
    // Removed by another save between mkstemp and the mark: another is made.
    if (MarkBeingWritten(fd)) break;
    ::close(fd);
  }
  if (::fchmod(fd, permissions) != 0) {
    const int error = errno;
    ::close(fd);
    ::unlink(path.data());
    RunError(DosErrorFromErrno(error));
  }
  return {fd, path.data(), target};
}

void PutInPlace(int& fd, std::string& temporary, const std::string& target, const ReplacementFailures& fail) {
  if (::fsync(fd) != 0) GiveUp(fail.writing, errno);
  BeforeFileStep(FileStep::Close, fail.writing);
  BeforeFileStep(FileStep::Rename, fail.naming);
  // The file stays open, and so marked as being written, until it has the name of the file
  // it replaces; what it holds is on the disk already, so its close has nothing to report.
  if (::rename(temporary.c_str(), target.c_str()) != 0) GiveUp(fail.naming, errno);
  temporary.clear();
  ::close(fd);
  fd = -1;
  // The rename itself reaches the disk with its folder; until then a crash may bring the
  // old file back, so a folder that cannot be synced fails the save.
  BeforeFileStep(FileStep::FolderSync, fail.writing);
  if (!SyncFolder(DirectoryOf(target))) GiveUp(fail.writing, errno);
}

bool IsTemporaryOf(const std::string& entry, const std::string& target) {
  std::string prefix = ".";
  prefix += BaseNameOf(target);
  prefix += '.';
  if (entry.size() != prefix.size() + kTemporarySuffix || entry.compare(0, prefix.size(), prefix) != 0) return false;
  for (std::size_t i = prefix.size(); i < entry.size(); ++i) {
    if (std::isalnum(static_cast<unsigned char>(entry[i])) == 0) return false;
  }
  return true;
}

}  // namespace platform::system
