// The cause of a run-time error, told in its message box: the standard output keeps the old
// one-line report, and the box, seen by a player who started the game from a menu, says what
// it means.
#include "platform/system/stop_causes.h"

#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/system/dos_errors.h"
#include "platform/system/path_parts.h"

namespace platform::system {
namespace {

struct FileContext {
  const std::string* name = nullptr;
  bool writing = false;
};

FileContext& InUse() {
  static FileContext context;
  return context;
}

std::string CurrentFolder() {
  std::vector<char> buffer(4096);
  for (int tries = 0; tries < 8; ++tries) {
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) return buffer.data();
    if (errno != ERANGE) break;
    buffer.resize(buffer.size() * 2);
  }
  return {};
}

// The folder of a file named as the program names it, as an absolute path where it can be had.
std::string FolderOf(const std::string& name) {
  const std::string directory = DirectoryOf(name);
  if (!directory.empty() && directory.front() == '/') return directory;
  const std::string current = CurrentFolder();
  if (current.empty()) return "the current folder";
  return directory == "." ? current : current + "/" + directory;
}

}  // namespace


FileInUse::FileInUse(const std::string& name, bool writing)
    : previousName_(InUse().name), previousWriting_(InUse().writing) {
  InUse() = {&name, writing};
}

FileInUse::~FileInUse() { InUse() = {previousName_, previousWriting_}; }

std::string StopCauseWords(int code) {
  const FileContext& context = InUse();
  if (context.name == nullptr) {
    if (code == kOutOfMemory) return "The game ran out of memory.";
    if (code == kInvalidPointer) return "The game gave back memory that it did not hold.";
    return {};
  }
  const std::string file = BaseNameOf(*context.name);
  const std::string folder = FolderOf(*context.name);
  switch (code) {
    case kFileNotFound: return file + " is missing in " + folder + ".";
    case kPathNotFound: return file + " cannot be reached in " + folder + ": a part of its path is not a folder.";
    case kTooManyOpenFiles: return file + " in " + folder + " cannot be opened: too many files are open.";
    case kAccessDenied:
      if (context.writing) return file + " cannot be written in " + folder + ": access is denied.";
      return file + " in " + folder + " cannot be read: access is denied, or it is not a plain file.";
    case kNoSpaceForFile: return file + " cannot be written in " + folder + ": the disk has no room for a new file.";
    case kDiskWriteError: return file + " could not be written whole in " + folder + ": the disk is full.";
    case kFileNotOpen:
    case kNotOpenForInput:
    case kNotOpenForOutput: return file + " in " + folder + " was used in a way it was not open for.";
    default: return file + " in " + folder + " failed with error " + std::to_string(code) + ".";
  }
}

}  // namespace platform::system
