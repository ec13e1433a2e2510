// The files that keep records beside the file they are to be saved into.
#include "platform/files/kept_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/regular_file.h"
#include "platform/port/save_lock.h"
#include "platform/system/path_parts.h"

namespace platform::system {
namespace {

constexpr std::string_view kKept = ".kept.";
constexpr std::string_view kMerged = ".merged.";

// The folder of the file a save of `target` replaces, and the start of its kept files' names.
struct KeptPlace {
  std::string folder;
  std::string prefix;  // "." name
  std::string replaced;
};

std::optional<KeptPlace> PlaceOf(const std::string& target) {
  const std::optional<std::string> replaced = ReplacedFile(target);
  if (!replaced) return std::nullopt;
  return KeptPlace{DirectoryOf(*replaced), "." + BaseNameOf(*replaced), *replaced};
}

bool IsIdentity(std::string_view id) {
  return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-'; });
}

// What a name in the folder is to the kept files of `prefix`.
struct KeptName {
  bool kept = false;
  std::optional<std::uint64_t> mergedInto;  // set for a merged one
  std::string id;
};

KeptName ParseName(std::string_view entry, const std::string& prefix) {
  if (entry.substr(0, prefix.size()) != prefix) return {};
  const std::string_view rest = entry.substr(prefix.size());
  if (rest.substr(0, kKept.size()) == kKept) {
    const std::string_view id = rest.substr(kKept.size());
    if (IsIdentity(id)) return {true, std::nullopt, std::string(id)};
    return {};
  }
  if (rest.substr(0, kMerged.size()) != kMerged) return {};
  const std::string_view numbered = rest.substr(kMerged.size());
  const std::size_t dot = numbered.find('.');
  if (dot == 0 || dot == std::string_view::npos || dot > 19) return {};
  std::uint64_t number = 0;
  for (const char c : numbered.substr(0, dot)) {
    if (c < '0' || c > '9') return {};
    number = number * 10 + static_cast<std::uint64_t>(c - '0');
  }
  const std::string_view id = numbered.substr(dot + 1);
  if (!IsIdentity(id)) return {};
  return {true, number, std::string(id)};
}

}  // namespace

KeptFile::~KeptFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool KeptFile::Write(const std::string& target, std::string_view bytes) {
  if (!KeepsRecordsBeside()) return false;
  const std::optional<KeptPlace> place = PlaceOf(target);
  if (!place) return false;
  // Written under a temporary file's name, which lock holders leave alone while it is marked.
  std::string path = place->folder + "/" + place->prefix + ".XXXXXX";
  int fd = -1;
  for (;;) {
    path.replace(path.size() - 6, 6, "XXXXXX");
    fd = ::mkstemp(path.data());
    if (fd < 0) return false;
    if (MarkBeingWritten(fd)) break;
    ::close(fd);
  }
  const std::string name = place->prefix + std::string(kKept) + std::to_string(::getpid()) + "-" + path.substr(path.size() - 6);
  const std::string kept = place->folder + "/" + name;
  if (WriteAll(fd, bytes) < bytes.size() || ::fsync(fd) != 0 || ::rename(path.c_str(), kept.c_str()) != 0) {
    const int error = errno;
    ::unlink(path.c_str());
    ::close(fd);
    errno = error;
    return false;
  }
  if (!SyncFolder(place->folder)) {
    const int error = errno;
    ::unlink(kept.c_str());
    ::close(fd);
    errno = error;
    return false;
  }
  fd_ = fd;
  name_ = name;
  return true;
}

bool HasKeptFiles(const std::string& target) {
  if (!KeepsRecordsBeside()) return false;
  const std::optional<KeptPlace> place = PlaceOf(target);
  if (!place) return false;
  DIR* dir = ::opendir(place->folder.c_str());
  if (dir == nullptr) return false;
  bool found = false;
  while (const dirent* entry = ::readdir(dir)) {
    if (ParseName(entry->d_name, place->prefix).kept) {
      found = true;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

std::vector<FoundKeptFile> DeadKeptFiles(const std::string& target, const std::string& own, std::size_t maxBytes) {
  std::vector<FoundKeptFile> found;
  const std::optional<KeptPlace> place = PlaceOf(target);
  if (!place) return found;
  // The file as it stands, by the number that tells it from every other file of the folder.
  std::optional<std::uint64_t> current;
  if (const int fd = OpenRegularFile(place->replaced, O_RDONLY); fd >= 0) {
    struct stat info {};
    if (::fstat(fd, &info) == 0) current = static_cast<std::uint64_t>(info.st_ino);
    ::close(fd);
  }
  DIR* dir = ::opendir(place->folder.c_str());
  if (dir == nullptr) return found;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    const KeptName parsed = ParseName(name, place->prefix);
    if (!parsed.kept || name == own) continue;
    const std::string path = place->folder + "/" + name;
    const int fd = OpenRegularFile(path, O_RDONLY | O_NOFOLLOW);
    if (fd < 0) {
      // Nothing this program makes: refused, and left as it is.
      found.push_back(FoundKeptFile{name, {}, false});
      continue;
    }
    if (!IsDeadTemporary(fd)) {
      ::close(fd);
      continue;
    }
    if (parsed.mergedInto && current && *parsed.mergedInto == *current) {
      // Its save replaced the file and ended before it removed what it had merged.
      ::unlink(path.c_str());
      ::close(fd);
      continue;
    }
    const std::optional<std::vector<std::uint8_t>> bytes = ReadAtMost(fd, maxBytes);
    ::close(fd);
    found.push_back(bytes ? FoundKeptFile{name, std::string(bytes->begin(), bytes->end()), true} : FoundKeptFile{name, {}, false});
  }
  ::closedir(dir);
  // In an order that does not hang on the folder's.
  std::sort(found.begin(), found.end(), [](const FoundKeptFile& a, const FoundKeptFile& b) { return a.name < b.name; });
  return found;
}

bool MarkKeptFilesMerged(const std::string& target, std::vector<std::string>& names, std::uint64_t replacement) {
  const std::optional<KeptPlace> place = PlaceOf(target);
  if (!place) return false;
  for (std::string& name : names) {
    const KeptName parsed = ParseName(name, place->prefix);
    const std::string merged = place->prefix + std::string(kMerged) + std::to_string(replacement) + "." + parsed.id;
    if (::rename((place->folder + "/" + name).c_str(), (place->folder + "/" + merged).c_str()) != 0) return false;
    name = merged;
  }
  return SyncFolder(place->folder);
}

void RemoveKeptFiles(const std::string& target, const std::vector<std::string>& names) {
  const std::optional<KeptPlace> place = PlaceOf(target);
  if (!place) return;
  for (const std::string& name : names) ::unlink((place->folder + "/" + name).c_str());
}

}  // namespace platform::system
